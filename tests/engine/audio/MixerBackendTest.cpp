/*
 * Runs AudioEngine on the SDL2_mixer backend without needing a sound card. The fixture selects
 * SDL's dummy driver through the environment, and its tests use a generated WAV file and a file
 * that cannot be decoded. The last test stands outside the fixture, because it needs a driver name
 * that cannot be opened and must see when the engine first tries to open it. Unlike the frames of
 * the null backend, the device runs in real time, so the tests avoid exact times while a sound
 * plays.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/testing/Driver.h"

using engine::AudioEngine;
using State = engine::AudioEngine::AudioState;

namespace {

// SDL's dummy driver stands in for a sound card: it consumes samples in real time and plays
// nothing, so the SDL2_mixer backend runs on any machine.
class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio starts, so it has to be set before lazyInit opens
        // the device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioEngine::end();
        AudioEngine::setBackend(AudioEngine::Backend::Mixer);
        AudioEngine::lazyInit();
    }
    void TearDown() override {
        AudioEngine::end();
        AudioEngine::setBackend(AudioEngine::Backend::Automatic);
        unsetenv("SDL_AUDIODRIVER");
    }

    engine::testing::Driver driver;
};

TEST_F(MixerAudio, ADecodedSoundPlaysPausesAndStops) {
    std::string wav = audio_test::writeWav(driver.tempDir(), "tone.wav", 22050, 22050 * 3);
    int id = AudioEngine::play2d(wav, true, 0.25f);
    ASSERT_GE(id, 0);
    // The file has a 44-byte header and 132300 bytes of samples. Timed by size at 16000 bytes a
    // second it would last about 8.3 s, so 3 s can come only from the decoded sound.
    EXPECT_NEAR(AudioEngine::getDuration(id), 3.0f, 1e-3) << "the mixer's length, not the file's size";
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);

    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);
    // Done while paused, so the time stands still and can be compared with 2.0 directly.
    EXPECT_TRUE(AudioEngine::setCurrentTime(id, 2.0f));
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), 2.0f);
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, 4.0f));
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    // A lower bound is enough, as the device may already have played on since the resume.
    EXPECT_GE(AudioEngine::getCurrentTime(id), 2.0f);

    int other = AudioEngine::play2d(wav);
    EXPECT_GE(other, 0);
    EXPECT_NE(other, id);
    AudioEngine::stop(id);
    EXPECT_EQ(AudioEngine::getState(id), State::ERROR);
    EXPECT_EQ(AudioEngine::getState(other), State::PLAYING);
}

TEST_F(MixerAudio, AnUndecodableFileGivesMinusOneAndOneLogLine) {
    std::string junk = audio_test::writeSound(driver.tempDir(), "junk.mp3", 100);
    std::vector<std::string> lines;
    auto previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(AudioEngine::play2d(junk), AudioEngine::INVALID_AUDIO_ID);
    // The second try fails as well but adds no line.
    EXPECT_EQ(AudioEngine::play2d(junk), AudioEngine::INVALID_AUDIO_ID);
    engine::setLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot decode"), std::string::npos) << lines[0];
}

// Opening a device that is not there, and closing SDL's audio again, costs a start-up a tenth of a
// second; a file that is missing anyway needs no device.
TEST(MixerDevice, OpensOnlyForAFileThatExists) {
    engine::testing::Driver driver;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioEngine::end();
    AudioEngine::setBackend(AudioEngine::Backend::Mixer);
    std::vector<std::string> lines;
    auto previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(AudioEngine::play2d("sounds/SFX/missing.mp3"), AudioEngine::INVALID_AUDIO_ID);
    // Starts as true, so the check below fails if the callback is not called.
    bool preloaded = true;
    AudioEngine::preload("sounds/SFX/missing.mp3", [&](bool ready) { preloaded = ready; });
    EXPECT_FALSE(preloaded);
    // A single line means that the second request for the missing file logged nothing, and that no
    // failed attempt to open the device was reported.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sounds/SFX/missing.mp3"), std::string::npos) << lines[0];

    std::string wav = audio_test::writeWav(driver.tempDir(), "tone.wav", 22050, 22050);
    // This file exists, so the device is tried now. The failure costs one log line, yet the sound
    // still gets a valid id.
    EXPECT_GE(AudioEngine::play2d(wav), 0) << "without a device the sound runs silently";
    engine::setLogSink(previous);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("audio: no sound"), std::string::npos) << lines[1];
    // There is no fixture to do this, so the engine and the environment are put back by hand for
    // the tests that follow.
    AudioEngine::end();
    AudioEngine::setBackend(AudioEngine::Backend::Automatic);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
