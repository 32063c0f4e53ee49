/*
 * Plays one music track and any number of effects through the audio engine, under three stored
 * switches and three stored volumes. A play call checks its switches, preloads a new file, starts
 * it and keeps the id; the stop, pause, resume and volume calls then work through those kept ids.
 * Finished effects leave the list through the engine's finish callback. Settings are read once, in
 * the constructor, and written to the store as they change. The music's id and file outlive a
 * stop, and playBgm and setBgm build on that.
 */
#include "game/services/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Singleton.h"
#include "engine/storage/KeyValueStore.h"

using engine::AudioEngine;
using engine::KeyValueStore;

namespace {

// These names are the stored form of the player's settings. Under a changed name the constructor
// finds no old value and falls back to on, or to volume 1.0.
constexpr const char* kAudio = "KEY_AUDIO";
constexpr const char* kBgm = "KEY_AUDIO_BGM";
constexpr const char* kSfx = "KEY_AUDIO_SFX";
constexpr const char* kVolume = "KEY_AUDIO_VOLUME";
constexpr const char* kBgmVolume = "KEY_AUDIO_BGM_VOLUME";
constexpr const char* kSfxVolume = "KEY_AUDIO_SFX_VOLUME";

void storeBool(const char* key, bool value) {
    KeyValueStore& store = KeyValueStore::getInstance();
    store.setBoolForKey(key, value);
    store.flush();
}

void storeFloat(const char* key, float value) {
    KeyValueStore& store = KeyValueStore::getInstance();
    store.setFloatForKey(key, value);
    store.flush();
}

}  // namespace

AudioManager* AudioManager::getInstance() {
    return engine::Singleton<AudioManager>::get();
}

void AudioManager::destroyInstance() {
    engine::Singleton<AudioManager>::destroy();
}

// On a first run no key exists yet, so the defaults leave everything switched on at full volume.
AudioManager::AudioManager() {
    const KeyValueStore& store = KeyValueStore::getInstance();
    audioOn = store.getBoolForKey(kAudio, true);
    bgmOn = store.getBoolForKey(kBgm, true);
    sfxOn = store.getBoolForKey(kSfx, true);
    volume = store.getFloatForKey(kVolume, 1.0f);
    bgmVolume = store.getFloatForKey(kBgmVolume, 1.0f);
    sfxVolume = store.getFloatForKey(kSfxVolume, 1.0f);
}

// The finish callbacks hold a plain `this`, so the engine is ended here, while the object still
// exists.
AudioManager::~AudioManager() {
    AudioEngine::end();
}

// A refused request changes nothing: with track A current and music off, playBgm of B returns -1
// and A stays current, so switching music on starts A. `loop` counts only when a new id is
// started.
int32_t AudioManager::playBgm(const std::string& file, bool loop) {
    if (!audioOn || !bgmOn) return -1;
    if (file != bgmFile) {
        // Stop and uncache need the old id and name, so both come before bgmFile is overwritten.
        if (bgmId != -1) {
            AudioEngine::stop(bgmId);
            AudioEngine::uncache(bgmFile);
        }
        bgmFile = file;
        preloadFile(file);
        return startBgm(loop);
    }
    // A stopped id is gone from the engine and a resume of it would play nothing (music switched
    // off and on again would stay silent): the file starts afresh under a new id.
    if (AudioEngine::getState(bgmId) == AudioEngine::AudioState::ERROR) return startBgm(loop);
    if (AudioEngine::getState(bgmId) != AudioEngine::AudioState::PLAYING) {
        // Rewinding makes a paused track begin again, whereas resumeBgm goes on from where it was
        // paused.
        AudioEngine::setCurrentTime(bgmId, 0.0f);
        AudioEngine::resume(bgmId);
    }
    return bgmId;
}

int32_t AudioManager::startBgm(bool loop) {
    bgmId = AudioEngine::play2d(bgmFile, loop, bgmVolume);
    if (bgmId == -1) {
        // With the name forgotten, the next playBgm of this file takes the new-file branch and
        // preloads it again.
        bgmFile.clear();
        return -1;
    }
    AudioEngine::setFinishCallback(bgmId,
                                   [this](int id, const std::string& name) { finishCallback(id, name); });
    return bgmId;
}

int32_t AudioManager::playSfx(const std::string& file, bool loop) {
    if (!audioOn || !sfxOn) return -1;
    preloadFile(file);
    int32_t id = AudioEngine::play2d(file, loop, sfxVolume);
    if (id == -1) return -1;
    // The same file played twice gives two entries, told apart by id.
    effects.push_back({id, file});
    AudioEngine::setFinishCallback(
        id, [this](int ended, const std::string& name) { finishCallback(ended, name); });
    return id;
}

void AudioManager::finishCallback(int32_t id, const std::string&) {
    // Music that ends by itself keeps its id and file, so playBgm of that file still takes the
    // same-file path.
    if (id == bgmId) return;
    auto first = std::find_if(effects.begin(), effects.end(), [id](const Effect& e) { return e.id == id; });
    if (first == effects.end()) return;
    // A copy is needed: erase shifts elements while comparing, which would change a reference into
    // the vector halfway through.
    const Effect ended = *first;
    std::erase(effects, ended);
}

