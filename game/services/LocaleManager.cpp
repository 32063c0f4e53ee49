/*
 * Answers text keys from the JSON document of the current language, and makes sprites whose names
 * are such texts. The constructor picks the language from the stored choice or the device and
 * loads its document; setLanguage stores a new choice and swaps the document. Lookups go through
 * member, and those for text answer a miss with the fallback or the key itself, so a missing file
 * leaves the game running with keys on screen.
 */
#include "game/services/LocaleManager.h"

#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/core/Application.h"
#include "engine/core/Sprite.h"
#include "engine/storage/FileAccess.h"
#include "game/common/Json.h"
#include "game/platform/CommonFunction.h"
#include "game/services/DataManager.h"

namespace {

constexpr const char* kLanguageKey = "KEY_LANGUAGE";
constexpr const char* kEnglishFile = "localized_en.json";
constexpr const char* kJapaneseFile = "localized_ja.json";
constexpr int32_t kEnglish = static_cast<int32_t>(engine::LanguageType::ENGLISH);
constexpr int32_t kJapanese = static_cast<int32_t>(engine::LanguageType::JAPANESE);

// An empty fallback counts as none given: a miss on "TITLE" with "" answers "TITLE".
std::string missAnswer(const std::string& key, const std::string& fallback) {
    return fallback.empty() ? key : fallback;
}

}  // namespace

LocaleManager* LocaleManager::getInstance() {
    return engine::Singleton<LocaleManager>::get();
}

void LocaleManager::destroyInstance() {
    engine::Singleton<LocaleManager>::destroy();
}

LocaleManager::LocaleManager() {
    int32_t device = static_cast<int32_t>(engine::Application::getInstance()->getCurrentLanguage());
    int32_t stored = DataManager::getInstance()->loadData(kLanguageKey, -1);
    if (stored == -1) {
        // The device's language is not stored and specified stays false, so the next start follows
        // the device again.
        language = device == kJapanese ? kJapanese : kEnglish;
    } else {
        // A stored value is taken unchecked; loadDocument treats everything but Japanese as
        // English.
        language = stored;
        specified = true;
    }
    document = loadDocument(language);
}

rapidjson::Document LocaleManager::loadDocument(int32_t value) {
    std::string name = value == kJapanese ? kJapaneseFile : kEnglishFile;
    // The Japanese file is the last resort for every language, so it is not replaced by itself
    // here; the next test catches its absence.
    if (name != kJapaneseFile && !engine::FileAccess::isFileExist(name)) {
        engine::log("locale: %s is missing; the texts come from %s", name.c_str(), kJapaneseFile);
        name = kJapaneseFile;
    }
    if (!engine::FileAccess::isFileExist(name)) {
        engine::log("locale: %s is missing; every text falls back", name.c_str());
        // A default Document is null and not an object, which member treats as having no texts.
        return rapidjson::Document();
    }
    std::optional<rapidjson::Document> parsed =
        parseJson(engine::FileAccess::getStringFromFile(name), "locale: " + name, "every text falls back");
    if (!parsed) return rapidjson::Document();
    if (!parsed->IsObject())
        engine::log("locale: %s is not a JSON object; every text falls back", name.c_str());
    // The move is needed because a Document cannot be copied and *parsed is not moved implicitly.
    // A non-object is returned as well and behaves like an empty document.
    return std::move(*parsed);
}

const rapidjson::Value* LocaleManager::member(const std::string& key) const {
    // Returns without logging, as loading has already reported the cause once; otherwise every
    // lookup would repeat it.
    if (!document.IsObject()) return nullptr;
    auto found = document.FindMember(rapidjson::StringRef(key.data(), key.size()));
    if (found == document.MemberEnd()) {
        engine::log("locale: no text \"%s\"", key.c_str());
        return nullptr;
    }
    // Points into the document, so it must not be kept across setLanguage, which replaces that
    // document.
    return &found->value;
}

