#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class Singleton;
class Sprite;
class SpriteFrame;
}  // namespace engine

// The localised texts of the share information and the promotion dialog, by key, from the JSON
// document of the language: "localized_ja.json" for Japanese, "localized_en.json" for every other
// language. The language follows the device (English or Japanese) unless a choice was stored under
// "KEY_LANGUAGE", and stays fixed for the process. A missing document falls back to the Japanese
// one; one that does not parse leaves every lookup answering its miss. Main thread only.
class LocaleManager {
public:
    // Created on first use, which reads the language and its document.
    static LocaleManager* getInstance();
    // The next getInstance reads the language and the document afresh.
    static void destroyInstance();

    // The string member key of the document's root object. A miss (no document, no such member,
    // a member that is not a string) answers the fallback, or the key itself when the fallback is
    // empty.
    std::string getString(const std::string& key, const std::string& fallback) const;
    // The same through an array member, one index per level of nesting: [1, 0] is the first element
    // of the member's second element. A string member answers itself whatever the path.
    std::string getString(const std::string& key, const std::vector<int32_t>& path,
                          const std::string& fallback) const;
    // Elements of the array member key; 0 when it is not an array.
    int32_t getStringArraySize(const std::string& key) const;
    // "TEXT_REGIONS" at the device's region, "TEXT_LANGUAGES" at 1 for Japanese and 0 otherwise.
    std::string getRegionString() const;
    std::string getLanguageString() const;

    // An engine language code: 0 English, 1 and 2 Chinese, 10 Japanese; a stored choice is taken as is.
    int32_t getLanguage() const { return language; }
    // True when the language came from a stored choice.
    bool isSpecified() const { return specified; }
    // The bridge's region: 0 Japan, 1 China, 2 elsewhere.
    int32_t getRegion() const;
    // Accepts 0, 1, 2 and 10, stores the choice and reloads the document; refuses anything else, and
    // the current language when it came from a stored choice.
    bool setLanguage(int32_t value);

    // A new sprite from the sprite frame (fromSheet) or the image file named by the string member
    // key; null when there is no such member.
    engine::Sprite* getSprite(const std::string& key, bool fromSheet) const;
    engine::SpriteFrame* getSpriteFrame(const std::string& key, bool fromSheet) const;

    // The document of the language; a JSON null when no file can be read or parsed.
    static rapidjson::Document loadDocument(int32_t value);
    // The string at the path inside an array value, or the fallback.
    static std::string getStringFromArray(const rapidjson::Value& value, const std::vector<int32_t>& path,
                                          const std::string& fallback);

    LocaleManager(const LocaleManager&) = delete;
    LocaleManager& operator=(const LocaleManager&) = delete;

private:
    friend class engine::Singleton<LocaleManager>;
    LocaleManager();
    ~LocaleManager() = default;

    // The member key of the root object, or null.
    const rapidjson::Value* member(const std::string& key) const;

    bool specified = false;
    int32_t language = 0;
    rapidjson::Document document;
};

// LocaleManager::getInstance()->getString(key, fallback).
std::string LocalizedString(const std::string& key, const std::string& fallback);
