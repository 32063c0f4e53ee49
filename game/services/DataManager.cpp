#include "game/services/DataManager.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/storage/KeyValueStore.h"
#include "game/common/Json.h"
#include "game/platform/GameServices.h"
#include "game/services/DataEncryptor.h"
#include "game/services/Settings.h"

namespace {

constexpr const char* kCloudSaveName = "TestCloud";

// Saving and loading both take the key from here. A text enciphered under a different setting no
// longer deciphers and loads as empty.
std::string cipherKey() {
    return Settings::get("cipher_key", "Lomax+reed/Q");
}

// Streams in the classic locale, so no device setting changes a stored text; the default float
// field of a stream is %g.
std::string formatGeneral(double value, int precision) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // With precision 7, 0.1f widened to double still prints as "0.1", and 12345678 becomes
    // "1.234568e+07".
    out << std::setprecision(precision) << value;
    return out.str();
}

// Locale-free already, and no stream to build: the tutorial status is read every frame.
std::string formatInt(int value) {
    return std::to_string(value);
}

// The stream's reading: leading white space, then the number; whatever follows is ignored.
template <typename T>
bool read(const std::string& text, T& value) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    // Tests fail() and not good(), because reading "12" up to its last character sets the
    // end-of-file flag although the number is complete.
    return !in.fail();
}

// The same reading for an int without a stream: white space, an optional sign, the digits; a
// value past the int range fails as the stream's does.
template <>
bool read<int>(const std::string& text, int& value) {
    const char* at = text.data();
    const char* end = at + text.size();
    // The range from tab to carriage return plus the blank is the white space of the classic
    // locale. The end test comes first so that an empty or all-blank text is never read past its
    // end.
    while (at != end && (*at == ' ' || (*at >= '\t' && *at <= '\r')))
        ++at;
    // from_chars takes a minus but no plus, so a plus is stepped over here. In "+-5" it stays,
    // since skipping it would let the text read as -5; a lone "+" stays too, and both then fail.
    if (at != end && *at == '+' && at + 1 != end && at[1] != '-') ++at;
    auto [stop, error] = std::from_chars(at, end, value);
    // "12abc" gives 12, with stop at the "a". "2147483648" reports a range error and leaves value
    // untouched.
    return error == std::errc() && stop != at;
}

// The document as JSON text; false, with the text cut short, when the writer meets a value JSON has
// no text for (a number that is not finite). The writer recurses through the nesting: documents
// come from parseJson, within its depth limit, and gain only string members after it.
bool writeDocument(const rapidjson::Document& document, rapidjson::StringBuffer& buffer) {
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    return document.Accept(writer);
}

}  // namespace

DataManager* DataManager::getInstance() {
    // The constructor is private, so the singleton is given a lambda, which as part of a member
    // function may call it.
    return engine::Singleton<DataManager>::get([] { return new DataManager(); });
}

void DataManager::destroyInstance() {
    engine::Singleton<DataManager>::destroy();
}

// A new Document holds JSON null, which saveDataCloud takes as the sign that no saved game has
// arrived yet.
DataManager::DataManager() : cloudDocument_(std::make_unique<rapidjson::Document>()) {}

// Defined here because the header only forward-declares the RapidJSON types, and unique_ptr needs
// the complete Document to delete it.
DataManager::~DataManager() = default;

void DataManager::saveData(const std::string& key, const std::string& value, bool encrypt) {
    saveDataSwitch(key, value, encrypt);
}

void DataManager::saveData(const std::string& key, const char* value, bool encrypt) {
    // A null pointer is saved as the empty text; building a std::string from it would be undefined
    // behaviour.
    saveDataSwitch(key, value ? value : "", encrypt);
}

void DataManager::saveData(const std::string& key, int value, bool encrypt) {
    saveDataSwitch(key, formatInt(value), encrypt);
}

void DataManager::saveData(const std::string& key, float value, bool encrypt) {
    saveDataSwitch(key, formatGeneral(value, 7), encrypt);
}

void DataManager::saveData(const std::string& key, double value, bool encrypt) {
    // Sixteen digits keep short decimals short, at the price of the last bit of some values: 0.1 +
    // 0.2 is stored as "0.3".
    saveDataSwitch(key, formatGeneral(value, 16), encrypt);
}

void DataManager::saveData(const std::string& key, bool value, bool encrypt) {
    saveDataSwitch(key, value ? "1" : "0", encrypt);
}

std::string DataManager::loadData(const std::string& key, const std::string& defaultValue, bool decrypt) {
    return loadDataSwitch(key, defaultValue, decrypt);
}

std::string DataManager::loadData(const std::string& key, const char* defaultValue, bool decrypt) {
    return loadDataSwitch(key, defaultValue ? defaultValue : "", decrypt);
}

int DataManager::loadData(const std::string& key, int defaultValue, bool decrypt) {
    int value = 0;
    // A failed read leaves value at 0, which is also a valid stored number, so the failure is
    // answered with an explicit -1 and not with value or the default.
    if (read(loadDataSwitch(key, formatInt(defaultValue), decrypt), value)) return value;
    engine::log("data: the text stored under %s is not an int; it loads as -1", key.c_str());
    return -1;
}

