#pragma once

#include <functional>
#include <string>

namespace engine {

// A sound output behind AudioEngine. The engine owns the ids and their states; a backend plays
// what it is told, by full path, and reports the sounds that end by themselves.
class AudioBackend {
public:
    using FinishedHandler = std::function<void(int id)>;

    virtual ~AudioBackend() = default;

    // Decodes the file into the cache; false (logged once per file) when it cannot be played.
    virtual bool load(const std::string& path) = 0;
    virtual void unload(const std::string& path) = 0;
    virtual void unloadAll() = 0;

    virtual bool start(int id, const std::string& path, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual bool setPosition(int id, float seconds) = 0;
    virtual float position(int id) const = 0;
    virtual float duration(const std::string& path) const = 0;

    // The frame's time, for a backend that keeps its own clock.
    virtual void advance(float dt) {}

    // A backend calls the handler on the main thread, with the id of a sound that ended by itself.
    void setFinishedHandler(FinishedHandler handler) { finished_ = std::move(handler); }

protected:
    FinishedHandler finished_;
};

}  // namespace engine
