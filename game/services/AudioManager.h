#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class Singleton;
}  // namespace engine

// All of the game's music and sound effects. Keeps the player's sound switches and volumes in
// the engine's key-value store ("KEY_AUDIO", "KEY_AUDIO_BGM", "KEY_AUDIO_SFX" and the three
// "..._VOLUME" floats), one current music track, and the effects it started that are still
// playing. Main thread only.
//
// A music track or effect that fails to start (id -1) is not remembered: the next playBgm of
// the same file tries again, and no failed effect stays in the list of live effects.
class AudioManager {
public:
    struct Effect {
        int32_t id;
        std::string file;
        bool operator==(const Effect&) const = default;
    };

    // Created on first use, reading the six settings once.
    static AudioManager* getInstance();
    // Ends the audio engine; the next getInstance reads the settings again.
    static void destroyInstance();

    bool getAudio() const { return audioOn; }
    bool getBgm() const { return bgmOn; }
    bool getSfx() const { return sfxOn; }
    float getVolume() const { return volume; }
    float getBgmVolume() const { return bgmVolume; }
    float getSfxVolume() const { return sfxVolume; }
    int32_t getBgmId() const { return bgmId; }
    const std::string& getBgmFile() const { return bgmFile; }
    const std::vector<Effect>& getEffects() const { return effects; }

    // The audio id, or -1 when sound or music is off. Another file replaces the current music;
    // the same file is left playing, rewound and resumed when paused, and started again under a
    // new id when it was stopped.
    int32_t playBgm(const std::string& file, bool loop);
    // The audio id, or -1 when sound or effects are off.
    int32_t playSfx(const std::string& file, bool loop);
    // The audio engine's word that a sound this module started has ended by itself.
    void finishCallback(int32_t id, const std::string& file);

    // For each, -1 means the current music (Bgm) or every live effect (Sfx). Stopping the music
    // keeps its file, so a later playBgm of the same file starts it again.
    void stopBgm(int32_t id);
    void stopSfx(int32_t id);
    // Stops every sound of the engine and forgets the music and the effects.
    void stopAll();
    // A pause that is not resumable holds until a resume with force.
    void pauseBgm(int32_t id, bool resumable);
    void resumeBgm(int32_t id, bool force);
    void pauseSfx(int32_t id, bool resumable);
    void resumeSfx(int32_t id, bool force);
    void pauseAll(bool resumable);
    void resumeAll(bool force);

    // Each stores its switch when it changes; switching audio on plays nothing by itself.
    void setAudio(bool on);
    void setBgm(bool on);
    void setSfx(bool on);
    // Setting the master volume sets all three. Volumes pass on unclamped.
    void setVolume(float value, bool persist);
    void setBgmVolume(float value, bool persist);
    void setSfxVolume(float value, bool persist);

    void preloadFile(const std::string& file);
    void preloadCallback(bool loaded);
    void preloadBgm(const std::string& file);
    void preloadSfx(const std::string& file);
    void uncacheFile(const std::string& file);
    void unloadSfx(const std::string& file);
    void uncacheAll();

    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

private:
    friend class engine::Singleton<AudioManager>;
    AudioManager();
    ~AudioManager();
    // Plays the current music file; its id becomes the current one (the file is forgotten when
    // it cannot start).
    int32_t startBgm(bool loop);

    // The store is asked for anew each time rather than kept: tests replace it between cases.
    bool audioOn;
    bool bgmOn;
    bool sfxOn;
    bool bgmResumable = true;
    bool sfxResumable = true;
    float volume;
    float bgmVolume;
    float sfxVolume;
    int32_t bgmId = -1;
    std::string bgmFile;
    std::vector<Effect> effects;
};

// An effect played once: AudioManager::getInstance()->playSfx(file, false).
void playSfxOnce(const std::string& file);