// bgmId is left as it is; playBgm later learns from the engine that this id is dead.
void AudioManager::stopBgm(int32_t id) {
    AudioEngine::stop(id == -1 ? bgmId : id);
}

void AudioManager::stopSfx(int32_t id) {
    if (id == -1) {
        for (const Effect& effect : effects)
            AudioEngine::stop(effect.id);
        effects.clear();
        return;
    }
    auto first = std::find_if(effects.begin(), effects.end(), [id](const Effect& e) { return e.id == id; });
    // An id outside the list is ignored, so the music cannot be stopped from here.
    if (first == effects.end()) return;
    AudioEngine::stop(id);
    effects.erase(first);
}

void AudioManager::stopAll() {
    AudioEngine::stopAll();
    bgmId = -1;
    bgmFile.clear();
    effects.clear();
}

void AudioManager::pauseBgm(int32_t id, bool resumable) {
    // The latest pause decides: one with true after one with false lets a plain resume through
    // again.
    bgmResumable = resumable;
    AudioEngine::pause(id == -1 ? bgmId : id);
}

void AudioManager::resumeBgm(int32_t id, bool force) {
    if (force) {
        // Force also clears the hold, so later plain resumes work again.
        bgmResumable = true;
    } else if (!bgmResumable) {
        return;
    }
    AudioEngine::resume(id == -1 ? bgmId : id);
}

void AudioManager::pauseSfx(int32_t id, bool resumable) {
    // One flag serves all effects: pausing a single id with false also holds back a plain resume
    // of the others.
    sfxResumable = resumable;
    for (const Effect& effect : effects) {
        if (id != -1 && effect.id != id) continue;
        AudioEngine::pause(effect.id);
        if (id != -1) return;
    }
}

void AudioManager::resumeSfx(int32_t id, bool force) {
    if (force) {
        sfxResumable = true;
    } else if (!sfxResumable) {
        return;
    }
    for (const Effect& effect : effects) {
        if (id != -1 && effect.id != id) continue;
        AudioEngine::resume(effect.id);
        if (id != -1) return;
    }
}

void AudioManager::pauseAll(bool resumable) {
    pauseBgm(-1, resumable);
    pauseSfx(-1, resumable);
}

void AudioManager::resumeAll(bool force) {
    resumeBgm(-1, force);
    resumeSfx(-1, force);
}

void AudioManager::setAudio(bool on) {
    if (on == audioOn) return;
    audioOn = on;
    // Unlike setBgm, this forgets the track, so switching audio on again has no file to return to.
    if (!on) stopAll();
    storeBool(kAudio, on);
}

void AudioManager::setBgm(bool on) {
    if (on == bgmOn) return;
    bgmOn = on;
    if (on) {
        // Needs bgmOn already set, as playBgm checks it. The track comes back looping, however it
        // was first started.
        playBgm(bgmFile, true);
    } else {
        stopBgm(-1);
    }
    storeBool(kBgm, on);
}

void AudioManager::setSfx(bool on) {
    if (on == sfxOn) return;
    sfxOn = on;
    if (!on) stopSfx(-1);
    storeBool(kSfx, on);
}

// The master value overwrites the other two: music at 0.2 and effects at 0.8 both become 0.5 after
// setVolume(0.5).
void AudioManager::setVolume(float value, bool persist) {
    volume = value;
    if (persist) storeFloat(kVolume, value);
    setBgmVolume(value, persist);
    setSfxVolume(value, persist);
}

void AudioManager::setBgmVolume(float value, bool persist) {
    bgmVolume = value;
    AudioEngine::setVolume(bgmId, value);
    if (persist) storeFloat(kBgmVolume, value);
}

void AudioManager::setSfxVolume(float value, bool persist) {
    sfxVolume = value;
    // Live effects change at once; later ones take sfxVolume in playSfx.
    for (const Effect& effect : effects)
        AudioEngine::setVolume(effect.id, value);
    if (persist) storeFloat(kSfxVolume, value);
}

void AudioManager::preloadFile(const std::string& file) {
    AudioEngine::preload(file, [this](bool loaded) { preloadCallback(loaded); });
}

void AudioManager::preloadCallback(bool) {}

void AudioManager::preloadBgm(const std::string& file) {
    preloadFile(file);
}

void AudioManager::preloadSfx(const std::string& file) {
    preloadFile(file);
}

void AudioManager::uncacheFile(const std::string& file) {
    AudioEngine::uncache(file);
}

void AudioManager::unloadSfx(const std::string& file) {
    AudioEngine::uncache(file);
}

void AudioManager::uncacheAll() {
    AudioEngine::uncacheAll();
}

void playSfxOnce(const std::string& file) {
    AudioManager::getInstance()->playSfx(file, false);
}
