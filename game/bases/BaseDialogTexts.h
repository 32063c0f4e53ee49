#pragma once

#include <string>

// The base dialog's texts in one language. Indices: n the category (1..9 the forward-base rows),
// k - 1 the upgrade, L + 1 the mother-base level a level-up reaches. Entries the game has no text
// for stay empty, and so do some filled lines: an empty line shows nothing. Every text is exactly
// as the game shows it, trailing blanks included.
struct BaseDialogTexts {
    const char* motherText[4][2];
    const char* baseName[11];
    const char* baseDescription[11][2];
    const char* upgradeName[11][3];
    const char* upgradeEffect[11][3][2];
    const char* upgradeFlavour[11][3][2];

    // The fixed page texts.
    const char* missileTitle;
    const char* missileLines[2];
    const char* repairTitle;
    const char* repairLines[2];
    const char* lockedTitle;
    // "Quantity: 3".
    std::string (*quantity)(int count);
    // The locked upgrade's description: how many bases of the named row it needs.
    std::string (*lockedDescription)(int need, const std::string& rowName);
};

const BaseDialogTexts& englishBaseDialogTexts();
const BaseDialogTexts& japaneseBaseDialogTexts();
