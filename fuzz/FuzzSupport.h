#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Texture2D.h"
#include "engine/storage/FileAccess.h"
#include "engine/testing/Driver.h"

// What every harness shares: one headless driver for the whole run (a set clock, the null audio
// backend, a store and files in a temporary folder), the engine's log lines dropped unless
// FUZZ_LOG is set, and the input written where a reader looks for it.
namespace fuzz {

constexpr int64_t kClock = 1700000000;

// The driver's folder sits in memory where it can: the store writes through on every set, and a
// disk would make its syncs the cost of each input.
class Session {
public:
    Session() {
        std::string pattern = (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
        pattern += "/idle-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        // Millions of inputs each log a line or two: written out, they would cost more than the
        // readers themselves.
        if (!std::getenv("FUZZ_LOG")) engine::setLogSink([](const std::string&) {});
        driver_ = std::make_unique<engine::testing::Driver>(
            engine::testing::DriverOptions{.useArtworks = false, .dataDir = dir_});
    }
    ~Session() {
        driver_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::testing::Driver& driver() { return *driver_; }

private:
    std::string dir_;
    std::unique_ptr<engine::testing::Driver> driver_;
};

inline engine::testing::Driver& driver() {
    static Session session;
    return session.driver();
}

// Where the harnesses put the files the game finds through its search path.
inline std::string resourceDir() {
    return driver().tempDir() + "/res/";
}

// Every singleton goes and comes back on first use, as at a new launch; the files written stay.
// Each harness starts with it; those whose reader leans on few singletons end just those between
// inputs, as reopening the store for every input would cost more than the reading.
inline void freshProcess() {
    driver().relaunch(kClock);
    std::filesystem::create_directories(resourceDir());
    engine::FileAccess::addSearchPath(resourceDir());
}

// The pictures loaded and the nodes made for one input go, so the next one reads its own files.
inline void forgetPictures() {
    engine::AutoreleasePool::instance().drain();
    engine::Director::getInstance()->getTextureCache()->removeAllTextures();
}

// The first input of a harness starts its session; later ones find it started.
inline void startOnce() {
    static const bool started = (freshProcess(), true);
    (void)started;
}

inline std::string_view bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The whole file, replaced; the directories are made as needed.
inline void writeFile(const std::string& path, std::string_view content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (!content.empty() && std::fwrite(content.data(), 1, content.size(), file) != content.size())
        std::abort();
    std::fclose(file);
}

// A property of the reader was broken: libFuzzer keeps the input as a crash.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace fuzz
