/*
 * Keeps a table of live sounds by id and passes commands on to one backend, opened when first
 * needed. play2d adds an entry; stopping, uncaching, end() or the backend's finished report
 * removes it, and only that report runs the finish callback. Entries exist only while there is a
 * backend, so once find() succeeds the backend can be used without a check. The Director's
 * scheduler supplies the backend with frame time.
 */
#include "engine/audio/AudioEngine.h"

#include <climits>
#include <map>
#include <memory>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/FileAccess.h"

namespace engine {
namespace {

// file is the name the caller gave and is handed to the finish callback; path is the resolved one,
// used for the backend's duration lookup and for matching in uncache.
struct Sound {
    std::string file;
    std::string path;
    float volume = 1;
    AudioEngine::AudioState state = AudioEngine::AudioState::PLAYING;
    AudioEngine::FinishCallback onFinish;
};

// The scheduler ties each update to a Ref; the audio clock has no node to hang on.
class ClockTarget : public Ref {};

struct State {
    AudioEngine::Backend choice = AudioEngine::Backend::Automatic;
    std::shared_ptr<AudioBackend> backend;
    std::map<int, Sound> sounds;
    int nextId = 0;
    ClockTarget clock;
};

State& state() {
    // Allocated once and not deleted, so calls made while the program is shutting down still find
    // it.
    static State* s = new State();
    return *s;
}

void soundFinished(int id) {
    auto found = state().sounds.find(id);
    // A report for a sound that has already been stopped is ignored.
    if (found == state().sounds.end()) return;
    // The entry is moved out and erased before the callback runs, so the callback may start or
    // stop sounds freely. By then getState(id) returns ERROR.
    Sound sound = std::move(found->second);
    state().sounds.erase(found);
    if (sound.onFinish) sound.onFinish(id, sound.file);
}

// Before every node's update, so a frame's game logic already knows which sounds have ended.
void attachClock() {
    // Without a Director nothing is scheduled; a later play2d or resume tries again.
    if (!Director::hasInstance()) return;
    Director::getInstance()->getScheduler()->scheduleUpdate(&state().clock, INT_MIN, false, [](float dt) {
        // The backend is looked up on each tick, not captured, because end() may have released it.
        if (state().backend) state().backend->advance(dt);
    });
}

Sound* find(int id) {
    auto found = state().sounds.find(id);
    return found == state().sounds.end() ? nullptr : &found->second;
}

// Full path of an existing file; "" otherwise, logged once per name by FileAccess.
std::string resolve(const std::string& file) {
    return file.empty() ? "" : FileAccess::fullPathForFilename(file);
}

}  // namespace

void AudioEngine::setBackend(Backend backend) {
    // Only recorded here. It takes effect when lazyInit next opens a backend, so set it before the
    // first sound or after end().
    state().choice = backend;
}

void AudioEngine::lazyInit() {
    State& s = state();
    if (s.backend) return;
    if (s.choice != Backend::Null) s.backend = MixerAudioBackend::open();
    // Used when asked for and also when the mixer fails to open, so a backend exists after this
    // line in every case.
    if (!s.backend) s.backend = std::make_shared<NullAudioBackend>();
    s.backend->setFinishedHandler(&soundFinished);
}

void AudioEngine::end() {
    State& s = state();
    // Finish callbacks are dropped without being called. The backend choice and nextId survive, so
    // a later play2d opens a backend again and continues the numbering.
    s.sounds.clear();
    s.backend.reset();
    if (Director::hasInstance()) Director::getInstance()->getScheduler()->unscheduleUpdate(&s.clock);
}

// A missing file opens no sound device: opening one, and closing it again when there is none, takes
// a good part of a start-up.
int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    std::string path = resolve(file);
    if (path.empty()) return INVALID_AUDIO_ID;
    lazyInit();
    State& s = state();
    int id = s.nextId;
    if (!s.backend->start(id, path, loop, volume)) return INVALID_AUDIO_ID;
    // Moves on only after a successful start, so a failed one uses up no id. After INT_MAX the
    // count returns to 0, avoiding signed overflow.
    s.nextId = s.nextId == INT_MAX ? 0 : s.nextId + 1;
    s.sounds[id] = Sound{file, path, volume, AudioState::PLAYING, nullptr};
    attachClock();
    return id;
}

