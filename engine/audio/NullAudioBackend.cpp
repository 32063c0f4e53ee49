/*
 * Simulates playback with a table of file lengths and a position per voice, with no audio output.
 * load derives a length from the file's size, start copies it into a voice, and advance moves the
 * voices on and reports those that end. Time passes only through advance, so without calls to it
 * positions stand still.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

bool NullAudioBackend::load(const std::string& path) {
    if (durations_.count(path)) return true;
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error) {
        log("audio: cannot read %s: %s", path.c_str(), error.message().c_str());
        return false;
    }
    // At 16000 bytes per second, a 40000-byte file lasts 2.5 s.
    durations_[path] = static_cast<float>(size) / kBytesPerSecond;
    return true;
}

void NullAudioBackend::unload(const std::string& path) {
    durations_.erase(path);
}

void NullAudioBackend::unloadAll() {
    durations_.clear();
}

bool NullAudioBackend::start(int id, const std::string& path, bool loop, float) {
    if (!load(path)) return false;
    // The voice carries its own copy of the duration, so unloading the path does not affect a
    // running voice.
    voices_[id] = Voice{durations_[path], 0, loop, false};
    return true;
}

void NullAudioBackend::stop(int id) {
    voices_.erase(id);
}

void NullAudioBackend::pause(int id) {
    if (auto found = voices_.find(id); found != voices_.end()) found->second.paused = true;
}

void NullAudioBackend::resume(int id) {
    if (auto found = voices_.find(id); found != voices_.end()) found->second.paused = false;
}

void NullAudioBackend::setVolume(int, float) {}

bool NullAudioBackend::setPosition(int id, float seconds) {
    auto found = voices_.find(id);
    if (found == voices_.end() || seconds < 0 || seconds > found->second.duration) return false;
    found->second.position = seconds;
    return true;
}

float NullAudioBackend::position(int id) const {
    auto found = voices_.find(id);
    return found == voices_.end() ? -1.0f : found->second.position;
}

float NullAudioBackend::duration(const std::string& path) const {
    auto found = durations_.find(path);
    return found == durations_.end() ? -1.0f : found->second;
}

// Ids are collected first because erasing inside the loop would invalidate its iterator.
void NullAudioBackend::advance(float dt) {
    std::vector<int> ended;
    for (auto& [id, voice] : voices_) {
        if (voice.paused) continue;
        voice.position += dt;
        if (voice.position < voice.duration) continue;
        if (voice.loop) {
            // The overshoot carries into the next round: 2.7 s in a 2.5 s loop becomes 0.2. The
            // check avoids fmod by zero, which gives NaN, for an empty file.
            voice.position = voice.duration > 0 ? std::fmod(voice.position, voice.duration) : 0;
        } else {
            ended.push_back(id);
        }
    }
    // Forgotten before any handler runs: a handler may start or stop sounds.
    for (int id : ended)
        voices_.erase(id);
    for (int id : ended)
        if (finished_) finished_(id);
}

}  // namespace engine
