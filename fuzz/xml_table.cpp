// The XML tables: "Trillion/trillion.xml" on the search path, read into the idle-score table and
// through every typed reader of the base, then put to work: the credit of the time away (as a
// launch takes it, whatever the stored time of leaving), and every purchase, which never pays the
// player.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "engine/storage/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/app/Game.h"
#include "game/services/Trillion.h"
#include "game/services/TrillionRes.h"

namespace {

constexpr int64_t kSmallest = std::numeric_limits<int64_t>::min();
constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();

void storeTimeOfLeaving(int64_t seconds) {
    engine::KeyValueStore::getInstance().setStringForKey("TRILLION_KEY_LOCAL_TIME", std::to_string(seconds));
}

// A purchase takes its price, never below 0, and gives nothing back.
template <typename Buy>
void buyWith(Trillion& trillion, int64_t score, Buy buy) {
    trillion.score = score;
    buy();
    fuzz::require(trillion.score <= score, "a purchase paid the player");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    fuzz::writeFile(fuzz::resourceDir() + TrillionRes::kFile, fuzz::bytes(data, size));
    TrillionRes table;
    table.init();
    for (const auto& item : table.itemInfos) {
        if (!item) continue;
        for (int level : {0, 1, 9, 10, 199, 2000000000}) {
            item->getProduceRate(level);
            item->getIncCostRatio(level);
        }
    }
    SampleRes sample;
    sample.init(TrillionRes::kFile);

    // The module as the launch makes it, over this table; its many saves in one commit.
    engine::KeyValueStore::Transaction saves;
    Game& game = *Game::getInstance();
    game.trillion = std::make_unique<Trillion>();
    Trillion& trillion = *game.trillion;
    trillion.init();
    const int64_t now = engine::Clock::now();
    for (int64_t left : {kSmallest, int64_t{1}, now - 36 * 3600, now - 1, now, kLargest}) {
        storeTimeOfLeaving(left);
        const int64_t credit = trillion.loadLocalTime();
        fuzz::require(credit >= 0 && credit <= trillion.table->maxSleepSeconds,
                      "the time away credited is below 0 or past the table's cap");
    }
    storeTimeOfLeaving(kSmallest);
    game.calcTrillionAfterSleep();

    for (int64_t score : {int64_t{0}, int64_t{1000}, kLargest}) {
        for (int item = 0; item < Trillion::kItems; ++item) {
            for (int32_t level : {0, 1, 20, 21, 45}) {
                trillion.items[static_cast<std::size_t>(item)]->level = level;
                fuzz::require(trillion.getBuyItemCost(item) >= 0, "a price below 0");
                buyWith(trillion, score, [&] { trillion.buyItem(item); });
                for (int k = 0; k < 3; ++k)
                    buyWith(trillion, score, [&] { trillion.upgradeItem(item, k); });
            }
        }
        for (int level = 1; level <= Trillion::kTapLevels; ++level)
            buyWith(trillion, score, [&] { trillion.upgradeTap(level); });
    }
    trillion.tap();
    trillion.process(1.5f);
    trillion.getTotalProduceRateDisplay();
    game.trillion.reset();
    return 0;
}
