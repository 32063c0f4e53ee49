#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "game/services/NotificationManager.h"
#include "tests/game/JvmDriverFixture.h"

using bridge_test::answer;
using game_test::bridgeCalls;
using Calls = std::vector<std::string>;

namespace {

constexpr const char* kOffText = "NotificationManager: Notifications is OFF or no permission.";

class NotificationManagerTest : public game_test::JvmDriverFixture {
protected:
    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

    // A manager built on the store as it is now.
    static NotificationManager& fresh(std::optional<bool> stored) {
        // The old manager has to go before the value is written, so that the next getInstance
        // starts from the store and not from a switch set by the previous case.
        NotificationManager::destroyInstance();
        if (stored) store().setBoolForKey("KEY_NOTIF", *stored);
        return *NotificationManager::getInstance();
    }
};

TEST_F(NotificationManagerTest, TheSwitchGuardsSchedulingAndListingButNeverCancelling) {
    struct Case {
        const char* what;
        std::optional<bool> stored;
        Calls scheduleCalls;
        std::string list;
    };
    const Calls sent = {"scheduleNotification|Come back|notificationStr[0]|0|600|false|0",
                        "getScheduledNotifications"};
    // The fresh install has to stay first: the loop does not clear the store, so after a later
    // case the key would already exist.
    const Case cases[] = {
        {"fresh install: on", {}, sent, "notificationStr[0]"},
        {"stored on", true, sent, "notificationStr[0]"},
        {"stored off", false, {}, kOffText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer("getScheduledNotifications", "notificationStr[0]");
        NotificationManager& notifications = fresh(c.stored);
        notifications.scheduleNotification("Come back", "notificationStr[0]", 0, 600, false, 0);
        EXPECT_EQ(notifications.getScheduledNotifications(), c.list);
        EXPECT_EQ(bridgeCalls(), c.scheduleCalls);

        // These calls have to reach the Java part even with the switch off, so notifications
        // scheduled earlier can still be removed or asked about.
        notifications.cancelNotification("notificationStr[1]");
        notifications.cancelAllNotifications();
        answer("isNotificationScheduled", "true");
        EXPECT_TRUE(notifications.isNotificationScheduled("notificationStr[1]"));
        EXPECT_EQ(bridgeCalls(), (Calls{"cancelNotification|notificationStr[1]", "cancelAllNotifications",
                                        "isNotificationScheduled|notificationStr[1]"}));
    }
}

TEST_F(NotificationManagerTest, AMissingPermissionTurnsTheSwitchOffAndStoresIt) {
    struct Case {
        const char* what;
        bool stored;
        const char* permission;
        bool result;
    };
    const Case cases[] = {
        {"on without permission", true, "false", false},
        {"on with permission", true, "true", true},
        {"off with permission stays off", false, "true", false},
        {"off without permission", false, "false", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer("checkNotificationsPermission", c.permission);
        NotificationManager& notifications = fresh(c.stored);
        EXPECT_EQ(notifications.getNotifications(), c.result);
        EXPECT_EQ(notifications.getNotification(), c.result);
        // The default is true, so a false can come from nothing but a stored value. Each getter
        // asks for the permission anew, even when the switch is already off, which gives the two
        // calls below.
        EXPECT_EQ(store().getBoolForKey("KEY_NOTIF", true), c.result);
        EXPECT_EQ(bridgeCalls(), (Calls{"checkNotificationsPermission", "checkNotificationsPermission"}));
    }
}

TEST_F(NotificationManagerTest, SettingTheSwitchAsksTheJavaPartAndStoresTheOutcome) {
    struct Case {
        const char* what;
        bool on;
        const char* registered;
        bool result;
        Calls calls;
    };
    const Case cases[] = {
        {"on, registered", true, "true", true, {"registerNotifications"}},
        {"on, refused", true, "false", false, {"registerNotifications"}},
        {"off", false, "true", false, {"unregisterNotifications", "cancelAllNotifications"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer("registerNotifications", c.registered);
        // Starting from the opposite value makes sure that the outcome comes from the call and was
        // not there before.
        NotificationManager& notifications = fresh(!c.on);
        EXPECT_EQ(notifications.setNotifications(c.on), c.result);
        // The default is the opposite of the expected value, so a key that was not stored would
        // fail the check.
        EXPECT_EQ(store().getBoolForKey("KEY_NOTIF", !c.result), c.result);
        EXPECT_EQ(bridgeCalls(), c.calls);
        EXPECT_EQ(notifications.getScheduledNotifications() == kOffText, !c.result);
        // With the switch on, the listing just above reached the bridge. Dropping that call here
        // keeps it out of the next case's comparison.
        bridgeCalls();
    }
}

}  // namespace
