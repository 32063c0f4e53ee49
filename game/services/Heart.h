#pragma once

#include <memory>
#include <string>

class HeartManager;

// A lives counter: up to a maximum (5 by default), one life back every period (1800 s by default)
// while below it, the lives of the time the app was closed credited at the next init. The count is
// stored as "HEART_COUNT" on every change and loads within 0..the maximum (one log line for a
// stored count outside it); the time base lives in the manager. The trusted-time
// endpoint comes from the settings "time_host" and "time_credential" (a secret). Main thread only.
class Heart {
public:
    Heart();
    ~Heart();
    Heart(const Heart&) = delete;
    Heart& operator=(const Heart&) = delete;

    // Sets the maximum and the period, then reads the count, credits what is due and stores it.
    void init(int maxHearts, int secondsPerHeart);
    void loadData();
    void saveData();
    // One life when one is due and the count is below the maximum; the caller calls it regularly.
    void tick();
    // Adds n lives, beyond the maximum too; with moveTimeBase, and while still below the maximum,
    // the next life is counted n periods later.
    void addHeart(int n, bool moveTimeBase);
    // False, changing nothing, unless 0 < n <= count.
    bool removeHeart(int n);

    int getHeartCount() const { return heartCount; }
    int getMaxHeart() const { return maxHeart; }
    int getSecondPerHeart() const { return secondPerHeart; }
    void setMaxHeart(int value) { maxHeart = value; }
    void setSecondPerHeart(int value) { secondPerHeart = value; }
    int getTimerCountToNextHeart();

    void setServerInform(const std::string& base, const std::string& script, const std::string& credential);
    void setCanGetServerTime(bool allowed);
    void updateServerTime();

    HeartManager& getManager() { return *manager; }

private:
    std::unique_ptr<HeartManager> manager;
    int heartCount = 0;
    int maxHeart = 5;
    int secondPerHeart = 1800;
};