std::string LocaleManager::getString(const std::string& key, const std::string& fallback) const {
    const rapidjson::Value* value = member(key);
    if (!value) return missAnswer(key, fallback);
    if (!value->IsString()) {
        engine::log("locale: \"%s\" is not a text", key.c_str());
        return missAnswer(key, fallback);
    }
    return std::string(value->GetString(), value->GetStringLength());
}

std::string LocaleManager::getString(const std::string& key, const std::vector<int32_t>& path,
                                     const std::string& fallback) const {
    const rapidjson::Value* value = member(key);
    if (!value) return missAnswer(key, fallback);
    // The key is not passed on, so the answer for a miss is settled here. A value that is no array
    // ignores the path and is read as a plain text.
    if (value->IsArray()) return getStringFromArray(*value, path, missAnswer(key, fallback));
    return getString(key, fallback);
}

std::string LocaleManager::getStringFromArray(const rapidjson::Value& value, const std::vector<int32_t>& path,
                                              const std::string& fallback) {
    auto noText = [&] {
        engine::log("locale: the index path does not lead to a text");
        return fallback;
    };
    if (path.empty()) return noText();
    const rapidjson::Value* at = &value;
    // In [["a","b"],"c"] the path {0,1} gives "b" and {1} gives "c". {1,0} fails because "c" is no
    // array, and {0} because it ends on an array.
    for (int32_t index : path) {
        if (!at->IsArray() || index < 0 || static_cast<rapidjson::SizeType>(index) >= at->Size())
            return noText();
        at = &(*at)[static_cast<rapidjson::SizeType>(index)];
    }
    if (!at->IsString()) return noText();
    return std::string(at->GetString(), at->GetStringLength());
}

int32_t LocaleManager::getStringArraySize(const std::string& key) const {
    const rapidjson::Value* value = member(key);
    // A missing key and a value that is not an array both give 0, so a loop over the size simply
    // does nothing.
    return value && value->IsArray() ? static_cast<int32_t>(value->Size()) : 0;
}

std::string LocaleManager::getRegionString() const {
    int32_t region = getRegion();
    // Regions 0 and 1 have their own entries; every other region, negative ones included, shares
    // entry 2.
    return getString("TEXT_REGIONS", {region == 0 || region == 1 ? region : 2}, "");
}

std::string LocaleManager::getLanguageString() const {
    return getString("TEXT_LANGUAGES", {language == kJapanese ? 1 : 0}, "");
}

int32_t LocaleManager::getRegion() const {
    return CommonFunction::getInstance()->getRegion();
}

bool LocaleManager::setLanguage(int32_t value) {
    bool known = (value >= 0 && value <= 2) || value == kJapanese;
    // While no choice has been stored, picking the language already in use still goes through, so
    // that it is saved and outlasts a change of the device's language. False means either an
    // unknown value or no change.
    if (!known || (specified && value == language)) return false;
    language = value;
    DataManager::getInstance()->saveData(kLanguageKey, value);
    document = loadDocument(language);
    return true;
}

engine::Sprite* LocaleManager::getSprite(const std::string& key, bool fromSheet) const {
    // The localized text is itself the image name, which lets each language use its own picture.
    // The flag decides whether it names a sheet frame or a file.
    const rapidjson::Value* value = member(key);
    if (!value || !value->IsString()) return nullptr;
    std::string name(value->GetString(), value->GetStringLength());
    return fromSheet ? engine::Sprite::createWithSpriteFrameName(name) : engine::Sprite::create(name);
}

engine::SpriteFrame* LocaleManager::getSpriteFrame(const std::string& key, bool fromSheet) const {
    // The sprite is made only to reach its frame, and a null sprite passes on as a null frame.
    engine::Sprite* sprite = getSprite(key, fromSheet);
    return sprite ? sprite->getSpriteFrame() : nullptr;
}

std::string LocalizedString(const std::string& key, const std::string& fallback) {
    return LocaleManager::getInstance()->getString(key, fallback);
}
