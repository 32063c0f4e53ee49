/*
 * Stateless arithmetic for the row economy: prices, payment, attack and repair cost. The points
 * held come in tenths while prices are whole points, so the functions convert between the two.
 */
#include "game/bases/BaseEconomy.h"

#include <algorithm>

#include "game/common/Int64Math.h"

namespace economy {

int64_t buildPrice(int row, int32_t count) {
    if (count <= 0) return firstPrice[row];
    // Row 1 asks 200 for its first base, then 40 for the second, which has zero growth steps.
    return growInSinglePrecision(basePrice[row], growthFactor[row], count - 1);
}

bool isAffordable(int64_t scoreTenths, int64_t price) {
    // The comparison form of score / 10 - price >= 0: no subtraction, so no price can overflow it.
    return scoreTenths / 10 >= price;
}

int64_t paid(int64_t scoreTenths, int64_t price) {
    return scoreTenths - price * 10;
}

int highestUpgradeBought(const bool bought[3]) {
    int best = 0;
    for (int k = 1; k <= kUpgrades; ++k) {
        if (bought[k - 1]) best = k;
    }
    return best;
}

int64_t rowAttack(int row, int32_t count, const bool bought[3]) {
    int64_t bases = std::max<int64_t>(count, 0);
    // Four bases of row 3 with upgrade 2 bought: 4 x 22 x 20 = 1760.
    return multiplySaturating(bases * basePower[row], upgradeMultiplier[highestUpgradeBought(bought)]);
}

int64_t repairCost(int64_t scoreTenths, float factor, int64_t attackPerSecond) {
    int64_t share = truncateToInt64(static_cast<float>(scoreTenths) / 10.0f * factor);
    return std::min(multiplySaturating(attackPerSecond, 100), share);
}

}  // namespace economy
