#pragma once

// The z orders of the screens' and dialogs' own nodes, named by the rule in game/bases/ZOrders.h:
// a dialog's window at 0 and its tabs or title at 1 stay literal; what stands on them is named.

// The buttons over a dialog's window: the record, options, list and rest popups.
inline constexpr int kZDialogMenu = 2500;

// The record dialog's pages: their texts, portraits and pictures over the window and the tabs.
inline constexpr int kZRecordPageContent = 2500;

// The tutorial dialog, over its tap catcher (0) and help picture (10): the speech frame, the text
// lines on it, the covers that uncover the lines and the assistant's portrait in front.
inline constexpr int kZTutorialSpeechFrame = 2500;
inline constexpr int kZTutorialText = 2501;
inline constexpr int kZTutorialTextCovers = 2510;
inline constexpr int kZTutorialPortrait = 2520;

// The victory screen: the title and result groups over the capture (0) and the blackout (1), and
// in the result group the rows and the bonus badge over the panel.
inline constexpr int kZVictoryGroups = 2500;
inline constexpr int kZVictoryResultRows = 2500;
inline constexpr int kZVictoryBonusBadge = 2500;

// The rest popup's advert slot, over its frame.
inline constexpr int kZRestPopupAdvert = 20;
// The to-do page's marks on finished items.
inline constexpr int kZToDoFinishMark = 2500;
// The share buttons of the my-page's status cell.
inline constexpr int kZMyPageShareMenu = 2500;
