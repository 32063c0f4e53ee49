/*
 * Drives CommonFunction against a Java double that writes down the calls it receives and gives
 * back prepared answers. A test sets the answer first, makes the C++ call, then compares both the
 * result and the record from takeCalls. A record is the method's name followed by its arguments,
 * joined by "|", with a line break between calls. Reading the record also empties it, so a test
 * that reads after each call sees just that call. Together the tests cover arguments, results,
 * text encoding, calls that stay in C++ and Java exceptions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/platform/CommonFunction.h"
#include "tests/java/JvmSupport.h"

using bridge_test::answer;
using bridge_test::takeCalls;

namespace {

class BridgeJava : public bridge_test::JvmTest {
protected:
    // Set when the test object is constructed, which GoogleTest does before it runs SetUp.
    CommonFunction& bridge = *CommonFunction::getInstance();
};

// One row: the exact record the double must hold after the call, and the call itself.
struct VoidCase {
    const char* record;
    std::function<void(CommonFunction&)> call;
};

// Floats with exact binary values, so Java's text of them is predictable.
#define EIGHT_FLOATS 0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f
// Must list the same values in the same order as EIGHT_FLOATS. The compiler joins neighbouring
// string literals, so "createAdmobDFPBanner|dfp|" EIGHT_TEXTS becomes one record that ends in
// "|6.5|7.5". The eight values differ, so two swapped coordinates change the text.
#define EIGHT_TEXTS "0.5|1.5|2.5|3.5|4.5|5.5|6.5|7.5"

TEST_F(BridgeJava, EveryCallWithoutAResultReachesItsJavaMethodWithItsArgumentsInOrder) {
    // A row fails when the method name, the number of arguments, their order or a value is wrong.
    // Arguments of the same type differ within a row for that reason, and hideAdmobBanner's -4
    // shows that a negative tag keeps its sign.
    const std::vector<VoidCase> cases = {
        {"initLoadingIndicator", [](CommonFunction& b) { b.initLoadingIndicator(); }},
        {"showLoadingIndicator|読み込み中…",
         [](CommonFunction& b) { b.showLoadingIndicator("読み込み中…"); }},
        {"hideLoadingIndicator", [](CommonFunction& b) { b.hideLoadingIndicator(); }},
        {"unregisterNotifications", [](CommonFunction& b) { b.unregisterNotifications(); }},
        {"scheduleNotification|Come back 🎉|notificationStr[3]|0|3600|false|7",
         [](CommonFunction& b) {
             // The emoji lies outside the Basic Multilingual Plane. JNI's modified UTF-8 writes
             // such a character as two surrogates of three bytes each, while standard UTF-8 uses
             // four bytes, so handing the bytes over unconverted would not give the same text. The
             // two numbers 0 and 3600 also fix the order of the arguments next to each other.
             b.scheduleNotification("Come back 🎉", "notificationStr[3]", 0, 3600, false, 7);
         }},
        {"cancelNotification|notificationStr[1]",
         [](CommonFunction& b) { b.cancelNotification("notificationStr[1]"); }},
        {"cancelAllNotifications", [](CommonFunction& b) { b.cancelAllNotifications(); }},
        {"initGameShare", [](CommonFunction& b) { b.initGameShare(); }},
        {"setGameShareInfo|Title|12 lost|https://example.com/app|IMAGE_SHARE",
         [](CommonFunction& b) {
             // Four strings in a row have the same type, so the compiler would accept them in any
             // order; their distinct texts make a swap visible.
             b.setGameShareInfo("Title", "12 lost", "https://example.com/app", "IMAGE_SHARE");
         }},
        {"showGameShare", [](CommonFunction& b) { b.showGameShare(); }},
        {"showGameShareMail|body", [](CommonFunction& b) { b.showGameShareMail("body"); }},
        {"showGameShareTwitter", [](CommonFunction& b) { b.showGameShareTwitter(); }},
        {"showGameShareFacebook", [](CommonFunction& b) { b.showGameShareFacebook(); }},
        {"showGameShareLine", [](CommonFunction& b) { b.showGameShareLine(); }},
        {"showGameShareInstagram", [](CommonFunction& b) { b.showGameShareInstagram(); }},
        {"showGameShareWeibo", [](CommonFunction& b) { b.showGameShareWeibo(); }},
        {"pauseAdsLoading", [](CommonFunction& b) { b.pauseAdsLoading(); }},
        {"resumeAdsLoading", [](CommonFunction& b) { b.resumeAdsLoading(); }},
        {"initAmazon|amazon-key|true", [](CommonFunction& b) { b.initAmazon("amazon-key", true); }},
        {"showAmazon", [](CommonFunction& b) { b.showAmazon(); }},
        {"hideAmazon", [](CommonFunction& b) { b.hideAmazon(); }},
        {"showAmazonDialog", [](CommonFunction& b) { b.showAmazonDialog(); }},
        {"showDialogAds|title|message|Cancel|OK|link",
         [](CommonFunction& b) { b.showDialogAds("title", "message", "Cancel", "OK", "link"); }},
        {"initAdmob|app-id", [](CommonFunction& b) { b.initAdmob("app-id"); }},
        {"createAdmobBanner|3|banner-unit|" EIGHT_TEXTS "|true",
         [](CommonFunction& b) { b.createAdmobBanner(3, "banner-unit", EIGHT_FLOATS, true); }},
        {"showAdmobBanner|3", [](CommonFunction& b) { b.showAdmobBanner(3); }},
        {"hideAdmobBanner|-4", [](CommonFunction& b) { b.hideAdmobBanner(-4); }},
        {"createAdmobInterstitial|inter-unit|false",
         [](CommonFunction& b) { b.createAdmobInterstitial("inter-unit", false); }},
        {"showAdmobInterstitial|inter-unit|true",
         [](CommonFunction& b) { b.showAdmobInterstitial("inter-unit", true); }},
        {"createAdmobVideo|video-unit", [](CommonFunction& b) { b.createAdmobVideo("video-unit"); }},
        {"showAdmobVideo", [](CommonFunction& b) { b.showAdmobVideo(); }},
        {"initAdGeneration", [](CommonFunction& b) { b.initAdGeneration(); }},
        {"createAdGenerationBanner|5|adg-unit|-0.5|-1.5|-2.5|-3.5|-4.5|-5.5|-6.5|-7.5|false",
         [](CommonFunction& b) {
             // Negative values here, where the other rows use positive ones, so that a lost sign
             // would show. The flag after the eight floats checks that the last argument still
             // arrives in its place.
             b.createAdGenerationBanner(5, "adg-unit", -0.5f, -1.5f, -2.5f, -3.5f, -4.5f, -5.5f, -6.5f, -7.5f,
                                        false);
         }},
        {"showAdGenerationBanner|5", [](CommonFunction& b) { b.showAdGenerationBanner(5); }},
        {"hideAdGenerationBanner|6", [](CommonFunction& b) { b.hideAdGenerationBanner(6); }},
        {"initYomob|yomob-key", [](CommonFunction& b) { b.initYomob("yomob-key"); }},
        {"createYomobVideo|yomob-video", [](CommonFunction& b) { b.createYomobVideo("yomob-video"); }},
        {"showYomobVideo", [](CommonFunction& b) { b.showYomobVideo(); }},
        {"showYomobTestView", [](CommonFunction& b) { b.showYomobTestView(); }},
        {"initAID|com.example.other", [](CommonFunction& b) { b.initAID("com.example.other"); }},
        {"startAIDLoading", [](CommonFunction& b) { b.startAIDLoading(); }},
        {"stopAIDLoading", [](CommonFunction& b) { b.stopAIDLoading(); }},
        {"showAIDDialog", [](CommonFunction& b) { b.showAIDDialog(); }},
        {"initNend", [](CommonFunction& b) { b.initNend(); }},
        {"createNendInterstitial|key|spot",
         [](CommonFunction& b) { b.createNendInterstitial("key", "spot"); }},
        {"showNendInterstitial", [](CommonFunction& b) { b.showNendInterstitial(); }},
        {"createNendInterstitialVideo|a|b|c|d|true",
         [](CommonFunction& b) { b.createNendInterstitialVideo("a", "b", "c", "d", true); }},
        {"showNendInterstitialVideo|vid|false",
         [](CommonFunction& b) { b.showNendInterstitialVideo("vid", false); }},
        {"createNendFullBoard|api|spot|true",
         [](CommonFunction& b) { b.createNendFullBoard("api", "spot", true); }},
        {"showNendFullBoard|spot|true", [](CommonFunction& b) { b.showNendFullBoard("spot", true); }},
        {"initImobile|publisher|media", [](CommonFunction& b) { b.initImobile("publisher", "media"); }},
        {"createImobile|spot|false", [](CommonFunction& b) { b.createImobile("spot", false); }},
        {"showImobile|spot|true", [](CommonFunction& b) { b.showImobile("spot", true); }},
        {"initAdfurikun", [](CommonFunction& b) { b.initAdfurikun(); }},
        {"createAdfurikunInterstitial|furi|true",
         [](CommonFunction& b) { b.createAdfurikunInterstitial("furi", true); }},
        {"showAdfurikunInterstitial|furi|false",
         [](CommonFunction& b) { b.showAdfurikunInterstitial("furi", false); }},
        {"createAdfurikunVideo|furi-video", [](CommonFunction& b) { b.createAdfurikunVideo("furi-video"); }},
        {"showAdfurikunVideo", [](CommonFunction& b) { b.showAdfurikunVideo(); }},
        {"createAdfurikunNativeVideo|native|" EIGHT_TEXTS,
         [](CommonFunction& b) { b.createAdfurikunNativeVideo("native", EIGHT_FLOATS); }},
        {"showAdfurikunNativeVideo", [](CommonFunction& b) { b.showAdfurikunNativeVideo(); }},
        {"hideAdfurikunNativeVideo", [](CommonFunction& b) { b.hideAdfurikunNativeVideo(); }},
        {"initAdstirBanner|stir", [](CommonFunction& b) { b.initAdstirBanner("stir"); }},
        {"createAdstirBanner|9|" EIGHT_TEXTS "|bottom",
         [](CommonFunction& b) { b.createAdstirBanner(9, EIGHT_FLOATS, "bottom"); }},
        {"showAdstirBanner|9", [](CommonFunction& b) { b.showAdstirBanner(9); }},
        {"hideAdstirBanner|10", [](CommonFunction& b) { b.hideAdstirBanner(10); }},
        {"initAdmobDFPBanner", [](CommonFunction& b) { b.initAdmobDFPBanner(); }},
        {"createAdmobDFPBanner|dfp|" EIGHT_TEXTS,
         [](CommonFunction& b) { b.createAdmobDFPBanner("dfp", EIGHT_FLOATS); }},
        {"showAdmobDFPBanner|dfp", [](CommonFunction& b) { b.showAdmobDFPBanner("dfp"); }},
        {"hideAdmobDFPBanner|dfp", [](CommonFunction& b) { b.hideAdmobDFPBanner("dfp"); }},
        {"hideAllAdmobDFPBanner", [](CommonFunction& b) { b.hideAllAdmobDFPBanner(); }},
        {"setAdmobDFPBannerPos|dfp|" EIGHT_TEXTS,
         [](CommonFunction& b) { b.setAdmobDFPBannerPos("dfp", EIGHT_FLOATS); }},
    };
    for (const VoidCase& c : cases) {
        // Names the row in the failure message, since all rows share the same EXPECT line.
        SCOPED_TRACE(c.record);
        c.call(bridge);
        // Taking the record empties it for the next row. A call forwarded twice would leave a
        // second line in the text and fail here.
        EXPECT_EQ(takeCalls(), c.record);
    }
}

// The method's bare name is needed to prepare an answer, the record to check the call. They differ
// when there are arguments: "isAppInstalled" against "isAppInstalled|com.example.x".
struct FlagCase {
    const char* method;
    const char* record;
    std::function<bool(CommonFunction&)> call;
};

TEST_F(BridgeJava, TestsGiveWhatJavaAnswersEvenWhereTheirDefaultIsTrue) {
    // The record for isImobileReady ends in "|" because an empty argument still counts as an
    // argument; without the bar it would look like a call with none.
    const std::vector<FlagCase> cases = {
        {"isAppInstalled", "isAppInstalled|com.example.x",
         [](CommonFunction& b) { return b.isAppInstalled("com.example.x"); }},
        {"isTablet", "isTablet", [](CommonFunction& b) { return b.isTablet(); }},
        {"isGoogleApiAvailable", "isGoogleApiAvailable",
         [](CommonFunction& b) { return b.isGoogleApiAvailable(); }},
        {"isChinaRelease", "isChinaRelease", [](CommonFunction& b) { return b.isChinaRelease(); }},
        {"checkNotificationsPermission", "checkNotificationsPermission",
         [](CommonFunction& b) { return b.checkNotificationsPermission(); }},
        {"registerNotifications", "registerNotifications",
         [](CommonFunction& b) { return b.registerNotifications(); }},
        {"isNotificationScheduled", "isNotificationScheduled|notificationStr[0]",
         [](CommonFunction& b) { return b.isNotificationScheduled("notificationStr[0]"); }},
        {"isAdmobInterstitialReady", "isAdmobInterstitialReady|inter-unit",
         [](CommonFunction& b) { return b.isAdmobInterstitialReady("inter-unit"); }},
        {"isAdmobVideoReady", "isAdmobVideoReady", [](CommonFunction& b) { return b.isAdmobVideoReady(); }},
        {"isYomobVideoReady", "isYomobVideoReady", [](CommonFunction& b) { return b.isYomobVideoReady(); }},
        {"isNendInterstitialVideoReady", "isNendInterstitialVideoReady|vid",
         [](CommonFunction& b) { return b.isNendInterstitialVideoReady("vid"); }},
        {"isNendFullBoardReady", "isNendFullBoardReady|spot",
         [](CommonFunction& b) { return b.isNendFullBoardReady("spot"); }},
        {"isImobileReady", "isImobileReady|", [](CommonFunction& b) { return b.isImobileReady(""); }},
        {"isAdfurikunInterstitialReady", "isAdfurikunInterstitialReady|furi",
         [](CommonFunction& b) { return b.isAdfurikunInterstitialReady("furi"); }},
        {"isAdfurikunVideoReady", "isAdfurikunVideoReady",
         [](CommonFunction& b) { return b.isAdfurikunVideoReady(); }},
    };
    for (const FlagCase& c : cases) {
        // Both answers are needed, because one of them equals the default.
        // checkNotificationsPermission gives true without Java, so its false answer is what proves
        // that the result came from Java; for isTablet it is the true one.
        for (bool value : {true, false}) {
            SCOPED_TRACE(std::string(c.method) + (value ? " true" : " false"));
            // Answers are handed over as text whatever the Java method returns, and must be in
            // place before the call that reads them.
            answer(c.method, value ? "true" : "false");
            EXPECT_EQ(c.call(bridge), value);
            // Checked in both rounds, so a result that was remembered from the first round instead
            // of asked for again would leave the record empty and fail.
            EXPECT_EQ(takeCalls(), c.record);
        }
    }
}

TEST_F(BridgeJava, TextsComeBackAsTheSameUtf8AndANullStringAsEmpty) {
    // The calls that return a string from Java. getIDFA also returns a string but is left out,
    // because it does not go to Java; a later test covers it.
    const std::vector<std::pair<const char*, std::function<std::string(CommonFunction&)>>> calls = {
        {"getPackageName", [](CommonFunction& b) { return b.getPackageName(); }},
        {"getPackageVersion", [](CommonFunction& b) { return b.getPackageVersion(); }},
        {"getOSVersion", [](CommonFunction& b) { return b.getOSVersion(); }},
        {"getModelName", [](CommonFunction& b) { return b.getModelName(); }},
        {"getScheduledNotifications", [](CommonFunction& b) { return b.getScheduledNotifications(); }},
    };
    for (const auto& [method, call] : calls) {
        // The middle text mixes characters of different UTF-8 lengths: three bytes for the kana,
        // four for the emoji and two for the accented letter. The emoji is a surrogate pair in
        // Java, so it checks the conversion back to standard UTF-8. The last text is an empty
        // string, which is not the same answer as null.
        for (const char* text : {"com.zentravio.sample", "ゲーム 😀 é", ""}) {
            SCOPED_TRACE(std::string(method) + ": " + text);
            answer(method, text);
            EXPECT_EQ(call(bridge), text);
            EXPECT_EQ(takeCalls(), method);
        }
        // Drops the prepared answer, after which the double gives null for this method. The C++
        // side must turn that into an empty string, and the record shows that Java was still
        // asked.
        bridge_test::resetDouble();
        EXPECT_EQ(call(bridge), "") << method << " answering null";
        EXPECT_EQ(takeCalls(), method);
    }
}

TEST_F(BridgeJava, CurrentTimeKeepsAll64Bits) {
    // The first value needs more than 32 bits, the second checks the sign, and the third is the
    // largest int64_t. A detour through a double would round that last one, as a double holds 53
    // significant bits.
    const std::pair<const char*, int64_t> cases[] = {
        {"1700000000123", 1700000000123},
        {"-5", -5},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
    };
    for (const auto& [text, expected] : cases) {
        answer("getCurrentTime", text);
        EXPECT_EQ(bridge.getCurrentTime(), expected) << text;
    }
    // Read once after the loop, so the three calls appear together, one per line.
    EXPECT_EQ(takeCalls(), "getCurrentTime\ngetCurrentTime\ngetCurrentTime");
}

TEST_F(BridgeJava, RegionIsZeroOnlyForJPAndOneOnlyForCN) {
    // The match is exact: lower case, a longer code and a trailing space all give 2, the same
    // value as for an empty or unlisted region. That 2 is also what the call gives when Java
    // cannot be reached.
    const std::pair<const char*, int> cases[] = {
        {"JP", 0}, {"CN", 1}, {"jp", 2}, {"cn", 2}, {"JPN", 2}, {"JP ", 2}, {"", 2}, {"US", 2},
    };
    for (const auto& [region, expected] : cases) {
        answer("getRegion", region);
        // The quotes in the message make "JP " and the empty region readable in a failure.
        EXPECT_EQ(bridge.getRegion(), expected) << '"' << region << '"';
        EXPECT_EQ(takeCalls(), "getRegion");
    }
}

TEST_F(BridgeJava, CallsWithoutAJavaMethodNeverReachJava) {
    // With an answer prepared, a getIDFA that did go to Java would return "an id" instead of the
    // empty string.
    answer("getIDFA", "an id");
    EXPECT_EQ(bridge.getIDFA(), "");
    bridge.grantNotificationsPermission();
    bridge.createAdmobNative();
    bridge.setAdsAdmobNativeCallback(nullptr);
    bridge.initAdstirInterstitial("stir", {1, 2});
    bridge.createAdstirInterstitial(1);
    bridge.showAdstirInterstitial(1);
    // One look at the end covers all the calls above, since a single forwarded call would leave a
    // line in the record.
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(BridgeJava, AJavaExceptionIsClearedAndLoggedAndTheCallGivesItsDefault) {
    std::vector<std::string> lines;
    // Collects log lines in a local vector that the sink refers to. The former sink is kept so
    // that it can be put back before the vector goes away.
    auto previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    bridge_test::throwFrom("checkNotificationsPermission");
    // The default here is true, so this also tells a real default from a plain false or zero after
    // the exception.
    EXPECT_TRUE(bridge.checkNotificationsPermission());
    bridge_test::throwFrom("getPackageName");
    // An answer is prepared as well, so a result taken in spite of the exception would show up as
    // "never seen"; the 42 below does the same for the time.
    answer("getPackageName", "never seen");
    EXPECT_EQ(bridge.getPackageName(), "");
    bridge_test::throwFrom("getCurrentTime");
    answer("getCurrentTime", "42");
    EXPECT_EQ(bridge.getCurrentTime(), 0);
    bridge_test::throwFrom("showGameShare");
    // A call without a result must clear and log the exception too; it gives the fourth line
    // checked at the end.
    bridge.showGameShare();
    bridge_test::throwFrom("");
    answer("isTablet", "true");
    // JNI allows very few calls while an exception is pending, so a normal answer on the same
    // thread shows that the earlier ones were cleared.
    EXPECT_TRUE(bridge.isTablet()) << "the thread's next call works";
    // Put back before the ASSERT below, which leaves the test at once on failure and would
    // otherwise skip this line.
    engine::setLogSink(previous);

    // Four throwing calls give one line each, and isTablet adds none. This is an ASSERT because
    // the lines after it index the vector.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("checkNotificationsPermission threw java.lang.IllegalStateException"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[3].find("showGameShare threw"), std::string::npos) << lines[3];
}

}  // namespace
