#pragma once

// The z orders of the main scene and of the battle's own nodes, named by the rule in
// game/bases/ZOrders.h (which also holds the battle layer's, shared with the rows). The HUD's
// frames, bars, glows and labels stand at 1 to 6 over the battle view, in the order they are
// added; they stay literal.

// --- the main scene, from the bottom up -----------------------------------------------------------
inline constexpr int kZMainBattleView = 0;
inline constexpr int kZMainMenu = 2500;
// The share bonus's badge on the screenshot button.
inline constexpr int kZMainCaptureBadge = 2501;
inline constexpr int kZMainHeroButton = 2503;
inline constexpr int kZMainBaseDialog = 2510;
inline constexpr int kZMainCannonCutIn = 2510;
// The numbers that float off the score and the monster's HP bar.
inline constexpr int kZMainNumberPopUps = 2510;
inline constexpr int kZMainRewardDialog = 3010;
// The tutorial, record, options, rate-us and hero dialogs.
inline constexpr int kZMainDialogs = 3500;
inline constexpr int kZMainTapFinger = 3500;
inline constexpr int kZMainHeroCutIn = 3500;
inline constexpr int kZMainLoadingScreen = 3500;
inline constexpr int kZMainLoadingText = 3501;

// --- inside the main scene's pieces ---------------------------------------------------------------
// The hero button's node: its menu and its two labels over its glow and recharge frame (10).
inline constexpr int kZHeroButtonMenu = 2500;
inline constexpr int kZHeroButtonTexts = 2503;
// The rate-us window's buttons, over its picture.
inline constexpr int kZRateDialogMenu = 2500;
// The battle view's root node: the warning bars over the scroll view (0), under the video god's
// holder (game/video/ZOrders.h).
inline constexpr int kZBattleViewWarningBars = 2500;

// --- inside the battle layer's pieces -------------------------------------------------------------
// The mother base's node: the cannon's tap area over the base's pictures (1).
inline constexpr int kZMotherBaseCannonMenu = 2510;
// The monster's attack layer: the rockets over the fireballs (1) and their shadows (0), and on a
// locked fireball its lock-on marks.
inline constexpr int kZRocket = 2500;
inline constexpr int kZFireballLockOn = 2500;
// The super hero's root node: the overlay and the hero over the tap prompt and the effects (0);
// on the overlay the hit counter's frame over the dimming (0), and the count in the frame.
inline constexpr int kZSuperHeroOverlay = 2500;
inline constexpr int kZSuperHeroFigure = 2500;
inline constexpr int kZSuperHeroHitFrame = 2500;
inline constexpr int kZSuperHeroHitCount = 2510;
