#pragma once

#include <string>

namespace engine {
template <typename T>
class Singleton;
}  // namespace engine

// The player's switch for local notifications over the Java part's notification calls. The switch
// lives in the store as the bool "KEY_NOTIF" (on by default), goes off when the system permission is
// found missing, and guards scheduling and listing; cancelling always reaches the Java part. Main
// thread only.
class NotificationManager {
public:
    static NotificationManager* getInstance();
    static void destroyInstance();

    void grantPermission();
    // Checks the permission; with the switch on and no permission the switch goes off and is stored.
    // Returns the switch.
    bool getNotifications();
    bool getNotification() { return getNotifications(); }
    // On: the switch becomes whether the Java part could register. Off: stored, then the Java part
    // unregisters and every scheduled notification is cancelled. Returns the switch.
    bool setNotifications(bool on);
    bool setNotification(bool on) { return setNotifications(on); }

    void scheduleNotification(const std::string& text, const std::string& id, int first, int secondsFromNow,
                              bool flag, int last);
    void cancelNotification(const std::string& id);
    void cancelAllNotifications();
    bool isNotificationScheduled(const std::string& id);
    // The Java part's list, or a fixed text while the switch is off.
    std::string getScheduledNotifications();

    NotificationManager(const NotificationManager&) = delete;
    NotificationManager& operator=(const NotificationManager&) = delete;

private:
    friend class engine::Singleton<NotificationManager>;
    NotificationManager();
    ~NotificationManager() = default;

    void store(bool on);

    bool switchOn = true;
};
