// What one saved value costs. The game saves a value at a time and flushes after each one, so the
// figure that matters is a set plus its flush. Our store writes the one row through SQLite's log;
// the usual alternative keeps the settings as one document and writes the whole file again on every
// flush. All three keep the same ~300 values, in the same folder, and change one value per write.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <tinyxml2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/StringUtils.h"
#include "engine/storage/FileAccess.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/testing/Driver.h"

namespace {

using engine::formatString;

constexpr int kKeyCount = 300;

struct Setting {
    std::string key;
    std::string value;
};

// Shaped like a long game's save: indexed counters and flags, big numbers kept as text, and a few
// encrypted values.
std::vector<Setting> settings() {
    std::vector<Setting> all;
    for (int n = 0; static_cast<int>(all.size()) < kKeyCount; ++n) {
        all.push_back({formatString("DATA_SAVE_USER_LATER_LEVEL_[%d]", n), std::to_string(n % 31)});
        all.push_back({formatString("DATA_UNLOCK_LIST_[%d]_[%d]", n / 3, n % 3), n % 2 ? "true" : "false"});
        all.push_back(
            {formatString("DATA_SAVE_USER_NEED_POWER_[%d]", n), std::to_string(123456789012LL * (n + 1))});
        all.push_back({formatString("TRILLION_KEY_ITEM_LEVEL_%d", n), "G5B88B88A1C3D4E5F60718293A4B5C6D"});
    }
    all.resize(kKeyCount);
    return all;
}

// The value written at step i: always a change, so no write is skipped as a no-op.
std::string valueAt(int64_t i) {
    return std::to_string(1'000'000 + i);
}

// Writes the bytes over the file as a plain rewrite does: truncate, write, close.
bool writeWhole(const std::string& path, const char* bytes, std::size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(bytes, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void BM_StoreSetAndFlush(benchmark::State& state) {
    engine::testing::Driver driver;
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    std::vector<Setting> all = settings();
    for (const Setting& setting : all)
        store.setStringForKey(setting.key, setting.value);
    store.flush();
    int64_t i = 0;
    for (auto _ : state) {
        store.setStringForKey(all[i % kKeyCount].key, valueAt(i));
        store.flush();
        ++i;
    }
    state.counters["keys"] = kKeyCount;
}
BENCHMARK(BM_StoreSetAndFlush)->Unit(benchmark::kMicrosecond);

// One element per key under a root element, the value as its text.
void BM_XmlFileRewrittenPerFlush(benchmark::State& state) {
    engine::testing::Driver driver;
    const std::string path = engine::FileAccess::getWritablePath() + "settings.xml";
    std::vector<Setting> all = settings();
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration());
    tinyxml2::XMLElement* root = document.NewElement("settings");
    document.InsertEndChild(root);
    std::vector<tinyxml2::XMLElement*> elements;
    for (const Setting& setting : all) {
        tinyxml2::XMLElement* element = document.NewElement(setting.key.c_str());
        element->SetText(setting.value.c_str());
        root->InsertEndChild(element);
        elements.push_back(element);
    }
    int64_t i = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A set looks its key up among the elements, as such a file's reader does.
        const std::string& key = all[i % kKeyCount].key;
        tinyxml2::XMLElement* element = root->FirstChildElement(key.c_str());
        element->SetText(valueAt(i).c_str());
        tinyxml2::XMLPrinter printer;
        document.Print(&printer);
        bytes = static_cast<std::size_t>(printer.CStrSize() - 1);
        if (!writeWhole(path, printer.CStr(), bytes)) state.SkipWithError("cannot write the settings file");
        ++i;
    }
    state.counters["keys"] = kKeyCount;
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_XmlFileRewrittenPerFlush)->Unit(benchmark::kMicrosecond);

// One object, a string member per key.
void BM_JsonFileRewrittenPerFlush(benchmark::State& state) {
    engine::testing::Driver driver;
    const std::string path = engine::FileAccess::getWritablePath() + "settings.json";
    std::vector<Setting> all = settings();
    rapidjson::Document document;
    document.SetObject();
    auto& allocator = document.GetAllocator();
    for (const Setting& setting : all)
        document.AddMember(rapidjson::Value(setting.key.c_str(), allocator),
                           rapidjson::Value(setting.value.c_str(), allocator), allocator);
    int64_t i = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string& key = all[i % kKeyCount].key;
        std::string value = valueAt(i);
        document[key.c_str()].SetString(value.c_str(), static_cast<rapidjson::SizeType>(value.size()),
                                        allocator);
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        bytes = buffer.GetSize();
        if (!writeWhole(path, buffer.GetString(), bytes))
            state.SkipWithError("cannot write the settings file");
        ++i;
    }
    state.counters["keys"] = kKeyCount;
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_JsonFileRewrittenPerFlush)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
