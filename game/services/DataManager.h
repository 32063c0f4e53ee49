#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <memory>
#include <string>

// Where saves go. The game runs in Local from start to exit. Any value outside the three saves
// locally, unencrypted, and loads defaults.
enum class StorageMode : int32_t { Local = 0, Cloud = 1, Database = 2 };

// The game state's road to the key-value store: every value is text under the caller's key,
// written and flushed when saved and read from the store on every load (nothing is cached here).
// Typed values have fixed texts: int decimal, bool "1"/"0", float 7 and double 16 significant
// digits (%g). A stored text that does not parse loads as int -1, bool true, float or double 0.
// A missing key loads as the default passed through its text, so a float default keeps 7 digits.
class DataManager {
public:
    static DataManager* getInstance();
    // Drops the mode and the cloud document; the next getInstance starts afresh.
    static void destroyInstance();

    // The const char* overloads keep a string literal from choosing the bool one.
    void saveData(const std::string& key, const std::string& value, bool encrypt = false);
    void saveData(const std::string& key, const char* value, bool encrypt = false);
    void saveData(const std::string& key, int value, bool encrypt = false);
    void saveData(const std::string& key, float value, bool encrypt = false);
    void saveData(const std::string& key, double value, bool encrypt = false);
    void saveData(const std::string& key, bool value, bool encrypt = false);

    // With decrypt, a stored text other than the default's is deciphered first; one that does not
    // decipher loads as the empty text.
    std::string loadData(const std::string& key, const std::string& defaultValue, bool decrypt = false);
    std::string loadData(const std::string& key, const char* defaultValue, bool decrypt = false);
    int loadData(const std::string& key, int defaultValue, bool decrypt = false);
    float loadData(const std::string& key, float defaultValue, bool decrypt = false);
    double loadData(const std::string& key, double defaultValue, bool decrypt = false);
    bool loadData(const std::string& key, bool defaultValue, bool decrypt = false);

    // Cloud: saves replace or add the key's string member in the cloud document and hand the whole
    // document to the game-services client as the saved game "TestCloud"; nothing is stored
    // locally. A document that does not write out whole is not handed on, so the client keeps the
    // last good one. Database: saves keep nothing. In both, loads give the default.
    void setStorageMode(StorageMode mode) { mode_ = mode; }

    // A saved game delivered by the game-services client becomes the cloud document; text that is
    // not JSON, nests deeper than the game's documents may, or holds a number beyond the double
    // range (which could not be written back), leaves the document as it was.
    void onLoadGameData(const std::string& text);
    // The game-services client has written the cloud copy; nothing depends on the outcome.
    void onSaveGameData(bool success) {}

    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;
    ~DataManager();

private:
    DataManager();

    void saveDataSwitch(const std::string& key, const std::string& text, bool encrypt);
    void saveDataLocal(const std::string& key, const std::string& text, bool encrypt);
    void saveDataCloud(const std::string& key, const std::string& text);
    std::string loadDataSwitch(const std::string& key, const std::string& defaultText, bool decrypt);
    std::string loadDataLocal(const std::string& key, const std::string& defaultText, bool decrypt);

    StorageMode mode_ = StorageMode::Local;
    std::unique_ptr<rapidjson::Document> cloudDocument_;
};
