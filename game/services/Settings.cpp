/*
 * Answers a named setting from the process environment, then from a JSON file, then from the
 * caller's default. The file is parsed at the first lookup the environment does not answer and
 * kept as a map in a singleton, so later edits to it go unseen until resetForTests drops that
 * singleton.
 */
#include "game/services/Settings.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/storage/FileAccess.h"
#include "game/common/Json.h"

namespace {

constexpr const char* kFileName = "settings.json";

// The file as read on first use; forgotten with the other singletons.
struct FileSettings {
    // Held across both the first read and the lookup, so two threads cannot fill the map at once.
    std::mutex mutex;
    // Unset only before the first read. A missing or malformed file gives an empty map, so it is
    // not opened again at each lookup.
    std::optional<std::map<std::string, std::string>> values;
};

FileSettings& fileSettings() {
    return *engine::Singleton<FileSettings>::get();
}

std::map<std::string, std::string> readFile() {
    std::map<std::string, std::string> values;
    std::string path = engine::FileAccess::getWritablePath() + kFileName;
    if (!engine::FileAccess::isFileExist(path)) return values;

    constexpr const char* kOutcome = "every setting keeps its default";
    const std::optional<rapidjson::Document> document =
        parseJson(engine::FileAccess::getStringFromFile(path), "settings: " + path, kOutcome);
    if (!document) return values;
    if (!document->IsObject()) {
        engine::log("settings: %s is not a JSON object; %s", path.c_str(), kOutcome);
        return values;
    }
    for (const auto& member : document->GetObject()) {
        std::string name(member.name.GetString(), member.name.GetStringLength());
        if (member.value.IsString()) {
            // emplace leaves an existing entry alone, so of two members with the same name the
            // first counts.
            values.emplace(name, std::string(member.value.GetString(), member.value.GetStringLength()));
        } else {
            engine::log("settings: \"%s\" in %s is not a string; it is ignored", name.c_str(), path.c_str());
        }
    }
    return values;
}

// "registration_host" becomes "IDLEBATTLE_REGISTRATION_HOST". The cast to unsigned char is needed
// because toupper is undefined for negative char values.
std::string environmentName(const std::string& name) {
    std::string variable = "IDLEBATTLE_";
    for (char c : name)
        variable += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return variable;
}

}  // namespace

std::string Settings::get(const std::string& name, const std::string& defaultValue) {
    // A variable that is set but empty still wins over the file and the default.
    if (const char* fromEnvironment = std::getenv(environmentName(name).c_str())) return fromEnvironment;

    FileSettings& settings = fileSettings();
    std::lock_guard lock(settings.mutex);
    if (!settings.values) settings.values = readFile();
    auto found = settings.values->find(name);
    return found != settings.values->end() ? found->second : defaultValue;
}

std::string Settings::origin(const std::string& name, const std::string& defaultHost) {
    std::string host = get(name, defaultHost);
    return host.find("://") == std::string::npos ? "https://" + host : host;
}

void Settings::resetForTests() {
    engine::Singleton<FileSettings>::destroy();
}