void AudioEngine::stop(int audioID) {
    if (!find(audioID)) return;
    state().backend->stop(audioID);
    state().sounds.erase(audioID);
}

void AudioEngine::stopAll() {
    State& s = state();
    for (const auto& [id, sound] : s.sounds)
        s.backend->stop(id);
    s.sounds.clear();
}

void AudioEngine::pause(int audioID) {
    Sound* sound = find(audioID);
    if (!sound || sound->state != AudioState::PLAYING) return;
    state().backend->pause(audioID);
    sound->state = AudioState::PAUSED;
}

void AudioEngine::pauseAll() {
    for (auto& [id, sound] : state().sounds)
        pause(id);
}

void AudioEngine::resume(int audioID) {
    // Only a paused sound is resumed. resumeAll goes through here for every entry, so it also
    // resumes sounds that were paused one by one.
    Sound* sound = find(audioID);
    if (!sound || sound->state != AudioState::PAUSED) return;
    state().backend->resume(audioID);
    sound->state = AudioState::PLAYING;
    attachClock();
}

void AudioEngine::resumeAll() {
    for (auto& [id, sound] : state().sounds)
        resume(id);
}

void AudioEngine::setVolume(int audioID, float volume) {
    Sound* sound = find(audioID);
    if (!sound) return;
    // Stored so that getVolume can answer without asking the backend.
    sound->volume = volume;
    state().backend->setVolume(audioID, volume);
}

float AudioEngine::getVolume(int audioID) {
    Sound* sound = find(audioID);
    return sound ? sound->volume : 0.0f;
}

bool AudioEngine::setCurrentTime(int audioID, float seconds) {
    return find(audioID) && state().backend->setPosition(audioID, seconds);
}

float AudioEngine::getCurrentTime(int audioID) {
    return find(audioID) ? state().backend->position(audioID) : TIME_UNKNOWN;
}

float AudioEngine::getDuration(int audioID) {
    Sound* sound = find(audioID);
    return sound ? state().backend->duration(sound->path) : TIME_UNKNOWN;
}

AudioEngine::AudioState AudioEngine::getState(int audioID) {
    Sound* sound = find(audioID);
    return sound ? sound->state : AudioState::ERROR;
}

void AudioEngine::setFinishCallback(int audioID, FinishCallback callback) {
    if (Sound* sound = find(audioID)) sound->onFinish = std::move(callback);
}

void AudioEngine::preload(const std::string& file, std::function<void(bool)> callback) {
    std::string path = resolve(file);
    if (!path.empty()) lazyInit();
    // The path test comes first because with no path lazyInit was skipped and the backend may be
    // null. The callback then runs before preload returns.
    bool ready = !path.empty() && state().backend->load(path);
    if (callback) callback(ready);
}

void AudioEngine::uncache(const std::string& file) {
    State& s = state();
    // Existence is tested first because fullPathForFilename logs a missing name.
    if (!s.backend || !FileAccess::isFileExist(file)) return;
    std::string path = FileAccess::fullPathForFilename(file);
    for (auto it = s.sounds.begin(); it != s.sounds.end();) {
        // Full paths are compared, so sounds started under another name for the same file are
        // stopped too, before their data is unloaded.
        if (it->second.path == path) {
            s.backend->stop(it->first);
            it = s.sounds.erase(it);
        } else {
            ++it;
        }
    }
    s.backend->unload(path);
}

void AudioEngine::uncacheAll() {
    State& s = state();
    if (!s.backend) return;
    stopAll();
    s.backend->unloadAll();
}

}  // namespace engine
