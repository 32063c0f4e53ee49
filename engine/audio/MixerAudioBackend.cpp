/*
 * Maps each sound id to one mixer channel and tracks where it is in its file by the clock. open()
 * brings up the device and registers channelFinished(), which passes the end of a sound as a token
 * through the main-thread queue to finished(). start(), setPosition() and resume() begin sound
 * through play(), which issues a new token each time, while silence() withdraws the token so that
 * a deliberate halt is not reported as an end. The channel tokens and the active backend are
 * process-wide, so they serve one backend at a time.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/base/LibrarySymbol.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace engine {
namespace {

// What plays on each channel, as the mixer's audio thread sees it; 0 is nothing of ours.
std::atomic<uint64_t> g_channelTokens[MixerAudioBackend::kChannels];
// Starts at 1 because 0 means that no play of ours is on the channel.
uint64_t g_nextToken = 1;

// Guards g_active, which the audio thread copies while open() or the destructor may be writing it.
std::mutex g_activeMutex;
std::weak_ptr<MixerAudioBackend> g_active;

// SDL2_mixer and the decoders it brings (a dozen libraries and more), SDL2 among them, load with
// the first sound device, not with the program: a start, and a game whose sound files are missing,
// need none of them. SDL2's own functions are looked up through the mixer, which brought it.
struct Mixer {
    // decltype takes each signature from the headers without calling or linking the function.
    decltype(&SDL_InitSubSystem) sdlInitSubSystem;
    decltype(&SDL_QuitSubSystem) sdlQuitSubSystem;
    decltype(&SDL_GetError) sdlGetError;
    decltype(&SDL_GetTicks64) sdlGetTicks64;
    decltype(&SDL_RWFromFile) sdlRwFromFile;
    decltype(&Mix_Init) init;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_QuerySpec) querySpec;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_ChannelFinished) channelFinished;
    decltype(&Mix_LoadWAV_RW) loadWavRw;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_PlayChannelTimed) playChannelTimed;
    decltype(&Mix_Playing) playing;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Pause) pause;
    decltype(&Mix_Resume) resume;
    decltype(&Mix_Volume) volume;
};

// Null, logged once, when SDL2_mixer cannot be loaded. The library stays loaded for the process.
const Mixer* loadMixer() {
    // The lambda runs once, so a failed load is remembered too: later calls to open() return null
    // without trying again.
    static const Mixer* const loaded = []() -> const Mixer* {
        void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        // Static because the returned pointer outlives the lambda.
        static Mixer mixer;
        if (!library || !resolveSymbol(library, "Mix_Init", mixer.init) ||
            !resolveSymbol(library, "Mix_Quit", mixer.quit) ||
            !resolveSymbol(library, "Mix_OpenAudio", mixer.openAudio) ||
            !resolveSymbol(library, "Mix_CloseAudio", mixer.closeAudio) ||
            !resolveSymbol(library, "Mix_QuerySpec", mixer.querySpec) ||
            !resolveSymbol(library, "Mix_AllocateChannels", mixer.allocateChannels) ||
            !resolveSymbol(library, "Mix_ChannelFinished", mixer.channelFinished) ||
            !resolveSymbol(library, "Mix_LoadWAV_RW", mixer.loadWavRw) ||
            !resolveSymbol(library, "Mix_QuickLoad_RAW", mixer.quickLoadRaw) ||
            !resolveSymbol(library, "Mix_FreeChunk", mixer.freeChunk) ||
            !resolveSymbol(library, "Mix_PlayChannelTimed", mixer.playChannelTimed) ||
            !resolveSymbol(library, "Mix_Playing", mixer.playing) ||
            !resolveSymbol(library, "Mix_HaltChannel", mixer.haltChannel) ||
            !resolveSymbol(library, "Mix_Pause", mixer.pause) ||
            !resolveSymbol(library, "Mix_Resume", mixer.resume) ||
            !resolveSymbol(library, "Mix_Volume", mixer.volume) ||
            !resolveSymbol(library, "SDL_InitSubSystem", mixer.sdlInitSubSystem) ||
            !resolveSymbol(library, "SDL_QuitSubSystem", mixer.sdlQuitSubSystem) ||
            !resolveSymbol(library, "SDL_GetError", mixer.sdlGetError) ||
            !resolveSymbol(library, "SDL_GetTicks64", mixer.sdlGetTicks64) ||
            !resolveSymbol(library, "SDL_RWFromFile", mixer.sdlRwFromFile)) {
            log("audio: SDL2_mixer cannot be loaded (%s)", dlerror());
            return nullptr;
        }
        return &mixer;
    }();
    return loaded;
}

// Only a backend that open() made calls the mixer, and open() makes none without it.
const Mixer& mix() {
    return *loadMixer();
}

// Seconds on SDL's clock. Positions are differences between two of these readings; the device is
// not asked.
double now() {
    return static_cast<double>(mix().sdlGetTicks64()) / 1000.0;
}

// Maps 0..1 to the mixer's integer scale and clamps the rest: with a maximum of 128, 0.5 gives 64
// and 1.5 gives 128.
int mixerVolume(float volume) {
    return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

std::shared_ptr<MixerAudioBackend> MixerAudioBackend::open() {
    if (!loadMixer()) return nullptr;
    if (mix().sdlInitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no sound system (%s)", mix().sdlGetError());
        return nullptr;
    }
    mix().init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (mix().openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The error is read before the steps below undo the initialisation in reverse order.
        log("audio: no sound device (%s)", mix().sdlGetError());
        mix().quit();
        mix().sdlQuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may run at another rate or channel count than requested, and chunks are converted
    // to what it really uses. Offsets and durations therefore need these values: 16-bit stereo
    // gives 16 / 8 * 2 = 4 bytes per frame.
    mix().querySpec(&frequency, &format, &channels);
    mix().allocateChannels(kChannels);
    std::shared_ptr<MixerAudioBackend> backend(
        new MixerAudioBackend(frequency, SDL_AUDIO_BITSIZE(format) / 8 * channels));
    for (auto& token : g_channelTokens)
        token = 0;
    {
        std::lock_guard lock(g_activeMutex);
        g_active = backend;
    }
    // Registered last, once the tokens are cleared and g_active is set, so that a callback finds
    // both ready.
    mix().channelFinished(&MixerAudioBackend::channelFinished);
    return backend;
}

MixerAudioBackend::MixerAudioBackend(int frequency, int bytesPerFrame)
    : frequency_(frequency), bytesPerFrame_(bytesPerFrame) {}

MixerAudioBackend::~MixerAudioBackend() {
    // Unhooked before the halt below, which would otherwise call channelFinished() for each
    // channel it stops.
    mix().channelFinished(nullptr);
    {
        std::lock_guard lock(g_activeMutex);
        g_active.reset();
    }
    mix().haltChannel(-1);
    // Tails go before the cached chunks whose samples they point into, and both go only after all
    // channels have halted.
    for (auto& [id, voice] : voices_)
        if (voice.tail) mix().freeChunk(voice.tail);
    for (auto& [path, chunk] : cache_)
        mix().freeChunk(chunk);
    mix().closeAudio();
    mix().quit();
    mix().sdlQuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on the mixer's audio thread, or inside a halt on the main thread.
void MixerAudioBackend::channelFinished(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    // Taking and clearing the token in one atomic step means that a play is reported at most once,
    // even if silence() clears it at the same moment.
    uint64_t token = g_channelTokens[channel].exchange(0);
    if (token == 0) return;
    std::weak_ptr<MixerAudioBackend> backend;
    {
        std::lock_guard lock(g_activeMutex);
        backend = g_active;
    }
    // Mixer functions must not be called from this callback, so the work moves to the main thread.
    // The weak pointer lets a backend go away while the task waits; lock() then keeps it alive
    // while finished() runs.
    MainThreadQueue::post([backend, token] {
        if (auto self = backend.lock()) self->finished(token);
    });
}

void MixerAudioBackend::finished(uint64_t token) {
    auto found = std::find_if(voices_.begin(), voices_.end(),
                              [token](const auto& entry) { return entry.second.token == token; });
    // The voice was stopped or restarted after this end was posted. If play 7 ends and
    // setPosition() starts play 8 before the queue runs, token 7 matches nothing and play 8 goes
    // on.
    if (found == voices_.end()) return;
    Voice& voice = found->second;
    if (voice.loop && voice.tail) {
        // A loop started part-way: after its tail it loops whole.
        play(voice, 0);
        return;
    }
    int id = found->first;
    if (voice.tail) mix().freeChunk(voice.tail);
    // Erased before the callback, which may start or stop sounds and so change voices_; the id was
    // copied because the entry is gone by then.
    voices_.erase(found);
    if (finished_) finished_(id);
}

bool MixerAudioBackend::load(const std::string& path) {
    if (cache_.count(path)) return true;
    // A file that failed once is not read or logged again until unload() or unloadAll() forgets
    // the failure.
    if (undecodable_.count(path)) return false;
    // The final 1 has the mixer close the file handle.
    Mix_Chunk* chunk = mix().loadWavRw(mix().sdlRwFromFile(path.c_str(), "rb"), 1);
    if (!chunk) {
        log("audio: cannot decode %s: %s", path.c_str(), mix().sdlGetError());
        undecodable_.insert(path);
        return false;
    }
    cache_[path] = chunk;
    return true;
}

void MixerAudioBackend::unload(const std::string& path) {
    undecodable_.erase(path);
    auto cached = cache_.find(path);
    if (cached == cache_.end()) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.chunk == cached->second) {
            // The voice must stop before the chunk is freed, as its tail may be playing the same
            // samples. These sounds end without a finished report.
            silence(it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    mix().freeChunk(cached->second);
    // Erased last because path may be a reference to this very key, as it is when unloadAll()
    // calls.
    cache_.erase(cached);
}

void MixerAudioBackend::unloadAll() {
    while (!cache_.empty())
        unload(cache_.begin()->first);
    undecodable_.clear();
}

int MixerAudioBackend::freeChannel() const {
    for (int channel = 0; channel < kChannels; ++channel) {
        bool ours = std::any_of(voices_.begin(), voices_.end(),
                                [channel](const auto& entry) { return entry.second.channel == channel; });
        // Both tests count. A voice whose end is posted but not yet handled is silent, yet still
        // owns its channel, and finished() may restart a loop there.
        if (!ours && !mix().playing(channel)) return channel;
    }
    return -1;
}

bool MixerAudioBackend::start(int id, const std::string& path, bool loop, float volume) {
    if (!load(path)) return false;
    int channel = freeChannel();
    if (channel < 0) {
        log("audio: all %d channels busy; %s not played", kChannels, path.c_str());
        return false;
    }
    Voice& voice = voices_[id];
    voice.channel = channel;
    voice.chunk = cache_[path];
    voice.loop = loop;
    // Set before playing, since a channel keeps the volume of its previous sound and the first
    // samples would come out at that level.
    mix().volume(channel, mixerVolume(volume));
    if (play(voice, 0)) return true;
    voices_.erase(id);
    return false;
}

// Expects channel, chunk and loop to be set. Callers that interrupt a sound call silence() first,
// so that its end is not reported.
bool MixerAudioBackend::play(Voice& voice, float seconds) {
    if (voice.tail) {
        mix().freeChunk(voice.tail);
        voice.tail = nullptr;
    }
    Mix_Chunk* source = voice.chunk;
    if (seconds > 0) {
        // Cut to whole frames before scaling to bytes, so the tail starts on a frame boundary. At
        // 44100 Hz and 4 bytes per frame, 0.5 s is 22050 frames or 88200 bytes; the result is
        // capped at the chunk's length.
        Uint32 offset =
            std::min<Uint32>(static_cast<Uint32>(static_cast<double>(seconds) * frequency_) * bytesPerFrame_,
                             voice.chunk->alen);
        voice.tail = mix().quickLoadRaw(voice.chunk->abuf + offset, voice.chunk->alen - offset);
        if (voice.tail) source = voice.tail;
    }
    voice.token = g_nextToken++;
    // Stored before the play call, because a very short sound could end on the audio thread before
    // a later store.
    g_channelTokens[voice.channel] = voice.token;
    // -1 repeats forever. A tail plays once, since repeating it would skip the start of the file;
    // finished() then loops the whole chunk.
    int loops = voice.loop && !voice.tail ? -1 : 0;
    if (mix().playChannelTimed(voice.channel, source, loops, -1) < 0) {
        g_channelTokens[voice.channel] = 0;
        log("audio: cannot play on channel %d: %s", voice.channel, mix().sdlGetError());
        return false;
    }
    // Backdated so that position() counts from the start of the file: starting 3 s in at time 20
    // stores 17.
    voice.startedAt = now() - seconds;
    voice.paused = false;
    voice.pendingPosition = -1;
    return true;
}

void MixerAudioBackend::silence(Voice& voice) {
    // Cleared first: the halt runs channelFinished() before it returns, and a zero token makes
    // that do nothing.
    g_channelTokens[voice.channel] = 0;
    mix().haltChannel(voice.channel);
    if (voice.tail) {
        mix().freeChunk(voice.tail);
        voice.tail = nullptr;
    }
}

void MixerAudioBackend::stop(int id) {
    auto found = voices_.find(id);
    if (found == voices_.end()) return;
    silence(found->second);
    voices_.erase(found);
}

void MixerAudioBackend::pause(int id) {
    auto found = voices_.find(id);
    if (found == voices_.end() || found->second.paused) return;
    mix().pause(found->second.channel);
    found->second.paused = true;
    found->second.pausedAt = now();
}

void MixerAudioBackend::resume(int id) {
    auto found = voices_.find(id);
    if (found == voices_.end() || !found->second.paused) return;
    Voice& voice = found->second;
    // The channel still holds the old place, so a position set during the pause needs a fresh play
    // from there.
    if (voice.pendingPosition >= 0) {
        float seconds = voice.pendingPosition;
        silence(voice);
        if (!play(voice, seconds)) voices_.erase(found);
        return;
    }
    mix().resume(voice.channel);
    // Shifts the start by the length of the pause. Started at 10, paused at 12 and resumed at 15,
    // it becomes 13, and the position is still 2 s.
    voice.startedAt += now() - voice.pausedAt;
    voice.paused = false;
}

void MixerAudioBackend::setVolume(int id, float volume) {
    if (auto found = voices_.find(id); found != voices_.end())
        mix().volume(found->second.channel, mixerVolume(volume));
}

bool MixerAudioBackend::setPosition(int id, float seconds) {
    auto found = voices_.find(id);
    if (found == voices_.end() || seconds < 0 || seconds > durationOf(found->second.chunk)) return false;
    Voice& voice = found->second;
    if (voice.paused) {
        // Only noted, because play() would make the paused sound audible.
        voice.pendingPosition = seconds;
        return true;
    }
    silence(voice);
    if (play(voice, seconds)) return true;
    voices_.erase(found);
    return false;
}

float MixerAudioBackend::position(int id) const {
    auto found = voices_.find(id);
    if (found == voices_.end()) return -1.0f;
    const Voice& voice = found->second;
    if (voice.paused && voice.pendingPosition >= 0) return voice.pendingPosition;
    double length = durationOf(voice.chunk);
    double elapsed = (voice.paused ? voice.pausedAt : now()) - voice.startedAt;
    // A 4 s loop that has run for 9 s is at 1 s.
    if (voice.loop && length > 0) elapsed = std::fmod(elapsed, length);
    return static_cast<float>(std::clamp(elapsed, 0.0, length));
}

float MixerAudioBackend::duration(const std::string& path) const {
    auto found = cache_.find(path);
    // Answers only for loaded files, -1 otherwise; it does not load.
    return found == cache_.end() ? -1.0f : durationOf(found->second);
}

float MixerAudioBackend::durationOf(const Mix_Chunk* chunk) const {
    // Avoids dividing by zero when the device format is unknown.
    if (frequency_ <= 0 || bytesPerFrame_ <= 0) return 0;
    return static_cast<float>(static_cast<double>(chunk->alen) / bytesPerFrame_ / frequency_);
}

}  // namespace engine
