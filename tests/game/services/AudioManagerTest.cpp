/*
 * Plays music and effects through AudioManager on the null audio backend and asks the engine for
 * the state, time and volume behind the ids it returned. The fixture writes zero-filled files into
 * the driver's temporary directory, and stepping the driver moves playback on. The manager is a
 * singleton that reads its switches and volumes from KeyValueStore when it is created, so
 * destroying and fetching it again shows what was persisted. Music is one current track with an id
 * and a file, while effects are kept in a list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/storage/FileAccess.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/testing/Driver.h"
#include "game/services/AudioManager.h"

using engine::AudioEngine;
using engine::KeyValueStore;
using State = engine::AudioEngine::AudioState;

namespace {

// Over the null backend a sound lasts as long as its bytes take at 16000 bytes a second.
class AudioManagerTest : public ::testing::Test {
protected:
    // Destroying the singleton first drops whatever an earlier test left in it, and the null
    // backend is chosen before any sound starts.
    void SetUp() override {
        AudioManager::destroyInstance();
        AudioEngine::setBackend(AudioEngine::Backend::Null);
        // 160000 bytes last 10 s, longer than any test here steps, so this music does not run out
        // by itself. The effect's 8000 bytes last 0.5 s.
        music = write("battle.mp3", 16000 * 10);
        otherMusic = write("victory.mp3", 16000 * 10);
        effect = write("shot.mp3", 8000);
    }
    void TearDown() override {
        // The manager goes while the backend it played on is still selected.
        AudioManager::destroyInstance();
        AudioEngine::setBackend(AudioEngine::Backend::Automatic);
    }

    // Returns the full path to play. Zeros will do as content, since the size alone sets the
    // length of the sound.
    std::string write(const std::string& name, std::size_t bytes) {
        std::string path = driver.tempDir() + "/" + name;
        engine::FileAccess::writeDataToFile(std::vector<uint8_t>(bytes, 0), path);
        return path;
    }
    AudioManager& audio() { return *AudioManager::getInstance(); }
    // A relaunch: the settings are read again from the store.
    AudioManager& relaunch() {
        AudioManager::destroyInstance();
        return *AudioManager::getInstance();
    }

    engine::testing::Driver driver;
    std::string music;
    std::string otherMusic;
    std::string effect;
};

// The master switch silences both kinds of sound, the other two only their own. The pair of checks
// on each id, below 0 and at least -1, pins a refused play to exactly -1.
TEST_F(AudioManagerTest, EachSwitchOffGivesMinusOneAndPlaysNothing) {
    struct Case {
        bool audio, bgm, sfx;
        bool musicPlays, effectPlays;
    };
    const Case cases[] = {
        {true, true, true, true, true},
        {false, true, true, false, false},
        {true, false, true, false, true},
        {true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "audio " << c.audio << " bgm " << c.bgm << " sfx " << c.sfx);
        // The switches go into the store before the relaunch, because the manager reads them when
        // it is created.
        KeyValueStore::getInstance().setBoolForKey("KEY_AUDIO", c.audio);
        KeyValueStore::getInstance().setBoolForKey("KEY_AUDIO_BGM", c.bgm);
        KeyValueStore::getInstance().setBoolForKey("KEY_AUDIO_SFX", c.sfx);
        AudioManager& manager = relaunch();
        int bgm = manager.playBgm(music, true);
        int sfx = manager.playSfx(effect, false);
        EXPECT_EQ(bgm >= 0, c.musicPlays);
        EXPECT_EQ(sfx >= 0, c.effectPlays);
        EXPECT_GE(bgm, -1);
        EXPECT_GE(sfx, -1);
        EXPECT_EQ(manager.getBgmFile(), c.musicPlays ? music : "");
        EXPECT_EQ(manager.getEffects().size(), c.effectPlays ? 1u : 0u);
    }
}

// A refused call must not leave the file marked as the current music, or the second request for
// the same file could be answered as already playing.
TEST_F(AudioManagerTest, MusicRefusedWhileAudioWasOffStartsOnceItIsOn) {
    audio().setAudio(false);
    EXPECT_EQ(audio().playBgm(music, true), -1);
    audio().setAudio(true);
    int id = audio().playBgm(music, true);
    EXPECT_GE(id, 0);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
}

TEST_F(AudioManagerTest, TheSameFileKeepsItsIdAndIsRewoundOnlyWhenNotPlaying) {
    int id = audio().playBgm(music, true);
    // Thirty frames make 0.5 s, so a restart would show as a time near zero.
    driver.step(30);
    EXPECT_EQ(audio().playBgm(music, true), id);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.5f, 1e-3) << "left playing, not restarted";

    // Paused counts as not playing: the same id is kept, but the track goes back to 0 s and runs
    // again.
    audio().pauseAll(true);
    EXPECT_EQ(audio().playBgm(music, true), id);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), 0.0f);

    int other = audio().playBgm(otherMusic, true);
    EXPECT_NE(other, id);
    EXPECT_EQ(AudioEngine::getState(id), State::ERROR) << "the old music is stopped";
    EXPECT_EQ(audio().getBgmFile(), otherMusic);
}

TEST_F(AudioManagerTest, StopBgmKeepsTheMusicWhileStopAllForgetsIt) {
    int id = audio().playBgm(music, true);
    // Here -1 stands for the current music. The engine forgets the id and reports ERROR for it,
    // yet the manager goes on holding both the id and the file.
    audio().stopBgm(-1);
    EXPECT_EQ(AudioEngine::getState(id), State::ERROR);
    EXPECT_EQ(audio().getBgmId(), id);
    EXPECT_EQ(audio().getBgmFile(), music);
    // Music switched off and on again plays: the engine forgot the stopped id, so the file starts anew.
    int again = audio().playBgm(music, true);
    EXPECT_NE(again, id);
    EXPECT_EQ(audio().getBgmId(), again);
    EXPECT_EQ(AudioEngine::getState(again), State::PLAYING);
    // Turning the music off stops the track but keeps its file, which is how turning it on again
    // can start it without another playBgm.
    audio().setBgm(false);
    audio().setBgm(true);
    EXPECT_EQ(AudioEngine::getState(audio().getBgmId()), State::PLAYING) << "the music switch, off and on";

    // After stopAll nothing is held, so there is no track left to return to and a new playBgm is
    // needed.
    audio().stopAll();
    EXPECT_EQ(audio().getBgmId(), -1);
    EXPECT_EQ(audio().getBgmFile(), "");
    int fresh = audio().playBgm(music, true);
    EXPECT_NE(fresh, id);
    EXPECT_EQ(AudioEngine::getState(fresh), State::PLAYING);
}

// The flag given to a pause is remembered. After a pause with false a plain resume leaves the
// sound paused, and only force brings it back; after a pause with true either resume works.
TEST_F(AudioManagerTest, AResumeWithoutForceObeysTheLastPause) {
    struct Case {
        bool resumable, force;
        State after;
    };
    const Case cases[] = {
        {true, false, State::PLAYING},
        {false, false, State::PAUSED},
        {false, true, State::PLAYING},
        {true, true, State::PLAYING},
    };
    struct Way {
        const char* name;
        std::function<void(AudioManager&, bool)> pause, resume;
    };
    // The same four cases run through the calls for all sounds and through the separate music and
    // effect calls with -1, which have to agree.
    const Way ways[] = {
        {"all", [](AudioManager& a, bool r) { a.pauseAll(r); },
         [](AudioManager& a, bool f) { a.resumeAll(f); }},
        {"by -1",
         [](AudioManager& a, bool r) {
             a.pauseBgm(-1, r);
             a.pauseSfx(-1, r);
         },
         [](AudioManager& a, bool f) {
             a.resumeBgm(-1, f);
             a.resumeSfx(-1, f);
         }},
    };
    for (const Way& way : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << way.name << ": resumable " << c.resumable << ", force " << c.force);
            // Clears the sounds of the case before, so that the music below starts as a new track
            // instead of being matched with the held one.
            audio().stopAll();
            int bgm = audio().playBgm(music, true);
            int sfx = audio().playSfx(effect, true);
            way.pause(audio(), c.resumable);
            EXPECT_EQ(AudioEngine::getState(bgm), State::PAUSED);
            EXPECT_EQ(AudioEngine::getState(sfx), State::PAUSED);
            way.resume(audio(), c.force);
            EXPECT_EQ(AudioEngine::getState(bgm), c.after);
            EXPECT_EQ(AudioEngine::getState(sfx), c.after);
        }
    }
}

// Both effects loop, so neither can leave the list by ending while the test runs.
TEST_F(AudioManagerTest, EffectCallsActOnListedEffectsOnly) {
    int bgm = audio().playBgm(music, true);
    int first = audio().playSfx(effect, true);
    int second = audio().playSfx(effect, true);

    // The id is a real, playing sound, but it is not in the effects list, so both calls must pass
    // over it.
    audio().pauseSfx(bgm, true);
    audio().stopSfx(bgm);
    EXPECT_EQ(AudioEngine::getState(bgm), State::PLAYING) << "the music is no listed effect";

    audio().pauseSfx(first, true);
    EXPECT_EQ(AudioEngine::getState(first), State::PAUSED);
    EXPECT_EQ(AudioEngine::getState(second), State::PLAYING);
    audio().stopSfx(second);
    EXPECT_EQ(audio().getEffects(), (std::vector<AudioManager::Effect>{{first, effect}}));
    // For effects -1 means every listed one, and stopping them also empties the list.
    audio().stopSfx(-1);
    EXPECT_TRUE(audio().getEffects().empty());
    EXPECT_EQ(AudioEngine::getState(first), State::ERROR);
}

TEST_F(AudioManagerTest, FinishedEffectsLeaveTheListAndTheMusicStaysCurrent) {
    int once = audio().playSfx(effect, false);
    int looping = audio().playSfx(effect, true);
    EXPECT_GE(once, 0);
    // 0.6 s outlasts the 0.5 s effect: the single play ends and is taken off the list, while the
    // looping one stays.
    driver.stepSeconds(0.6);
    EXPECT_EQ(audio().getEffects(), (std::vector<AudioManager::Effect>{{looping, effect}}));

    // The short effect file serves as music here so that an unlooped track ends within the next
    // 0.6 s.
    int bgm = audio().playBgm(effect, false);
    driver.stepSeconds(0.6);
    EXPECT_EQ(audio().getBgmId(), bgm) << "an ended music track is still the current one";
    EXPECT_EQ(audio().getEffects().size(), 1u);
}

// With no music the current id is itself -1. The music calls must then do nothing, rather than
// pass -1 on as if it meant all sounds.
TEST_F(AudioManagerTest, WithoutMusicTheMusicCallsTouchNoEffect) {
    int sfx = audio().playSfx(effect, true);
    audio().pauseBgm(-1, true);
    audio().stopBgm(-1);
    EXPECT_EQ(AudioEngine::getState(sfx), State::PLAYING);
    // An id of -1 matches no listed effect, so the list keeps its one entry.
    audio().finishCallback(-1, "");
    EXPECT_EQ(audio().getEffects().size(), 1u);
}

// Each switch starts on with no key in the store, so setting it to true changes nothing and writes
// nothing. Turning it off writes the key, and a relaunch then has to read back both off and on.
TEST_F(AudioManagerTest, SwitchesArePersistedOnlyWhenTheyChange) {
    struct Switch {
        const char* key;
        std::function<void(AudioManager&, bool)> set;
        std::function<bool(AudioManager&)> get;
    };
    const Switch switches[] = {
        {"KEY_AUDIO", [](AudioManager& a, bool on) { a.setAudio(on); },
         [](AudioManager& a) { return a.getAudio(); }},
        {"KEY_AUDIO_BGM", [](AudioManager& a, bool on) { a.setBgm(on); },
         [](AudioManager& a) { return a.getBgm(); }},
        {"KEY_AUDIO_SFX", [](AudioManager& a, bool on) { a.setSfx(on); },
         [](AudioManager& a) { return a.getSfx(); }},
    };
    KeyValueStore& store = KeyValueStore::getInstance();
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.key);
        s.set(audio(), true);
        EXPECT_FALSE(store.hasKey(s.key)) << "unchanged: nothing written";
        s.set(audio(), false);
        EXPECT_TRUE(store.hasKey(s.key));
        // The default passed is true, so a false answer can only come from the stored value.
        EXPECT_FALSE(store.getBoolForKey(s.key, true));
        EXPECT_FALSE(s.get(relaunch()));
        s.set(audio(), true);
        EXPECT_TRUE(s.get(relaunch()));
    }
}

TEST_F(AudioManagerTest, TurningSoundOffStopsWhatPlays) {
    int bgm = audio().playBgm(music, true);
    int sfx = audio().playSfx(effect, true);
    // Each of the two narrower switches stops its own kind and leaves the other playing.
    audio().setSfx(false);
    EXPECT_EQ(AudioEngine::getState(sfx), State::ERROR);
    EXPECT_EQ(AudioEngine::getState(bgm), State::PLAYING);
    audio().setBgm(false);
    EXPECT_EQ(AudioEngine::getState(bgm), State::ERROR);
    audio().setBgm(true);
    audio().setSfx(true);
    bgm = audio().playBgm(otherMusic, true);
    // The master switch also forgets the music file, whereas the music switch keeps it for its
    // return.
    audio().setAudio(false);
    EXPECT_EQ(AudioEngine::getState(bgm), State::ERROR);
    EXPECT_EQ(audio().getBgmFile(), "");
}

TEST_F(AudioManagerTest, VolumesApplyAtOnceAndPersistOnlyWhenAsked) {
    int bgm = audio().playBgm(music, true);
    int sfx = audio().playSfx(effect, true);
    // With false as the second argument the volume reaches the sounds already playing, but no key
    // is written.
    audio().setBgmVolume(0.25f, false);
    audio().setSfxVolume(0.75f, false);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(bgm), 0.25f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(sfx), 0.75f);
    for (const char* key : {"KEY_AUDIO_VOLUME", "KEY_AUDIO_BGM_VOLUME", "KEY_AUDIO_SFX_VOLUME"})
        EXPECT_FALSE(KeyValueStore::getInstance().hasKey(key)) << key;

    // The overall volume overwrites both others: the 0.25 and 0.75 set above become 1.5, and all
    // three are stored.
    audio().setVolume(1.5f, true);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(bgm), 1.5f) << "unclamped";
    AudioManager& again = relaunch();
    EXPECT_FLOAT_EQ(again.getVolume(), 1.5f);
    EXPECT_FLOAT_EQ(again.getBgmVolume(), 1.5f);
    EXPECT_FLOAT_EQ(again.getSfxVolume(), 1.5f);

    // A stored 0 is a real volume and must not be read as a missing setting after the relaunch.
    again.setBgmVolume(0.0f, true);
    AudioManager& third = relaunch();
    EXPECT_FLOAT_EQ(third.getBgmVolume(), 0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(third.playBgm(music, true)), 0.0f);
}

TEST_F(AudioManagerTest, ASoundThatFailedToStartIsTriedAgain) {
    const std::string late = driver.tempDir() + "/late.mp3";
    int playing = audio().playBgm(music, true);
    // Nothing has been written at this path yet, so the start fails. The old track was stopped
    // beforehand, which leaves no current music at all.
    EXPECT_EQ(audio().playBgm(late, true), -1);
    EXPECT_EQ(AudioEngine::getState(playing), State::ERROR) << "the old music made way first";
    EXPECT_EQ(audio().getBgmFile(), "");
    EXPECT_EQ(audio().getBgmId(), -1);
    EXPECT_EQ(audio().playSfx(late, false), -1);
    EXPECT_TRUE(audio().getEffects().empty());

    // Now the file exists and the same path plays, so the earlier failure was not remembered
    // against it.
    write("late.mp3", 16000);
    int id = audio().playBgm(late, true);
    EXPECT_GE(id, 0);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    EXPECT_GE(audio().playSfx(late, false), 0);
}

}  // namespace
