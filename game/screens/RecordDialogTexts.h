#pragma once

// The record dialog's texts in one language, exactly as the game shows them (trailing blanks and
// spellings included; an empty description line shows nothing). Index t - 1 for monster type t.
struct RecordDialogTexts {
    const char* recordCaptions[9];
    const char* monsterCaptions[3];
    const char* monsterNames[10];
    const char* monsterDescriptions[10][4];
    int monsterFontSize;
    int killFontSize;
    // The record's values are 2 smaller.
    int recordFontSize;
};

const RecordDialogTexts& englishRecordDialogTexts();
const RecordDialogTexts& japaneseRecordDialogTexts();
