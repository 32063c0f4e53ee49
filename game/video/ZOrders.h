#pragma once

// The z orders of the video god and the reward dialog, named by the rule in game/bases/ZOrders.h.

// The god's holder on the battle view's root node, over the scrolling battlefield (0) and the
// warning bars, so the god keeps his place on the screen; the god stands in it at kZVideoGod.
inline constexpr int kZVideoGodHolder = 13500;
inline constexpr int kZVideoGod = 3000;
// The reward dialog's buttons, over the labels of its panel.
inline constexpr int kZRewardDialogMenu = 3000;
