/*
 * Keeps the constants of the nine forward-base rows in one read-only table and hands them out by
 * row number. The table is ordered by its first column, because the lookup goes by position and
 * does not search for the number.
 */
#include "game/bases/RowConstants.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace {

// The panel descriptions are the base dialog's two description lines run together, so the two
// places never disagree about what a base is.
const RowConstants kRows[9] = {
    {1, "BASIC FORWARD BASE", "A base built next to the frontline to save walking time.", "前線基地",
     "移動時間節約のために、最前線のすぐそばに建てられた基地。", 233, 90, 88, 50, 150, 60, 1, 44, 3070,
     0.05f},
    {2, "ADVANCED FORWARD BASE", "An improved base with air conditioner installed.", "改良前線基地",
     "改善された基地には、なんとエアコンが設置されています。", 233, 90, 88, 50, 150, 60, 1, 44, 3070, 0.06f},
    {3, "MILITARY FACTORY", "Build everything on the field to increase efficiency.", "軍事工場",
     "必要物資は、戦場で直接生産するのが最も効率的です。", 228, 90, 88, 50, 150, 60, 1, 30, 3060, 0.07f},
    {4, "UNDERGROUND BASE", "Mysterious underground bases are just badass!", "地下戦略基地",
     "秘密基地みたいで最高にかっこいい！", 218, 95, 93, 51, 130, 51, 0.98f, 0, 0, 0.08f},
    {5, "PROPAGANDA GIRL", "The most effective way to find new recruits.", "プロパガンダガール",
     "新入隊員を募る方法としては、これが最も効果的です。", 230, 90, 88, 50, 150, 60, 1, 40, 3070, 0.09f},
    {6, "SUPER SOLDIER MACHINE", "We creates the best of the best of the BEST!", "超兵士培養マシン",
     "我々は完璧中の完璧を造り出すことを目指します！", 228, 90, 88, 50, 150, 60, 1, 40, 3070, 0.10f},
    {7, "ALIEN TELEPORT", "We always welcome helps from the extraterrestrials.", "エイリアンテレポーター",
     "我々は地球外文明の来訪と助力を歓迎しています。", 243, 90, 88, 50, 160, 60, 1, 30, 3090, 0.11f},
    {8, "SUMMONING ALTAR", "Make deals with ancient spirits to gain their powers.", "悪魔召喚の祭壇",
     "古代の精霊たちと取引し、彼らの力を得ます。", 208, 90, 88, 50, 140, 50, 1, 6, 0, 0.13f},
    {9, "THE RIFT", "Discover the power from higher dimensions.", "次元の裂け目",
     "我々はついに、高次元からの未知なるエネルギーを検出しました。", 236, 90, 88, 50, 150, 70, 1, 25, 3060,
     0.15f},
};

}  // namespace

// The result refers to the static table, so a caller may keep it for as long as the program runs
// and must not free it.
const RowConstants& rowConstants(int n) {
    if (n < 1 || n > 9) {
        // Kept apart from n so that the log can name both numbers: 0 gives row 1 and 12 gives row
        // 9. The clamp is what keeps the index below within 0..8.
        int kept = std::clamp(n, 1, 9);
        engine::log("bases: %d is not a forward-base row; row %d stands in", n, kept);
        n = kept;
    }
    return kRows[n - 1];
}