float DataManager::loadData(const std::string& key, float defaultValue, bool decrypt) {
    float value = 0;
    // The log prints value after the attempt, because the failed read itself decides what it
    // holds: 0 for a text without a number.
    if (!read(loadDataSwitch(key, formatGeneral(defaultValue, 7), decrypt), value))
        engine::log("data: the text stored under %s does not read as a float; it loads as %g", key.c_str(),
                    static_cast<double>(value));
    return value;
}

double DataManager::loadData(const std::string& key, double defaultValue, bool decrypt) {
    double value = 0;
    if (!read(loadDataSwitch(key, formatGeneral(defaultValue, 16), decrypt), value))
        engine::log("data: the text stored under %s does not read as a double; it loads as %g", key.c_str(),
                    value);
    return value;
}

bool DataManager::loadData(const std::string& key, bool defaultValue, bool decrypt) {
    int value = 0;
    // Read as an int, so "2" and "-1" count as true as well as "1". A word such as "false" is no
    // int and ends in the true below.
    if (read(loadDataSwitch(key, defaultValue ? "1" : "0", decrypt), value)) return value != 0;
    engine::log("data: the text stored under %s is not a bool; it loads as true", key.c_str());
    return true;
}

void DataManager::saveDataSwitch(const std::string& key, const std::string& text, bool encrypt) {
    // Each enumerator returns from inside the switch. Only a mode outside the enum, cast from some
    // other integer, reaches the unencrypted local save after it.
    switch (mode_) {
        case StorageMode::Local:
            saveDataLocal(key, text, encrypt);
            return;
        case StorageMode::Cloud:
            saveDataCloud(key, text);
            return;
        case StorageMode::Database:
            return;
    }
    saveDataLocal(key, text, false);
}

void DataManager::saveDataLocal(const std::string& key, const std::string& text, bool encrypt) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    store.setStringForKey(key, encrypt ? DataEncryptor::getInstance()->encrypt(text, cipherKey()) : text);
    store.flush();
}

void DataManager::saveDataCloud(const std::string& key, const std::string& text) {
    rapidjson::Document& document = *cloudDocument_;
    auto& allocator = document.GetAllocator();
    // Nothing delivered yet: the first save starts the document rather than being dropped.
    if (document.IsNull()) document.SetObject();
    if (document.IsObject()) {
        rapidjson::Value value(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
        auto member = document.FindMember(rapidjson::StringRef(key.data(), key.size()));
        // Against the const end: two mutable member iterators compare ambiguously under C++20's
        // reversed operators, which this RapidJSON predates.
        if (member != std::as_const(document).MemberEnd()) {
            member->value = value;
        } else {
            document.AddMember(
                rapidjson::Value(key.data(), static_cast<rapidjson::SizeType>(key.size()), allocator), value,
                allocator);
        }
    } else {
        engine::log("data: the cloud document is not a JSON object; %s is not kept in it", key.c_str());
    }

    rapidjson::StringBuffer buffer;
    if (!writeDocument(document, buffer)) {
        // The client keeps the last good save it was handed: half a document would replace it with
        // one the next load refuses.
        engine::log("data: the cloud document does not write out as JSON; %s is not sent to the cloud",
                    key.c_str());
        return;
    }
    GameServices::getInstance()->saveGameData(
        kCloudSaveName, reinterpret_cast<const uint8_t*>(buffer.GetString()), buffer.GetSize());
}

std::string DataManager::loadDataSwitch(const std::string& key, const std::string& defaultText,
                                        bool decrypt) {
    if (mode_ == StorageMode::Local) return loadDataLocal(key, defaultText, decrypt);
    return defaultText;
}

std::string DataManager::loadDataLocal(const std::string& key, const std::string& defaultText, bool decrypt) {
    std::string text = engine::KeyValueStore::getInstance().getStringForKey(key, defaultText);
    // For a missing key the store answers with the default, which is plain text and must not be
    // deciphered: with default "0" and nothing stored, "0" comes back as it is.
    if (!decrypt || text == defaultText) return text;
    const DataEncryptor& encryptor = *DataEncryptor::getInstance();
    const std::string cipher = cipherKey();
    std::string plain = encryptor.decrypt(text, cipher);
    // An encrypted empty text also deciphers to nothing, and is no fault.
    if (plain.empty() && text != encryptor.encrypt("", cipher))
        engine::log("data: the text stored under %s does not decrypt; it loads as empty", key.c_str());
    // An empty result flows on into the typed loads, where it fails to parse and gives their
    // failure value, such as -1 for an int.
    return plain;
}

void DataManager::onLoadGameData(const std::string& text) {
    std::optional<rapidjson::Document> parsed =
        parseJson(text, "data: the cloud saved game", "the cloud document is kept");
    if (!parsed) return;
    // The reader takes a number past the double range as infinity, which no JSON writer can write
    // back: every later cloud save would break off at it.
    rapidjson::StringBuffer written;
    if (!writeDocument(*parsed, written)) {
        engine::log(
            "data: the cloud saved game holds a number beyond the double range; the cloud "
            "document is kept");
        return;
    }
    cloudDocument_ = std::make_unique<rapidjson::Document>(std::move(*parsed));
}
