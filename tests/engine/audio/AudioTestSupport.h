#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/FileAccess.h"

namespace audio_test {

// Writes a file of the given size under dir and returns its full path. The null backend times a
// sound by its size: 16000 bytes last one second.
inline std::string writeSound(const std::string& dir, const std::string& name, std::size_t bytes) {
    std::string path = dir + "/" + name;
    engine::FileAccess::writeDataToFile(std::vector<uint8_t>(bytes, 0), path);
    return path;
}

// A mono 16-bit PCM WAV file of silence.
inline std::string writeWav(const std::string& dir, const std::string& name, int frequency, int frames) {
    std::vector<uint8_t> data;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        data.push_back(static_cast<uint8_t>(v));
        data.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(text[i]));
    };
    const uint32_t bytes = static_cast<uint32_t>(frames) * 2;
    tag("RIFF");
    put32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(static_cast<uint32_t>(frequency));
    put32(static_cast<uint32_t>(frequency) * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(bytes);
    data.resize(data.size() + bytes, 0);
    std::string path = dir + "/" + name;
    engine::FileAccess::writeDataToFile(data, path);
    return path;
}

}  // namespace audio_test
