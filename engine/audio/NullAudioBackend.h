#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and keeps time: for tests and machines without a sound device. A file lasts as
// long as its bytes take at 128 kbit/s, the rate of a common MP3, so a test sets a sound's length
// by the size of the file it writes.
class NullAudioBackend : public AudioBackend {
public:
    static constexpr float kBytesPerSecond = 128000 / 8;

    bool load(const std::string& path) override;
    void unload(const std::string& path) override;
    void unloadAll() override;
    bool start(int id, const std::string& path, bool loop, float volume) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;
    bool setPosition(int id, float seconds) override;
    float position(int id) const override;
    float duration(const std::string& path) const override;
    // Moves every sound that is not paused on by dt; those that reach their end finish, in
    // the order of their ids.
    void advance(float dt) override;

private:
    struct Voice {
        float duration = 0;
        float position = 0;
        bool loop = false;
        bool paused = false;
    };

    std::map<std::string, float> durations_;
    std::map<int, Voice> voices_;
};

}  // namespace engine
