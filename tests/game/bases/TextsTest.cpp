/*
 * Pins the wording of the base dialogs in English and Japanese: trailing blanks, some quoted
 * lines, the empty entries, the number formats and the row panel's copies of the same
 * descriptions. allLines flattens the tables into one list, which endsInBlank then checks line by
 * line for each language. The tests only read the shared tables, so they need no order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "game/bases/BaseDialogTexts.h"
#include "game/bases/RowConstants.h"

namespace {

bool endsInBlank(const std::string& text) {
    return !text.empty() && text.back() == ' ';
}

// Every line of the row and upgrade tables, for rows 1..9.
std::vector<std::string> allLines(const BaseDialogTexts& t) {
    std::vector<std::string> lines;
    for (int entry = 1; entry <= 3; ++entry)
        lines.insert(lines.end(), {t.motherText[entry][0], t.motherText[entry][1]});
    for (int n = 1; n <= 9; ++n) {
        lines.insert(lines.end(), {t.baseName[n], t.baseDescription[n][0], t.baseDescription[n][1]});
        // A row gives 3 lines of its own and 5 for each of its 3 upgrades, 18 together; with the 6
        // mother lines the list holds 6 + 9 * 18 = 168.
        for (int k = 0; k < 3; ++k) {
            lines.insert(lines.end(),
                         {t.upgradeName[n][k], t.upgradeEffect[n][k][0], t.upgradeEffect[n][k][1],
                          t.upgradeFlavour[n][k][0], t.upgradeFlavour[n][k][1]});
        }
    }
    return lines;
}

TEST(BaseDialogTexts, KeepTheirBlanksExactly) {
    int english = 0;
    for (const std::string& line : allLines(englishBaseDialogTexts()))
        english += endsInBlank(line) ? 1 : 0;
    // One blank added to or trimmed from these lines changes the count, so such a wording change
    // must change this number too.
    EXPECT_EQ(english, 5);
    for (const std::string& line : allLines(japaneseBaseDialogTexts()))
        EXPECT_FALSE(endsInBlank(line)) << line;
    // repairLines is not part of allLines, so this trailing blank is not among the five and needs
    // its own check.
    EXPECT_STREQ(englishBaseDialogTexts().repairLines[0], "Deploy specialized technicians ");
    EXPECT_STREQ(englishBaseDialogTexts().upgradeEffect[8][1][1], "May summon demons. Use with extra ");
    EXPECT_STREQ(englishBaseDialogTexts().upgradeName[2][1], "60'' LED TV");
    EXPECT_STREQ(japaneseBaseDialogTexts().upgradeEffect[4][1][0], "『地下戦略基地』の battle power が");
    EXPECT_STREQ(japaneseBaseDialogTexts().upgradeEffect[7][0][1], "Battle Power が2倍にアップ");
}

TEST(BaseDialogTexts, LeaveTheUnusedEntriesEmpty) {
    for (const BaseDialogTexts* t : {&englishBaseDialogTexts(), &japaneseBaseDialogTexts()}) {
        // The used rows are 1 to 9, so these two entries lie just outside them. They must hold
        // empty strings: a null pointer would fail the comparison.
        for (int n : {0, 10}) {
            EXPECT_STREQ(t->baseName[n], "");
            for (int k = 0; k < 3; ++k) {
                EXPECT_STREQ(t->upgradeName[n][k], "");
                EXPECT_STREQ(t->upgradeFlavour[n][k][1], "");
            }
        }
        EXPECT_STREQ(t->motherText[0][0], "");
    }
}

TEST(BaseDialogTexts, FormatTheirNumbersInEachLanguagesOrder) {
    EXPECT_EQ(englishBaseDialogTexts().quantity(45), "Quantity: 45");
    EXPECT_EQ(japaneseBaseDialogTexts().quantity(0), "設置数: 0");
    EXPECT_EQ(englishBaseDialogTexts().lockedDescription(50, "Military Factory"),
              "Requires 50 Military Factory to unlock.");
    EXPECT_EQ(japaneseBaseDialogTexts().lockedDescription(100, "軍事工場"),
              "軍事工場の設置数が100必要です。");
}

// The panel of a row describes its base in the dialog's words: the two lines run together, with
// one blank between English words.
TEST(RowPanelTexts, AreTheDialogsDescriptionsRunTogether) {
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(testing::Message() << "row " << n);
        const RowConstants& row = rowConstants(n);
        const BaseDialogTexts& en = englishBaseDialogTexts();
        std::string first = en.baseDescription[n][0];
        std::string second = en.baseDescription[n][1];
        // A blank is put in only where two lines meet without one: "a" and "b" give "a b", "a "
        // and "b" give the same, and an empty second line adds nothing.
        std::string joined = second.empty() || endsInBlank(first) ? first + second : first + " " + second;
        EXPECT_EQ(row.englishDescription, joined);
        const BaseDialogTexts& ja = japaneseBaseDialogTexts();
        EXPECT_EQ(row.japaneseDescription, std::string(ja.baseDescription[n][0]) + ja.baseDescription[n][1]);
        EXPECT_EQ(row.japaneseName, std::string(ja.baseName[n]));
        std::string upper = en.baseName[n];
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(row.englishName, upper);
    }
}

}  // namespace
