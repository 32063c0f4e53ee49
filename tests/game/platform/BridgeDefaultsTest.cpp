/*
 * Calls CommonFunction while no Java object can be reached and compares what it gives with one
 * table of defaults. The same check runs in two situations: with no JavaVM set in JniHelper, and
 * with a JVM whose double gives null for the instance. One more test shows that callbacks can
 * still be registered without a JavaVM. The JavaVM pointer and the bridge are shared by the whole
 * process, so a test that changes them must put them back before it ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/jni/JniHelper.h"
#include "game/platform/CommonFunction.h"
#include "tests/java/JvmSupport.h"

namespace {

using Answer = std::function<std::string(CommonFunction&)>;

// Spells a flag the way the table does, so that bool results fit its string column.
std::string text(bool flag) {
    return flag ? "true" : "false";
}

// Every call with a result, and the default it must give when there is no Java part to ask.
const std::vector<std::pair<std::string, Answer>>& defaults() {
    // Results of different types are turned into text so that one comparison serves all rows;
    // getRegion's 2 becomes "2". Being static, the table is built on the first call and the
    // returned reference stays valid.
    static const std::vector<std::pair<std::string, Answer>> cases = {
        {"", [](CommonFunction& b) { return b.getPackageName(); }},
        {"", [](CommonFunction& b) { return b.getPackageVersion(); }},
        {"", [](CommonFunction& b) { return b.getOSVersion(); }},
        {"", [](CommonFunction& b) { return b.getModelName(); }},
        {"", [](CommonFunction& b) { return b.getIDFA(); }},
        {"2", [](CommonFunction& b) { return std::to_string(b.getRegion()); }},
        {"0", [](CommonFunction& b) { return std::to_string(b.getCurrentTime()); }},
        {"false", [](CommonFunction& b) { return text(b.isAppInstalled("com.example")); }},
        {"false", [](CommonFunction& b) { return text(b.isTablet()); }},
        {"false", [](CommonFunction& b) { return text(b.isGoogleApiAvailable()); }},
        {"false", [](CommonFunction& b) { return text(b.isChinaRelease()); }},
        {"true", [](CommonFunction& b) { return text(b.checkNotificationsPermission()); }},
        {"true", [](CommonFunction& b) { return text(b.registerNotifications()); }},
        {"false", [](CommonFunction& b) { return text(b.isNotificationScheduled("notificationStr[0]")); }},
        {"", [](CommonFunction& b) { return b.getScheduledNotifications(); }},
        {"false", [](CommonFunction& b) { return text(b.isAdmobInterstitialReady("unit")); }},
        {"false", [](CommonFunction& b) { return text(b.isAdmobVideoReady()); }},
        {"false", [](CommonFunction& b) { return text(b.isYomobVideoReady()); }},
        {"false", [](CommonFunction& b) { return text(b.isNendInterstitialVideoReady("id")); }},
        {"false", [](CommonFunction& b) { return text(b.isNendFullBoardReady("spot")); }},
        {"false", [](CommonFunction& b) { return text(b.isImobileReady("")); }},
        {"false", [](CommonFunction& b) { return text(b.isAdfurikunInterstitialReady("id")); }},
        {"false", [](CommonFunction& b) { return text(b.isAdfurikunVideoReady()); }},
    };
    return cases;
}

// A sample of the calls without a result: they must simply do nothing.
void callSomeVoidCalls(CommonFunction& b) {
    // There is no result to compare here. Without a JVM the check is that the calls return; with
    // the double, the caller also looks at the record of calls.
    b.initLoadingIndicator();
    b.scheduleNotification("text", "notificationStr[1]", 0, 60, false, 0);
    b.setGameShareInfo("title", "text", "link", "image");
    b.showGameShare();
    b.createAdmobBanner(1, "unit", 1, 2, 3, 4, 5, 6, 7, 8, true);
    b.showAdmobVideo();
    b.createAdstirBanner(1, 1, 2, 3, 4, 5, 6, 7, 8, "top");
    b.setAdmobDFPBannerPos("dfp", 1, 2, 3, 4, 5, 6, 7, 8);
}

void checkDefaults() {
    CommonFunction& bridge = *CommonFunction::getInstance();
    for (std::size_t i = 0; i < defaults().size(); ++i) {
        const auto& [expected, call] = defaults()[i];
        // The index counts from 0, so "call 5" in a failure means the getRegion row.
        EXPECT_EQ(call(bridge), expected) << "call " << i << " of the defaults table";
    }
    callSomeVoidCalls(bridge);
}

// Registered as a callback, this turns being run at all into a test failure.
void dropped() {
    ADD_FAILURE() << "nothing may forward without a Java part";
}
void droppedCommon(const std::string&, const std::string&) {
    dropped();
}

TEST(BridgeWithoutJava, EveryCallGivesItsDefault) {
    JavaVM* vm = engine::JniHelper::getJavaVM();
    // The checks below are EXPECTs, which do not leave the test on failure, so the line that
    // restores the pointer is reached.
    engine::JniHelper::setJavaVM(nullptr);
    checkDefaults();
    engine::JniHelper::setJavaVM(vm);
}

TEST(BridgeWithoutJava, RegistrationsStillStoreTheirPointers) {
    JavaVM* vm = engine::JniHelper::getJavaVM();
    engine::JniHelper::setJavaVM(nullptr);
    CommonFunction& bridge = *CommonFunction::getInstance();
    bridge.setCommonCallback(&droppedCommon);
    // Pointers and nulls alternate, so storing them one slot too far to either side would show in
    // the comparison below.
    bridge.setAdsVideoCallback(&dropped, nullptr, &dropped, nullptr, &dropped);
    EXPECT_EQ(bridge.commonCallback, &droppedCommon);
    const CommonFunction::AdsCallback video[] = {&dropped, nullptr, &dropped, nullptr, &dropped};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bridge.videoCallbacks[i], video[i]) << i;
    // The bridge is a singleton and would keep these pointers after the test, where a later
    // callback would report a failure in the wrong place.
    bridge.setCommonCallback(nullptr);
    bridge.setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
    engine::JniHelper::setJavaVM(vm);
}

class BridgeWithoutJavaObject : public bridge_test::JvmTest {};

TEST_F(BridgeWithoutJavaObject, EveryCallGivesItsDefaultWhenGetInstanceGivesNull) {
    bridge_test::setInstanceMissing(true);
    checkDefaults();
    // An empty record shows that neither the calls with a result nor the void ones got through to
    // a Java method.
    EXPECT_EQ(bridge_test::takeCalls(), "");
}

}  // namespace
