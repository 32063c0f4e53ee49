/*
 * Keeps a stored on/off switch in front of the platform's notification calls. The constructor
 * loads the switch from the key-value store, and later changes go through store, so the member and
 * the stored value move together. Scheduling and listing look at the switch first; cancelling and
 * the query for one id go straight to the bridge.
 */
#include "game/services/NotificationManager.h"

#include "engine/base/Singleton.h"
#include "engine/storage/KeyValueStore.h"
#include "game/platform/CommonFunction.h"

namespace {

constexpr const char* kSwitchKey = "KEY_NOTIF";

CommonFunction& bridge() {
    return *CommonFunction::getInstance();
}

}  // namespace

NotificationManager* NotificationManager::getInstance() {
    return engine::Singleton<NotificationManager>::get();
}

void NotificationManager::destroyInstance() {
    engine::Singleton<NotificationManager>::destroy();
}

NotificationManager::NotificationManager()
    : switchOn(engine::KeyValueStore::getInstance().getBoolForKey(kSwitchKey, true)) {}

void NotificationManager::store(bool on) {
    switchOn = on;
    engine::KeyValueStore& values = engine::KeyValueStore::getInstance();
    values.setBoolForKey(kSwitchKey, on);
    values.flush();
}

void NotificationManager::grantPermission() {
    bridge().grantNotificationsPermission();
}

bool NotificationManager::getNotifications() {
    bool permission = bridge().checkNotificationsPermission();
    // A permission missing at this moment turns the switch off lastingly: granting it later does
    // not bring the switch back, only setNotifications(true) does.
    if (switchOn && !permission) store(false);
    return switchOn;
}

bool NotificationManager::setNotifications(bool on) {
    if (on) {
        // The switch takes the result of the registration, so a refused one leaves it off and the
        // caller gets false.
        store(bridge().registerNotifications());
    } else {
        store(false);
        // Neither call looks at the switch, so both still reach the bridge after store(false).
        bridge().unregisterNotifications();
        cancelAllNotifications();
    }
    return switchOn;
}

void NotificationManager::scheduleNotification(const std::string& text, const std::string& id, int first,
                                               int secondsFromNow, bool flag, int last) {
    if (switchOn) bridge().scheduleNotification(text, id, first, secondsFromNow, flag, last);
}

void NotificationManager::cancelNotification(const std::string& id) {
    bridge().cancelNotification(id);
}

void NotificationManager::cancelAllNotifications() {
    bridge().cancelAllNotifications();
}

bool NotificationManager::isNotificationScheduled(const std::string& id) {
    return bridge().isNotificationScheduled(id);
}

std::string NotificationManager::getScheduledNotifications() {
    if (!switchOn) return "NotificationManager: Notifications is OFF or no permission.";
    return bridge().getScheduledNotifications();
}
