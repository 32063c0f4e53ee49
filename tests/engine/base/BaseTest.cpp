/*
 * Checks the engine's base helpers one by one: reference counting, geometry, text and Base64
 * conversion, the clock, random numbers, the main-thread queue, the log and guarded callbacks. The
 * clock and the log sink are shared by the whole process, so the tests that replace them put the
 * system time or the previous sink back at their end. The decoding tests start from a filled
 * output, to show that a failure empties it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/base/Base64.h"
#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "engine/base/Lifeline.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/StringUtils.h"

using namespace engine;

namespace {

// Counts its own destruction in the test's variable, so a death shows without touching the freed
// object.
class Counted : public Ref {
public:
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }

private:
    int* deaths_;
};

TEST(Ref, AutoreleaseKeepsObjectUntilDrainAndRetainOutlivesIt) {
    int deaths = 0;
    auto* kept = new Counted(&deaths);
    kept->autorelease();
    kept->retain();
    auto* dropped = new Counted(&deaths);
    dropped->autorelease();
    EXPECT_EQ(deaths, 0);
    // The drain gives back one reference of each: kept goes from 2 to 1 and lives, dropped from 1
    // to 0 and dies.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    {
        // The holder takes a second reference, so the release leaves 1 and the object dies only
        // when the holder leaves its scope.
        RefPtr<Counted> holder(kept);
        kept->release();
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 2);
}

TEST(Geometry, TransformsConcatenateInOrderAndInvert) {
    AffineTransform scale{2, 0, 0, 2, 0, 0};
    AffineTransform move = AffineTransform::translation(10, 5);
    // (1, 1) becomes (2, 2), then (12, 7); the other order would give (22, 12).
    AffineTransform both = scale.concat(move);  // scale first, then move
    EXPECT_EQ(both.apply(Vec2{1, 1}), (Vec2{12, 7}));
    Vec2 back = both.inverted().apply(Vec2{12, 7});
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 1);
    // The turn maps (x, y) to (-y, x), so the box spans x from -2 to 0 and y from 0 to 4.
    Rect box = AffineTransform{0, 1, -1, 0, 0, 0}.apply(Rect{0, 0, 4, 2});  // quarter turn
    EXPECT_EQ(box, (Rect{-2, 0, 2, 4}));
    EXPECT_TRUE((Rect{0, 0, 10, 10}).containsPoint({10, 10}));
    EXPECT_FALSE((Rect{0, 0, 10, 10}).containsPoint({10.01f, 5}));
}

TEST(StringUtils, FormatsAnyLength) {
    EXPECT_EQ(formatString("%s_[%d]", "KEY", 3), "KEY_[3]");
    std::string longText(1000, 'x');
    EXPECT_EQ(formatString("%s!", longText.c_str()).size(), 1001u);
    EXPECT_EQ(formatString("%lld", 9223372036854775807LL), "9223372036854775807");
}

TEST(StringUtils, Utf8RoundTripAndFailures) {
    std::u32string wide;
    ASSERT_TRUE(utf8ToUtf32("aé日𝄞", wide));
    EXPECT_EQ(wide, (std::u32string{U'a', U'é', U'日', U'𝄞'}));
    std::string narrow;
    ASSERT_TRUE(utf32ToUtf8(wide, narrow));
    EXPECT_EQ(narrow, "aé日𝄞");

    struct Case {
        const char* name;
        std::string bytes;
    };
    // C0 AF spells the slash in two bytes where one is due, ED A0 80 is U+D800, and F4 90 80 80 is
    // U+110000, one past the last code point.
    const Case bad[] = {
        {"lone continuation", "\x80"},         {"truncated", "\xE6\x97"},
        {"overlong slash", "\xC0\xAF"},        {"surrogate", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"}, {"invalid lead", "\xFF"},
    };
    for (const Case& c : bad) {
        wide = U"stale";
        EXPECT_FALSE(utf8ToUtf32(c.bytes, wide)) << c.name;
        EXPECT_TRUE(wide.empty()) << c.name;
    }
    EXPECT_FALSE(utf32ToUtf8(std::u32string(1, char32_t(0x110000)), narrow));
    EXPECT_FALSE(utf32ToUtf8(std::u32string(1, char32_t(0xD800)), narrow));
}

TEST(Base64, EncodesWithPaddingAndRejectsInvalidInput) {
    struct Case {
        std::string plain, encoded;
    };
    const Case cases[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
                          {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"}};
    for (const Case& c : cases) {
        EXPECT_EQ(base64Encode(c.plain), c.encoded);
        std::vector<uint8_t> out;
        ASSERT_TRUE(base64Decode(c.encoded, out)) << c.encoded;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.plain);
    }
    // Zh== and Zm9= have the right shape but leave bits set that belong to no byte: h is 33,
    // binary 100001, and its last four bits must be 0, as in Zg==.
    for (const char* bad :
         {"Zg=", "Zg=a", "Z===", "Zm9v\n", "Zm-v", "=Zm9", "Zg==Zg==", "QJD=", "Zh==", "Zm9=", "Zm9vYh=="}) {
        std::vector<uint8_t> out{1, 2};
        EXPECT_FALSE(base64Decode(bad, out)) << bad;
        EXPECT_TRUE(out.empty()) << bad;
    }
}

TEST(Clock, SetClockAndZoneDriveLocalTime) {
    Clock::set(1709370300);  // 2024-03-02 09:05 UTC
    Clock::setUtcOffset(9 * 3600);
    EXPECT_EQ(Clock::now(), 1709370300);
    std::tm local = Clock::localTime(Clock::now());
    EXPECT_EQ(local.tm_year + 1900, 2024);
    EXPECT_EQ(local.tm_mon + 1, 3);
    EXPECT_EQ(local.tm_mday, 2);
    EXPECT_EQ(local.tm_hour, 18);
    EXPECT_EQ(local.tm_min, 5);
    // Half seconds must add up: dropping the fraction at each step would leave the clock at
    // 1709370300.
    Clock::advance(0.5);
    Clock::advance(0.5);
    EXPECT_EQ(Clock::now(), 1709370301);
    Clock::useSystemZone();
    Clock::useSystemTime();
    EXPECT_GT(Clock::now(), 1709370301);
}

TEST(Random, MatchesTheCLibrarySequenceAndScriptsComeFirst) {
    for (unsigned seed : {0u, 1u, 42u, 1709370300u}) {
        std::srand(seed);
        Random::seed(seed);
        // The generator needs a state of its own: drawing from rand() itself would use up numbers
        // that the other side of the comparison expects.
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(Random::next(), std::rand()) << "seed " << seed;
    }
    Random::seed(7);
    int first = Random::next();
    Random::seed(7);
    Random::script({5, Random::MAX});
    EXPECT_EQ(Random::next(), 5);
    EXPECT_EQ(Random::next(), Random::MAX);
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    // The two scripted values used up no number of the seeded sequence.
    EXPECT_EQ(Random::next(), first);
}

TEST(MainThreadQueue, RunsPostedTasksInOrderOnTheCallingThread) {
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            MainThreadQueue::post([&seen, i] { seen.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(seen.empty());
    // The inner task is posted while the queue runs, so it waits for the next runPending.
    MainThreadQueue::post([&] { MainThreadQueue::post([&] { seen.push_back(99); }); });
    MainThreadQueue::runPending();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    MainThreadQueue::runPending();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 99}));
}

TEST(Log, SinkReceivesFormattedLines) {
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    log("missing file %s (%d)", "a.png", 2);
    setLogSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"missing file a.png (2)"}));
}

}  // namespace

namespace {

TEST(Lifeline, AGuardedCallbackRunsOnlyWhileItsOwnerLivesThenLogsAndAnswersNothing) {
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    int calls = 0;
    auto owner = std::make_unique<Lifeline>("the test's owner");
    auto callback = owner->guard([&calls](int step) { calls += step; });
    auto twice = owner->guard([](int value) { return value * 2; });
    callback(2);
    EXPECT_EQ(twice(4), 8);
    // The copy is a lifeline of its own: though it outlives the owner, callbacks guarded by the
    // owner stop, while those it guards itself still run.
    Lifeline copy = *owner;
    owner.reset();
    callback(5);
    EXPECT_EQ(twice(4), 0) << "the value-initialised result";
    EXPECT_EQ(calls, 2);
    copy.guard([&calls](int step) { calls += step; })(1);
    EXPECT_EQ(calls, 3);
    setLogSink(previous);
    // One line each for callback(5) and the second twice(4), both called after the owner's end.
    EXPECT_EQ(lines,
              std::vector<std::string>(
                  2, "lifeline: a call-back into the test's owner came after it was gone and did nothing"));
}

}  // namespace
