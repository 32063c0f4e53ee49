#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// Sounds through SDL2_mixer: every file is decoded whole into a chunk and plays on a mixer
// channel of its own. The mixer reports ends on its audio thread; they reach the engine through
// the main-thread queue.
class MixerAudioBackend : public AudioBackend, public std::enable_shared_from_this<MixerAudioBackend> {
public:
    static constexpr int kChannels = 32;

    // Opens the default sound device; null (logged) when there is none.
    static std::shared_ptr<MixerAudioBackend> open();
    ~MixerAudioBackend() override;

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

private:
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        // The tail of chunk that a start past 0 s plays; owned, shares chunk's samples.
        Mix_Chunk* tail = nullptr;
        bool loop = false;
        bool paused = false;
        // Position = (the time when paused, else now) - startedAt, in seconds.
        double startedAt = 0;
        double pausedAt = 0;
        // A position set while paused; it takes effect on resume.
        float pendingPosition = -1;
        // Names this play on its channel, so an end reported late is not taken for a later play.
        uint64_t token = 0;
    };

    MixerAudioBackend(int frequency, int bytesPerFrame);
    static void channelFinished(int channel);
    void finished(uint64_t token);
    int freeChannel() const;
    // (Re)starts the voice's chunk at the position on its channel.
    bool play(Voice& voice, float seconds);
    void silence(Voice& voice);
    float durationOf(const Mix_Chunk* chunk) const;

    int frequency_;
    int bytesPerFrame_;
    std::map<std::string, Mix_Chunk*> cache_;
    std::set<std::string> undecodable_;
    std::map<int, Voice> voices_;
};

}  // namespace engine
