/*
 * Tests an idle-score module: credit for time away, production, purchases, saving and the
 * displayed texts. The fixture starts a module on the shipped table, and a test may swap in
 * another table, which leaves score, levels and upgrades as they were. Items are indexed from 0 in
 * the calls but carry an Id from 1 in the table and the log, while tap levels count from 1.
 * Progress is stored under the TRILLION_KEY_ names, so a second module that calls init() takes up
 * what the first one saved.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "game/services/Trillion.h"
#include "game/services/TrillionRes.h"
#include "tests/game/DriverFixture.h"

using game_test::LogCapture;

namespace {

constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
// In seconds, the unit of the clock and of the credited time.
constexpr int64_t kHour = 3600;

// Deleting a derived table through a base pointer without a virtual destructor is undefined
// behaviour, so this has to fail at build time.
static_assert(std::has_virtual_destructor_v<XmlRes>, "tables are deleted through their base");

// The module on the shipped table ("Trillion/trillion.xml": 24 hours of cap, 2 in full, the rest
// at a quarter), or on a table of the test's own.
class TrillionTest : public game_test::DriverFixture {
protected:
    // The base fixture comes up first because init() reads the table and the stored progress.
    void SetUp() override {
        DriverFixture::SetUp();
        trillion = std::make_unique<Trillion>();
        trillion->init();
    }
    // The reverse order of SetUp: the module goes while the environment it was built in still
    // exists.
    void TearDown() override {
        trillion.reset();
        DriverFixture::TearDown();
    }

    // A table from the text as the body of its "data" root, in place of the shipped one.
    TrillionRes& useTable(const std::string& body) {
        // Values left out of the body load as 0, so a test needs to name only those it relies on.
        // The returned reference lasts until the next swap, which deletes this table.
        writeWritableFile("trillion.xml", "<data>" + body + "</data>");
        auto table = std::make_unique<TrillionRes>();
        table->loadXML(engine::FileAccess::getWritablePath() + "trillion.xml");
        trillion->table = std::move(table);
        return *trillion->table;
    }
    // A table of tests/game/services/fixtures/, in place of the shipped one.
    TrillionRes& useFixture(const std::string& name) {
        auto table = std::make_unique<TrillionRes>();
        table->loadXML(IDLE_SOURCE_DIR "/tests/game/services/fixtures/" + name);
        trillion->table = std::move(table);
        return *trillion->table;
    }
    // Left at the moment now - away, then back now.
    int64_t creditAfter(int64_t away) {
        // Stored as text, at full 64-bit width. A negative away puts the time of leaving in the
        // future, as after a clock that was set back.
        data().saveData("TRILLION_KEY_LOCAL_TIME", std::to_string(engine::Clock::now() - away));
        return trillion->loadLocalTime();
    }

    std::unique_ptr<Trillion> trillion;
};

TEST_F(TrillionTest, TheShippedTableGivesEveryValueTheModuleReads) {
    const TrillionRes& table = *trillion->table;
    EXPECT_EQ(table.maxSleepSeconds, 24 * kHour);
    EXPECT_EQ(table.sleepFirstSeconds, 2 * kHour);
    EXPECT_EQ(table.sleepRatio, 4);
    EXPECT_EQ(table.baseProduceAmount, 1);
    EXPECT_EQ(table.feverSecond, 30);
    EXPECT_FLOAT_EQ(table.feverRatio, 2);
    for (int k = 0; k < TrillionRes::kItems; ++k) {
        const TrillionItemInfo& row = *table.itemInfos[static_cast<std::size_t>(k)];
        EXPECT_GT(row.produceAmount, 0) << k;
        EXPECT_GT(row.baseCost, 0) << k;
        EXPECT_GT(row.itemUpgradeCost[2], 0) << k;
        EXPECT_FLOAT_EQ(row.incCostRatio[0], 1.15f) << "the root's default";
    }
    EXPECT_TRUE(table.itemInfos[0]->hasCustomIncCost);
    // Index 5 belongs to tap level 6, the highest one.
    EXPECT_EQ(table.tapScore[5], 2500);

    // Created only now, so that nothing logged during SetUp is counted, just the second load.
    LogCapture log;
    TrillionRes again;
    again.init();
    EXPECT_TRUE(log.lines().empty()) << "every value of the shipped table is in range";
}

// "Trillion/trillion.xml" can be replaced: hours that saturate or run to millions of years, and
// negative prices, load as the nearest value the module can work with, one line each.
TEST_F(TrillionTest, SleepHoursOutsideTheirRangeLoadAsTheNearestBound) {
    struct Case {
        const char* fixture;
        const char* logged;
        int64_t maxSleep;
        int64_t firstSleep;
        int64_t credit;  // for a time of leaving long ago
    };
    // -2562047788015216 hours times 3600 falls just below the smallest int64_t. 2562047788015215
    // hours still fit as seconds but lie far above the bound. Both are brought into 0..8784 and
    // logged. In the first row no hours count in full, so the cap of 24 hours is divided by 4 and
    // credits 6.
    const Case cases[] = {
        {"trillion_sleep_first_hour_past_range.xml",
         "SleepFirstHour -2562047788015216, outside 0..8784; it loads as 0", 24 * kHour, 0, 24 * kHour / 4},
        {"trillion_max_sleep_hour_past_range.xml",
         "MaxSleepHour 2562047788015215, outside 0..8784; it loads as 8784", 8784 * kHour, 0, 8784 * kHour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        LogCapture log;
        const TrillionRes& table = useFixture(c.fixture);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count(c.logged), 1);
        EXPECT_EQ(table.maxSleepSeconds, c.maxSleep);
        EXPECT_EQ(table.sleepFirstSeconds, c.firstSleep);
        // Now minus the smallest int64_t overflows, so a plain subtraction could turn the longest
        // absence into a negative one. Both times of leaving must end at the cap.
        for (const char* left : {"1", "-9223372036854775808"}) {
            data().saveData("TRILLION_KEY_LOCAL_TIME", std::string(left));
            EXPECT_EQ(trillion->loadLocalTime(), c.credit) << left;
        }
    }
    LogCapture log;
    useTable("<SleepRatio>-4</SleepRatio><MaxSleepHour>24</MaxSleepHour><SleepFirstHour>2</SleepFirstHour>");
    EXPECT_EQ(log.count("SleepRatio -4, outside 0..2147483647; it loads as 0"), 1);
    EXPECT_EQ(creditAfter(10 * kHour), 2 * kHour) << "past the first hours nothing, as with a ratio of 0";
}

// Buying subtracts the price from the score, so a negative price would add to it. The purchases
// below run at prices that loaded as 0 and must leave the 1000 points alone.
TEST_F(TrillionTest, NoPriceFromADamagedTablePaysThePlayer) {
    LogCapture log;
    useFixture("trillion_negative_prices.xml");
    EXPECT_EQ(log.count("tables: Trillion/trillion.xml gives"), 8) << testing::PrintToString(log.lines());
    EXPECT_EQ(log.count("TapCost[1] -9223372036854775808, outside 0..9223372036854775807; it loads as 0"), 1);
    EXPECT_EQ(log.count("item 1's BaseCost -9223372036854775808"), 1);
    EXPECT_EQ(log.count("item 2's ItemUpgradeCost[2] -2147483648, outside 0..2147483647"), 1);
    EXPECT_EQ(log.count("IncCostRatio[1] -2, not a ratio of 0 or more; it loads as 0"), 1);

    trillion->addScore(1000, false);
    trillion->buyItem(0);
    trillion->buyItem(0);
    // Index 1 is the item that the log calls item 2. Its upgrades 0 and 2 are free here, while
    // upgrade 1 kept its price of 10.
    trillion->buyItem(1);
    trillion->upgradeItem(1, 0);
    trillion->upgradeItem(1, 2);
    for (int level : {2, 3}) {
        ASSERT_TRUE(trillion->canUpgradeTap(level)) << level;
        trillion->upgradeTap(level);
    }
    EXPECT_EQ(trillion->score, 1000) << "every price loaded as 0";
    trillion->upgradeItem(1, 1);
    EXPECT_EQ(trillion->score, 990) << "the one sound price is paid";

    trillion->items[2]->level = 2;
    EXPECT_EQ(trillion->getBuyItemCost(2), 10 + 4 + 0) << "the increment below 0 loaded as 0";
    // Spending 10 lowered the score but not the maximum.
    EXPECT_EQ(trillion->maxScore, 1000);

    // Increments that fall past the twentieth, each difference grown by the ratio, stop the price
    // at 0 rather than below it.
    useTable(
        "<IncCostRatio>2,2</IncCostRatio><ItemArray><Item><Id>1</Id><BaseCost>10</BaseCost><CustomIncCost>"
        "100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,1</CustomIncCost>"
        "</Item></ItemArray>");
    // The twenty increments sum to 1901 and the last difference is 1 - 100 = -99. The ratio of 2
    // makes it -198, so the next increment is 1 - 198 = -197 and the price 1714. The following
    // increments are -593 and -1385, which would take the price to 1121 and then to -264, so by
    // level 30 it has to be held at 0.
    trillion->items[0]->level = 21;
    EXPECT_EQ(trillion->getBuyItemCost(0), 10 + 1901 - 197);
    trillion->items[0]->level = 30;
    EXPECT_EQ(trillion->getBuyItemCost(0), 0);
    const int64_t score = trillion->score;
    trillion->buyItem(0);
    EXPECT_EQ(trillion->score, score);
}

TEST_F(TrillionTest, TheTimeAwayIsCappedAndDividedAfterTheFirstHours) {
    struct Case {
        const char* name;
        std::string table;  // empty: the shipped one
        int64_t away;
        int64_t credit;
    };
    const std::string dividedFromTheStart =
        "<MaxSleepHour>24</MaxSleepHour><SleepFirstHour>0</SleepFirstHour><SleepRatio>4</SleepRatio>";
    const std::string ratioZero =
        "<MaxSleepHour>24</MaxSleepHour><SleepFirstHour>2</SleepFirstHour><SleepRatio>0</SleepRatio>";
    // The cap applies before the division: 30 hours become 24, of which 2 count in full and 22
    // shrink to 19800 seconds, 27000 in all. Dividing first would give 2 + 28 / 4 = 9 hours, or
    // 32400.
    const Case cases[] = {
        {"10 h: 2 h + 8 h / 4", "", 10 * kHour, 4 * kHour},
        {"30 h: the cap of 24, so 2 h + 22 h / 4", "", 30 * kHour, 27'000},
        {"within the first hours, in full", "", 5400, 5400},
        {"a clock set back counts as 0", "", -500, 0},
        {"without first hours all is divided", dividedFromTheStart, 10 * kHour, 9000},
        {"a ratio of 0 credits only the first hours", ratioZero, 10 * kHour, 2 * kHour},
        {"a ratio of 0 and no first hours credit nothing", "<MaxSleepHour>24</MaxSleepHour>", 10 * kHour, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row without a table uses whichever one is in place, so the rows for the shipped table
        // must stand before the first row that replaces it.
        if (!c.table.empty()) useTable(c.table);
        EXPECT_EQ(creditAfter(c.away), c.credit);
    }
}

TEST_F(TrillionTest, AFreshInstallOrABrokenTimeCreditsNothing) {
    EXPECT_EQ(trillion->loadLocalTime(), 0) << "no time of leaving stored";
    LogCapture log;
    // A very old time is still a valid number and earns the capped credit, unlike a missing or
    // unreadable one, which earns 0.
    data().saveData("TRILLION_KEY_LOCAL_TIME", std::to_string(std::numeric_limits<int64_t>::min()));
    EXPECT_EQ(trillion->loadLocalTime(), 27'000) << "the oldest time possible is still only the cap";
    data().saveData("TRILLION_KEY_LOCAL_TIME", "garbage");
    EXPECT_EQ(trillion->loadLocalTime(), 0);
    EXPECT_TRUE(log.saw("TRILLION_KEY_LOCAL_TIME"));
}

TEST_F(TrillionTest, TheTimeOfLeavingKeepsSixtyFourBitsUnderItsKey) {
    engine::Clock::set(2'200'000'000);  // after January 2038
    trillion->saveLocalTime();
    EXPECT_EQ(stored("TRILLION_KEY_LOCAL_TIME"), "2200000000");
    engine::Clock::set(2'200'000'000 + 3 * kHour);
    EXPECT_EQ(trillion->loadLocalTime(), 2 * kHour + kHour / 4);
    // localTime holds the time of leaving, not the current time, which is three hours later.
    EXPECT_EQ(trillion->localTime, 2'200'000'000);

    // This literal fits an int and is passed as one, unlike the texts saved elsewhere. Loading
    // must read either form.
    data().saveData("TRILLION_KEY_LOCAL_TIME", 1'700'000'000);
    engine::Clock::set(1'700'000'000 + 60);
    EXPECT_EQ(trillion->loadLocalTime(), 60) << "what an int was stored as reads the same";
}

TEST_F(TrillionTest, FractionsCarryToTheNextStep) {
    useTable("<BaseProduceAmount>1</BaseProduceAmount>");
    int64_t scores[3];
    for (int64_t& score : scores) {
        // The part below a whole point is kept between calls: the sum runs 0.4, 0.8, 1.2, and only
        // the third call has a point to add.
        trillion->processAddScore(0.4f);
        score = trillion->score;
    }
    EXPECT_EQ(scores[0], 0);
    EXPECT_EQ(scores[1], 0);
    EXPECT_EQ(scores[2], 1) << "0.4 x 3 reaches a whole point on the third step";
    EXPECT_EQ(trillion->maxScore, 1);
}

TEST_F(TrillionTest, AFeverAddsItsRatioForItsSecondsOnly) {
    useTable(
        "<BaseProduceAmount>1</BaseProduceAmount><FeverSecond>30</FeverSecond><FeverRatio>2</FeverRatio>");
    trillion->feverTime = 30;
    // One long step outlasts the fever, so it has to be divided: 30 seconds at twice the rate give
    // 60 and the other 3570 give 3570, together 3630. Applying the ratio to the whole step would
    // give 7200.
    trillion->processAddScore(3600);
    EXPECT_EQ(trillion->score, 3630);
    EXPECT_LT(trillion->feverTime, 0) << "spent";
    trillion->processAddScore(10);
    EXPECT_EQ(trillion->score, 3640);
}

TEST_F(TrillionTest, ItemRatesCountTheTenLevelBonusAndOnlyTheHighestUpgrade) {
    useTable(
        "<ItemUpgradeBonus>2,3,5</ItemUpgradeBonus><ItemArray>"
        "<Item><Id>3</Id><ProduceAmount>3</ProduceAmount><ProduceAmountLv10Bonus>10</"
        "ProduceAmountLv10Bonus></Item>"
        "<Item><Id>0</Id><ProduceAmount>100</ProduceAmount></Item><Item><Id>11</Id><ProduceAmount>100</"
        "ProduceAmount>"
        "</Item></ItemArray>");
    TrillionItem& item = *trillion->items[2];
    // Level 25 gives 25 x 3 = 75, plus 10 for each full ten levels, of which there are two.
    item.level = 25;
    EXPECT_EQ(trillion->getItemProduceRate(2), 75 + 2 * 10);
    // The owned upgrades have the factors 2 and 5. They are not multiplied together to 10: the
    // highest owned one replaces those below it.
    item.upgraded[0] = item.upgraded[2] = true;
    EXPECT_EQ(trillion->getItemProduceRate(2), 95 * 5) << "upgrade 2 alone counts";
    // Ids 0 and 11 lie just outside 1 to 10. Their amounts must not land in a neighbouring item,
    // the first or the last included.
    for (int other : {0, 1, 3, 9}) {
        trillion->items[static_cast<std::size_t>(other)]->level = 10;
        EXPECT_EQ(trillion->getItemProduceRate(other), 0) << "rows of Id 0 and 11 were skipped";
    }
    // The table gives no BaseProduceAmount, so the total is this item's rate alone.
    EXPECT_EQ(trillion->getTotalProduceRate(), 95 * 5);
}

TEST_F(TrillionTest, PricesGrowByTheirRatiosOrTheCustomIncrements) {
    useTable(
        "<IncCostLevel>3,99</IncCostLevel><IncCostRatio>1.5,2</IncCostRatio><ItemArray>"
        "<Item><Id>1</Id><BaseCost>100</BaseCost></Item>"
        "<Item><Id>2</Id><BaseCost>10</BaseCost><IncCostRatio>1.5,1.5</"
        "IncCostRatio><CustomIncCost>1,3,6,10,15,"
        "21,28,36,45,55,66,78,91,105,120,136,153,171,190,210</CustomIncCost></Item>"
        "<Item><Id>3</Id><BaseCost>10</BaseCost><CustomIncCost>5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5"
        "</CustomIncCost></Item></ItemArray>");
    struct Case {
        int item;
        int32_t level;
        int64_t cost;
    };
    // The first item multiplies its price for each level gained: 100, 150, 225 at the ratio 1.5,
    // then 450 at the ratio 2 once the first limit of 3 is passed. An item with CustomIncCost adds
    // increments to its base price instead.
    const Case cases[] = {
        {0, 0, 100},
        {0, 1, 150},  // the step to level 2 at the first ratio
        {0, 2, 225},  // level 3 still at the first
        {0, 3, 450},  // level 4 at the second
        {1, 3, 10 + 1 + 3 + 6},
        {1, 20, 10 + 1540},        // the twenty increments
        {1, 21, 1550 + 210 + 30},  // then the last difference, 20, grows by the ratio
        {1, 22, 1790 + 240 + 45},
        {2, 2'000'000'000, 10 + 5 * int64_t{2'000'000'000}},  // steady increments, found at once
    };
    // Summing the last row level by level would take two billion additions. Its increments do not
    // change, so the price follows from one multiplication, done in int64_t because 5 x
    // 2'000'000'000 exceeds an int.
    for (const Case& c : cases) {
        trillion->items[static_cast<std::size_t>(c.item)]->level = c.level;
        EXPECT_EQ(trillion->getBuyItemCost(c.item), c.cost) << "item " << c.item << " at level " << c.level;
    }
}

TEST_F(TrillionTest, PurchasesSpendTheScoreAndAreStored) {
    useTable(
        "<TapCost>0,100</TapCost><TapUpgradeUnlockCount>0,5</TapUpgradeUnlockCount><TapScore>1,7</TapScore>"
        "<ItemUpgradeUnlockLevel>1,2,3</ItemUpgradeUnlockLevel><ItemArray><Item><Id>5</Id><BaseCost>40</"
        "BaseCost>"
        "<ItemUpgradeCost>30,60,90</ItemUpgradeCost><IncCostRatio>2,2</IncCostRatio></Item></ItemArray>");
    trillion->addScore(1000, false);
    ASSERT_TRUE(trillion->canBuyItem(4));
    trillion->buyItem(4);
    EXPECT_EQ(trillion->score, 960);
    EXPECT_EQ(trillion->items[4]->level, 1);
    EXPECT_EQ(stored("TRILLION_KEY_ITEM_LEVEL[4]"), "1");
    EXPECT_EQ(stored("TRILLION_KEY_SCORE"), "960");
    // One level is owned now, so the base price of 40 has been multiplied once by 2.
    EXPECT_EQ(trillion->getBuyItemCost(4), 80);

    // Level 1 meets the first entry of the unlock levels 1, 2, 3. Each upgrade has its own entry.
    EXPECT_TRUE(trillion->canUpgradeItem(4, 0));
    EXPECT_FALSE(trillion->canUpgradeItem(4, 1)) << "level 2 unlocks it";
    trillion->upgradeItem(4, 0);
    EXPECT_FALSE(trillion->canUpgradeItem(4, 0)) << "owned";
    EXPECT_EQ(stored("TRILLION_KEY_ITEM_UPGRADE[4][0]"), "1");
    EXPECT_EQ(trillion->score, 930);

    EXPECT_FALSE(trillion->canUpgradeTap(2)) << "five taps unlock it";
    for (int i = 0; i < 5; ++i)
        trillion->tap();
    ASSERT_TRUE(trillion->canUpgradeTap(2));
    trillion->upgradeTap(2);
    EXPECT_EQ(trillion->getTapLevel(), 2);
    EXPECT_EQ(stored("TRILLION_KEY_TAP_UPGRADE[2]"), "1");
    // Five taps at level 1 score one point each, then the upgrade takes 100, which leaves 835.
    EXPECT_EQ(trillion->score, 930 + 5 - 100);
    EXPECT_EQ(trillion->maxScore, 1000 + 5) << "only gains count";

    // The second module knows only what was stored. It can show 835 only if upgradeTap saved the
    // score after taking the price.
    Trillion again;
    again.init();
    EXPECT_EQ(again.items[4]->level, 1);
    EXPECT_TRUE(again.items[4]->upgraded[0]);
    EXPECT_EQ(again.getTapLevel(), 2);
    EXPECT_EQ(again.score, 835);
}

TEST_F(TrillionTest, LevelsItemsAndUpgradesOutsideTheirRangesAskForNothing) {
    // With the largest possible score no price can be the reason for a refusal, so the range
    // checks alone are tested.
    trillion->addScore(kLargest, false);
    LogCapture log;
    for (int level : {0, 7, -1}) {
        EXPECT_FALSE(trillion->canUpgradeTap(level)) << level;
        trillion->upgradeTap(level);
        EXPECT_EQ(trillion->getTapScoreDisplay(level), "0");
    }
    for (int item : {-1, 10, 1000}) {
        EXPECT_FALSE(trillion->canBuyItem(item)) << item;
        trillion->buyItem(item);
        EXPECT_EQ(trillion->getItemProduceRate(item), 0);
        EXPECT_EQ(trillion->getBuyItemCost(item), 0);
        EXPECT_FALSE(trillion->canUpgradeItem(item, 0));
        trillion->upgradeItem(item, 0);
    }
    for (int upgrade : {-1, 3}) {
        EXPECT_FALSE(trillion->canUpgradeItem(0, upgrade)) << upgrade;
        trillion->upgradeItem(0, upgrade);
    }
    EXPECT_EQ(trillion->score, kLargest) << "nothing was spent";
    EXPECT_EQ(trillion->getTapLevel(), 1);
    // The loops make 31 calls with a bad level, item or upgrade. The bound of 20 leaves room for
    // calls that refuse without a line of their own.
    EXPECT_GE(log.count("not one of"), 20);
}

TEST_F(TrillionTest, EveryTenthTapSavesAndTheFrameSavesEveryFiveSeconds) {
    for (int i = 1; i <= 9; ++i)
        trillion->tap();
    // stored() answers absent for a key that has not been written, so nine taps have saved no
    // count.
    EXPECT_EQ(stored("TRILLION_KEY_TAP_COUNT"), "absent");
    trillion->tap();
    EXPECT_EQ(stored("TRILLION_KEY_TAP_COUNT"), "10");
    EXPECT_EQ(stored("TRILLION_KEY_TAP_SCORE"), "10");
    EXPECT_EQ(stored("TRILLION_KEY_SCORE"), std::to_string(trillion->score));

    Trillion fresh;
    fresh.init();
    // The count is set by hand so that each save leaves a value that can be told apart. The ten
    // taps of the first module are already stored under the same key.
    fresh.tapCount = 77;
    fresh.process(0.5f);
    EXPECT_EQ(stored("TRILLION_KEY_TAP_COUNT"), "77") << "a fresh module saves on its first step";
    fresh.tapCount = 78;
    // The five seconds run from the first save: 4.9 is too short, and 4.9 + 0.2 = 5.1 is enough.
    // Had the opening 0.5 counted, this step would already have saved.
    fresh.process(4.9f);
    EXPECT_EQ(stored("TRILLION_KEY_TAP_COUNT"), "77");
    fresh.process(0.2f);
    EXPECT_EQ(stored("TRILLION_KEY_TAP_COUNT"), "78");
    // The steps add up to 0.5 + 4.9 + 0.2 = 5.6 seconds, and the fraction is not shown in
    // totalTime.
    EXPECT_EQ(fresh.totalTime, 5) << "whole seconds of play";
}

TEST_F(TrillionTest, ScoresAndProductsStopAtTheLargestInt64) {
    useTable(
        "<BaseProduceAmount>9223372036854775807</BaseProduceAmount><FeverSecond>30</FeverSecond>"
        "<FeverRatio>3</FeverRatio><ItemUpgradeBonus>9223372036854775807,1,1</ItemUpgradeBonus>"
        "<ItemArray><Item><Id>1</Id><ProduceAmount>9223372036854775807</ProduceAmount></Item></ItemArray>");
    // Level 2 doubles an amount that is already the largest int64_t, the upgrade multiplies it
    // again, and the total adds an equally large base amount. Each of these stages has to stop at
    // the limit, since signed overflow is undefined.
    trillion->items[0]->level = 2;
    trillion->items[0]->upgraded[0] = true;
    EXPECT_EQ(trillion->getItemProduceRate(0), kLargest);
    EXPECT_EQ(trillion->getTotalProduceRate(), kLargest);
    trillion->feverTime = 30;
    trillion->processAddScore(3600);
    EXPECT_EQ(trillion->score, kLargest);
    // Adding to a full score must leave it full rather than wrap it to a negative number.
    trillion->processAddScore(3600);
    EXPECT_EQ(trillion->score, kLargest);
    EXPECT_EQ(trillion->maxScore, kLargest);
    EXPECT_EQ(trillion->getTotalProduceRateDisplay(), "9,223,372,036,854,775,807");
}

TEST_F(TrillionTest, TextsGroupTheDigitsAndTheTimeRunsPastADay) {
    // Hours are neither padded nor turned into days, minutes and seconds take two digits, and a
    // negative time reads as zero.
    EXPECT_EQ(Trillion::getTimeString(86400 + 3600 + 60 + 1), "25:01:01");
    EXPECT_EQ(Trillion::getTimeString(59), "0:00:59");
    EXPECT_EQ(Trillion::getTimeString(-5), "0:00:00");
    EXPECT_EQ(Trillion::getNumStringWithSymbol(1234567, "."), "1.234.567");
    trillion->addScore(1234567, false);
    EXPECT_EQ(trillion->getScoreDisplay(), "1,234,567");
    EXPECT_EQ(trillion->getProduceRateDisplay(1000), "1,000");
    EXPECT_EQ(trillion->getTapScoreDisplay(6), "2,500");
    EXPECT_EQ(trillion->getTotalProduceRateDisplay(), "1");
    // No item has a level, so the rate is the base amount of 1, doubled by the shipped fever ratio
    // of 2 while feverTime is above 0.
    trillion->feverTime = 1;
    EXPECT_EQ(trillion->getTotalProduceRateDisplay(), "2") << "the fever's ratio while it lasts";
}

TEST_F(TrillionTest, AMissingTableIsLoggedAndEveryValueIsZero) {
    LogCapture log;
    auto missing = std::make_unique<TrillionRes>();
    // A failed load still leaves a table that can be put to use. The module keeps running on it,
    // producing and crediting nothing.
    missing->loadXML("Trillion/none.xml");
    EXPECT_TRUE(log.saw("Trillion/none.xml is missing"));
    trillion->table = std::move(missing);
    EXPECT_EQ(trillion->getTotalProduceRate(), 0);
    EXPECT_EQ(creditAfter(10 * kHour), 0) << "a cap of 0";
    trillion->processAddScore(100);
    EXPECT_EQ(trillion->score, 0);
    // Each row is dereferenced without a check, so the rows must exist even when no file was read.
    for (const auto& row : trillion->table->itemInfos)
        EXPECT_EQ(row->baseCost, 0);
}

}  // namespace
