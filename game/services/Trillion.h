#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TrillionRes;

// One producer item: its index, how many levels are bought, which of its three upgrades.
class TrillionItem {
public:
    void init(int32_t itemId);
    // Its level ("TRILLION_KEY_ITEM_LEVEL[%d]") and upgrades ("TRILLION_KEY_ITEM_UPGRADE[%d][%d]").
    void load();
    // One level more, stored.
    void buy();
    // Upgrade k (0..2) owned, stored; another k does nothing.
    void upgrade(int32_t k);

    int32_t id = 0;
    int32_t level = 0;
    bool upgraded[3] = {};
};

// An idle score: a 64-bit score that grows by a production rate per second (a base amount, an
// amount for the tap level, the output of ten producer items), taps that add to it directly, a
// fever that multiplies production for a while, and a credit for the time the app was away, capped
// and at a reduced rate after the first hours. Its numbers come from the table TrillionRes, its
// state goes through DataManager. The game runs only init, loadLocalTime, processAddScore, save
// and saveLocalTime; the rest is the module's own.
//
// Scores, rates and prices stop at the int64 limits. An item index outside 0..9, an upgrade outside
// 0..2 or a tap level outside 1..6 asks for nothing: false, 0 or no change, with a log line.
class Trillion {
public:
    static constexpr int kItems = 10;
    static constexpr int kTapLevels = 6;

    Trillion();
    ~Trillion();
    Trillion(const Trillion&) = delete;
    Trillion& operator=(const Trillion&) = delete;

    // Loads the table, the ten items and the scores.
    void init();
    void load();
    // The saved time of leaving, the fever and the play time; the seconds of the time away to
    // credit: capped, and beyond the first hours divided by the table's ratio.
    int64_t loadLocalTime();
    // The production of that many seconds, the fever's share included; fractions carry over.
    void processAddScore(float seconds);
    void addScore(int64_t amount, bool store);
    // Taps, scores and, through saveLocalTime, the time of leaving.
    void save();
    void saveLocalTime();

    void tap();
    int getTapLevel() const;
    bool canUpgradeTap(int level) const;
    void upgradeTap(int level);
    int64_t getItemProduceRate(int item) const;
    int64_t getTotalProduceRate() const;
    // The price of the item's next level.
    int64_t getBuyItemCost(int item) const;
    bool canBuyItem(int item) const;
    void buyItem(int item);
    bool canUpgradeItem(int item, int upgrade) const;
    void upgradeItem(int item, int upgrade);
    void enableFever();
    // One frame: production, play time, and a save every 5 s.
    void process(float seconds);

    std::string getScoreDisplay() const;
    std::string getProduceRateDisplay(int64_t rate) const;
    std::string getTotalProduceRateDisplay() const;
    std::string getTapScoreDisplay(int level) const;
    // value with the separator between groups of three digits from the right.
    static std::string getNumStringWithSymbol(int64_t value, const std::string& separator);
    // "H:MM:SS", the hours running past 24; a negative time shows as 0.
    static std::string getTimeString(int64_t seconds);

    std::array<std::unique_ptr<TrillionItem>, kItems> items;
    double scoreCarry = 0;
    bool tapUpgraded[kTapLevels] = {};
    float saveCountdown = 0;
    // Epoch seconds of the last save of the time of leaving; 0 for none.
    int64_t localTime = 0;
    float playTimeFraction = 0;
    std::unique_ptr<TrillionRes> table;
    int64_t tapCount = 0;
    int64_t tapScoreTotal = 0;
    int64_t score = 0;
    int64_t maxScore = 0;
    int64_t totalTime = 0;
    // Seconds of fever left; 0 or less, none.
    float feverTime = 0;

private:
    const TrillionItem* item(int index, const char* asked) const;
};
