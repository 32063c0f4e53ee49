#pragma once

#include <cstdint>

// Every number of the forward-base economy. Prices and powers are whole points; the points held
// (Game::score) are tenths. Row n is 1..9 (index 0 stays 0 where a table is indexed by category),
// upgrade k is 1..3, the mother-base level L is 0..3 and m is the missiles in stock, 0..10.
namespace economy {

constexpr int kRows = 9;
constexpr int kUpgrades = 3;
constexpr int kMaxMotherLevel = 3;
constexpr int kMaxMissiles = 10;

constexpr int64_t firstPrice[10] = {0,       200,      3400,      26010,      280908,
                                    4269801, 58709772, 259461288, 2638189407, 44219755031};
constexpr int64_t basePrice[10] = {0, 40, 340, 2601, 18727, 213490, 2348390, 22192293, 244155231, 4210987751};
// The floats nearest to 1.15, 1.13 and 1.11: the growth runs in single precision.
constexpr float growthFactor[10] = {0, 1.15f, 1.15f, 1.15f, 1.15f, 1.15f, 1.15f, 1.15f, 1.13f, 1.11f};
constexpr int64_t basePower[11] = {0, 1, 5, 22, 90, 540, 2970, 13365, 66825, 501187, 0};

constexpr int64_t upgradePrice[11][3] = {
    {0, 0, 0},
    {990, 65552, 71035974},
    {8415, 557192, 603805781},
    {64377, 4262522, 4619114231},
    {463515, 30690162, 33257622463},
    {5284073, 349867847, 379136896083},
    {58124804, 3848546318, 4170505856916},
    {549279405, 36368762706, 39411280347858},
    {4405922535, 172341616305, 77680557868554},
    {55109642282, 1261586275102, 232844452282041},
    {0, 0, 0},
};
// Upgrade k opens once the row holds more than unlockAbove[k - 1] bases; the lock text names
// unlockCount[k - 1].
constexpr int32_t unlockAbove[3] = {19, 49, 99};
constexpr int32_t unlockCount[3] = {20, 50, 100};
// By the highest upgrade bought, 0 for none: upgrades never combine.
constexpr int64_t upgradeMultiplier[4] = {1, 2, 20, 200};

// The level-up from level L to L + 1, for L = 0..2.
constexpr int64_t motherPrice[3] = {200000, 50000000, 20000000000};
// The mega cannon's damage by cannon type 1..4 (index type - 1).
constexpr int64_t shotDamage[4] = {50, 5000, 500000, 50000000};
// The next missile with m in stock, m = 0..9.
constexpr int64_t missilePrice[10] = {10,      100,      1000,      10000,      100000,
                                      1000000, 10000000, 100000000, 1000000000, 10000000000};

// The price of the next base of row n with c bases owned: the first price when there are none,
// else the base price grown c - 1 times in single precision, stopping at INT64_MAX.
int64_t buildPrice(int row, int32_t count);

// Affordable when score / 10 - price >= 0, in truncating integer division: 199.9 points do not
// buy a price of 200. Never overflows, whatever the price.
bool isAffordable(int64_t scoreTenths, int64_t price);
// The score after paying an affordable price.
int64_t paid(int64_t scoreTenths, int64_t price);

// 0 when none of the three is bought, else the highest k bought.
int highestUpgradeBought(const bool bought[3]);
// c x power per base x the multiplier of the highest upgrade bought; a count below 0 counts 0.
int64_t rowAttack(int row, int32_t count, const bool bought[3]);

// What repairing a row costs when it is damaged: factor x the points held, computed in single
// precision as the rows always have, but never more than 100 seconds of the row's attack.
int64_t repairCost(int64_t scoreTenths, float factor, int64_t attackPerSecond);

}  // namespace economy
