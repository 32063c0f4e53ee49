/*
 * Checks AudioEngine's bookkeeping on the null backend, where a sound's length comes from its file
 * size and its clock moves with the driver's frames. The engine is used through static calls, so
 * the fixture ends it and selects the backend around each test. The tests play sounds by path,
 * keep the returned ids, step the driver and then look at state, time and the finish callbacks
 * gathered in one list.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/testing/Driver.h"

using engine::AudioEngine;
using State = engine::AudioEngine::AudioState;

namespace {

class NullAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // End comes before the change of backend, so that sounds and settings from an earlier test
        // do not carry over.
        AudioEngine::end();
        AudioEngine::setBackend(AudioEngine::Backend::Null);
        // At 16000 bytes a second, 16000 bytes last 1 s and 8000 bytes last 0.5 s.
        oneSecond = audio_test::writeSound(driver.tempDir(), "one.mp3", 16000);
        halfSecond = audio_test::writeSound(driver.tempDir(), "half.mp3", 8000);
    }
    void TearDown() override {
        AudioEngine::end();
        AudioEngine::setBackend(AudioEngine::Backend::Automatic);
    }

    engine::testing::Driver driver;
    std::string oneSecond;
    std::string halfSecond;
    std::vector<std::pair<int, std::string>> finished;

    // Adds an entry to finished when the sound ends by itself. The callback holds a pointer to the
    // fixture, so it must not run after the test is over.
    void watch(int id) {
        AudioEngine::setFinishCallback(
            id, [this](int audioID, const std::string& file) { finished.emplace_back(audioID, file); });
    }
};

TEST_F(NullAudio, AMissingFileGivesMinusOneAndOneLogLine) {
    std::vector<std::string> lines;
    auto previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(AudioEngine::play2d("sounds/SFX/missing.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d("sounds/SFX/missing.mp3", true), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d(""), AudioEngine::INVALID_AUDIO_ID);
    // The sink refers to the local list, so it is put back before an ASSERT can leave the
    // function.
    engine::setLogSink(previous);
    // Three failed calls give a single line: the repeated path is not reported again, and the
    // empty path is not reported at all.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sounds/SFX/missing.mp3"), std::string::npos) << lines[0];
}

TEST_F(NullAudio, ASoundKeepsTimeWithTheFramesAndFinishesOnce) {
    int id = AudioEngine::play2d(oneSecond, false, 0.5f);
    ASSERT_GE(id, 0);
    watch(id);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    EXPECT_FLOAT_EQ(AudioEngine::getDuration(id), 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);

    driver.step(30);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.5f, 1e-4);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);
    driver.step(60);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.5f, 1e-4) << "a paused sound keeps its place";
    AudioEngine::resume(id);
    // 30 frames before the pause and 29 after make 59, one short of the full second. The next two
    // pass the end with a frame to spare for rounding.
    driver.step(29);
    EXPECT_TRUE(finished.empty());
    driver.step(2);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], std::make_pair(id, oneSecond));
    // A finished sound's id is no longer known, and an unknown id reports ERROR and TIME_UNKNOWN.
    EXPECT_EQ(AudioEngine::getState(id), State::ERROR);
    EXPECT_EQ(AudioEngine::getCurrentTime(id), AudioEngine::TIME_UNKNOWN);
    driver.step(60);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(NullAudio, ALoopingSoundWrapsAndNeverFinishes) {
    int id = AudioEngine::play2d(halfSecond, true);
    watch(id);
    driver.step(45);
    // 45 frames are 0.75 s, and 0.75 - 0.5 = 0.25 s into the second round.
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.25f, 1e-3);
    driver.stepSeconds(10);
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
}

TEST_F(NullAudio, StoppedSoundsAreForgottenWithoutTheirFinishCallback) {
    int first = AudioEngine::play2d(halfSecond);
    int second = AudioEngine::play2d(halfSecond);
    int third = AudioEngine::play2d(oneSecond);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    for (int id : {first, second, third})
        watch(id);
    AudioEngine::stop(first);
    EXPECT_EQ(AudioEngine::getState(first), State::ERROR);
    EXPECT_EQ(AudioEngine::getState(second), State::PLAYING);
    AudioEngine::stopAll();
    driver.stepSeconds(2);
    EXPECT_TRUE(finished.empty());
    for (int id : {first, second, third}) {
        EXPECT_EQ(AudioEngine::getState(id), State::ERROR);
        // Nothing is checked after these two calls; they just have to return for an id whose sound
        // is gone.
        AudioEngine::resume(id);
        AudioEngine::setVolume(id, 1);
    }
}

TEST_F(NullAudio, PauseAllAndResumeAllTouchOnlyWhatTheyCan) {
    int playing = AudioEngine::play2d(oneSecond, true);
    int paused = AudioEngine::play2d(oneSecond, true);
    AudioEngine::pause(paused);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(playing), State::PAUSED);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(playing), State::PLAYING);
    // The engine does not remember who paused a sound, so resumeAll also starts the one that was
    // paused by itself.
    EXPECT_EQ(AudioEngine::getState(paused), State::PLAYING);
}

TEST_F(NullAudio, CurrentTimeCanBeSetWithinTheSound) {
    int id = AudioEngine::play2d(oneSecond);
    const std::pair<float, bool> cases[] = {
        {0.25f, true}, {0.0f, true}, {1.0f, true}, {-0.1f, false}, {1.5f, false}};
    for (const auto& [seconds, accepted] : cases) {
        // Back to a known place before each case, so a refused time can be seen to leave 0.5
        // untouched. Both ends of the sound, 0 and 1.0, are accepted.
        ASSERT_TRUE(AudioEngine::setCurrentTime(id, 0.5f));
        EXPECT_EQ(AudioEngine::setCurrentTime(id, seconds), accepted) << seconds;
        EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), accepted ? seconds : 0.5f) << seconds;
    }
    EXPECT_FALSE(AudioEngine::setCurrentTime(id + 100, 0));

    AudioEngine::setCurrentTime(id, 0.9f);
    watch(id);
    // 0.1 s is left, which is 6 frames; the seventh allows for rounding.
    driver.step(7);
    EXPECT_EQ(finished.size(), 1u) << "the rest of the sound plays from the new place";
}

TEST_F(NullAudio, PreloadTellsWhetherTheFileCanPlayAndUncacheStopsItsSounds) {
    std::vector<bool> ready;
    AudioEngine::preload(oneSecond, [&](bool ok) { ready.push_back(ok); });
    AudioEngine::preload("missing.mp3", [&](bool ok) { ready.push_back(ok); });
    // No frame is stepped in between, so preload has to call back before it returns.
    EXPECT_EQ(ready, (std::vector<bool>{true, false}));

    int one = AudioEngine::play2d(oneSecond, true);
    int half = AudioEngine::play2d(halfSecond, true);
    AudioEngine::uncache(oneSecond);
    EXPECT_EQ(AudioEngine::getState(one), State::ERROR);
    EXPECT_EQ(AudioEngine::getState(half), State::PLAYING);
    AudioEngine::uncacheAll();
    EXPECT_EQ(AudioEngine::getState(half), State::ERROR);
}

TEST_F(NullAudio, AFinishCallbackMayStartTheNextSound) {
    int first = AudioEngine::play2d(halfSecond);
    int next = AudioEngine::INVALID_AUDIO_ID;
    // Starting a sound here adds to the engine's sounds while it is still dealing with one that
    // has ended.
    AudioEngine::setFinishCallback(first,
                                   [&](int, const std::string&) { next = AudioEngine::play2d(oneSecond); });
    // The first sound ends at 0.5 s, and the next one lasts a full second, so it is still playing
    // when the steps stop.
    driver.stepSeconds(0.6);
    ASSERT_GE(next, 0);
    EXPECT_EQ(AudioEngine::getState(next), State::PLAYING);
    EXPECT_NE(next, first);
}

}  // namespace
