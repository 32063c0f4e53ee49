#pragma once

#include <functional>
#include <string>

namespace engine {

// Plays sounds by file name (found through FileAccess) and hands out an id per sound played.
// Main thread only; finish callbacks arrive on the main thread too.
//
// Two backends: SDL2_mixer on the default sound device, and a null backend that plays nothing
// but keeps ids, states, positions and finish callbacks. The null backend's clock is the
// director's frame: a per-frame update on the director's scheduler, attached whenever a sound
// starts or resumes while a director exists.
class AudioEngine {
public:
    enum class AudioState { ERROR = -1, PLAYING = 1, PAUSED = 2 };
    enum class Backend { Automatic, Mixer, Null };
    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr float TIME_UNKNOWN = -1.0f;
    using FinishCallback = std::function<void(int audioID, const std::string& file)>;

    // Used by the next start. Automatic takes SDL2_mixer, or the null backend (logged) when there
    // is no sound device.
    static void setBackend(Backend backend);
    // Starts the backend if it is not running yet; every other call does this by itself.
    static void lazyInit();
    // Stops every sound without finish callbacks, empties the cache and closes the device.
    static void end();

    // The new sound's id, or INVALID_AUDIO_ID when the file is missing (logged once) or cannot be
    // decoded (logged once per file).
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stop(int audioID);
    static void stopAll();
    static void pause(int audioID);
    static void pauseAll();
    static void resume(int audioID);
    static void resumeAll();

    static void setVolume(int audioID, float volume);
    static float getVolume(int audioID);
    // Seconds from the start; false when the id is unknown or the time is past the end.
    static bool setCurrentTime(int audioID, float seconds);
    static float getCurrentTime(int audioID);
    static float getDuration(int audioID);
    // ERROR for an id that is not playing or paused: never given, stopped or finished.
    static AudioState getState(int audioID);
    // Runs when the sound ends by itself, not when it is stopped; a looping sound never ends.
    static void setFinishCallback(int audioID, FinishCallback callback);

    // Decodes the file into the cache now; the callback gets whether it can be played.
    static void preload(const std::string& file, std::function<void(bool)> callback = nullptr);
    // Stops the file's sounds, then drops it from the cache.
    static void uncache(const std::string& file);
    static void uncacheAll();
};

}  // namespace engine
