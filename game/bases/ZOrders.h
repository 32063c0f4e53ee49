#pragma once

// The z orders of the battle layer, which the rows here and the battle's pieces above share, and
// of the rows' and the base dialog's own nodes. Each folder that stacks nodes has a ZOrders.h of
// its own (screens, video, battle), and follows one rule: an order is named when it stacks a node
// among nodes that others add (the battle layer, the main scene) or when it is one of the game's
// bands (2500 and up); an order of 10 or less among one owner's own children (a window at 0, its
// title at 1, a glow at 10, an effect at -1 behind its parent) stays a literal where it is written,
// as does a small step from a named order (+1, +10, -1), where a name would say no more than the
// number.

// --- the battle layer, from the bottom up ---------------------------------------------------------
inline constexpr int kZBattleGround = 0;
// Where the rows and the top wall add their walls; the rows' walls follow the depth rule below
// from the first frame on.
inline constexpr int kZBattleRowWalls = 1;
// The depth rule of the soldiers, the rows' walls and base pictures and the monster: z = L x 250 +
// its depth - (y - kZBattleDepthOrigin), at stage L and height y, so lower nodes stand in front.
// A new soldier of the pools stands at this origin plus its index until the next re-sort.
inline constexpr int kZBattleDepthOrigin = 2500;
// The depth of the soldiers and of the rows' walls, and of a row's base pictures when first placed
// (the rows' tables hold the depths those pictures take afterwards).
inline constexpr int kZBattleSoldierDepth = 3040;
inline constexpr int kZBattleMonsterDepth = 2950;
inline constexpr int kZBattleMonsterShadow = 2500;
// The monster's HP frame stands at L x 250 + this, the battlefield's top.
inline constexpr int kZBattleMonsterHpFrame = 1155;
// The regeneration flash stands this far above the monster.
inline constexpr int kZBattleMonsterFlash = 100;
inline constexpr int kZBattleWall = 7145;
// The fireballs, their shadows and the rockets that shoot them down.
inline constexpr int kZBattleMonsterAttack = 7155;
inline constexpr int kZBattlePointsSparkles = 7155;
// The mother base stands at this plus half its picture's height, its gauge 10 above, its shot
// effects 1 below.
inline constexpr int kZBattleMotherBase = 7940;
inline constexpr int kZBattleMenuPanel = 8155;
inline constexpr int kZBattleMenuToggle = 8200;
inline constexpr int kZBattleSuperHero = 12500;
// Above everything else on the battle layer; each row's open/close menu stands 1 above.
inline constexpr int kZBattleRowPanels = 17154;

// --- a row's effects node (its damage display) ---------------------------------------------------
// Fire and smoke stand at this minus their height, so the lower ones are in front.
inline constexpr int kZRowFireDepth = 2500;
inline constexpr int kZRowDamageStripes = 2500;
inline constexpr int kZRowExplosions = 2501;
inline constexpr int kZRowDamagedBanner = 2510;

// --- the base dialog's content node, over its window (0), texts (1, 2) and picture (5) ----------
inline constexpr int kZBaseDialogWarningMenu = 2500;
inline constexpr int kZBaseDialogMenu = 2501;
