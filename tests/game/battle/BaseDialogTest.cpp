/*
 * Drives the purchase dialog for bases, upgrades, repairs, mother base level-ups and missiles,
 * checking its texts, colours, sounds, score and stored values. Tests set fields of the shared
 * Game, build the battlefield, then open a page through the owner's request or call the dialog
 * directly. Purchases go to the dialog's own handler, and the results are read back from Game, the
 * labels and the store. Snapshots of the store are taken after opening, so only what the purchase
 * writes is compared. Dialog updates and animations advance only when a test steps frames, so the
 * point at which it steps is part of what it checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BasesTestSupport.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/text/Label.h"
#include "game/bases/BaseEconomy.h"

using game_test::storedValues;
using game_test::writtenSince;
using Strings = std::vector<std::string>;
using Texts = std::map<std::string, std::string>;

namespace {

// The price and the PTS label share these two colours: red when the item can't be bought, yellow
// when it can.
const engine::Color3B kRed{237, 30, 25};
const engine::Color3B kYellow{253, 209, 78};

// Adds opening, reading and buying to the base fixture. dialog() and row() go through the
// battlefield, which is null until buildField() has run, so a test must build the field before
// using either. Values the rows read while being built, such as base counts and damage, are set
// before that call.
class BaseDialogTest : public bases_test::BasesTest {
protected:
    // Opens the dialog on category c as the owner does for a request, and lets it grow to full size.
    void open(int c) {
        // The owner's tick picks the request up after the dialog's update and resets it to -1, so
        // a single step is enough for the page to be on screen.
        game().popupRequest = c;
        step();
        // A failed ASSERT in a helper returns from the helper only; the calling test carries on
        // with its next line.
        ASSERT_TRUE(dialog().rootNode->isVisible());
        stepSeconds(0.5);
        // Drops the sounds of the opening, so that the next takeSounds() lists just what the test
        // itself causes.
        takeSounds();
    }

    // The non-empty texts of the dialog's labels: "h0".."h5" and "b0".."b5" for the rows' headlines
    // and bodies, then "title", "description", "price" and "pts".
    Texts pageTexts() {
        // Leaving empty labels out makes a comparison with a whole map strict: a text left over
        // from an earlier page turns up as an extra entry and fails. Visibility plays no part, so
        // a hidden label that still has text is included.
        Texts texts;
        auto keep = [&texts](const std::string& name, const engine::Label* label) {
            if (!label->getString().empty()) texts[name] = label->getString();
        };
        for (int r = 0; r < 6; ++r) {
            keep("h" + std::to_string(r), dialog().rowLabels[r].headline);
            keep("b" + std::to_string(r), dialog().rowLabels[r].body);
        }
        keep("title", dialog().titleLabel);
        keep("description", dialog().descriptionLabel);
        keep("price", dialog().priceLabel);
        keep("pts", dialog().ptsLabel);
        return texts;
    }

    bool showsWarningWindow() {
        // Only the end of the path is compared, so the folder the resources are loaded from
        // doesn't matter.
        return dialog().windowSprite->getTexture()->getPath().ends_with("UI/menu_popup_window_warning_L.png");
    }

    // Calls the handler without a touch, so neither the button's position nor its enabled state
    // can stop the press. That lets a test show that the handler itself refuses a purchase, for
    // example while the dialog is closing.
    void buy() { dialog().ItemBtnCallback(nullptr); }
    int64_t points() const { return game().score / 10; }
    engine::Vec2 contentPosition() { return dialog().contentNode->getPosition(); }
};

// The two choices rank damage differently. With row 6 damaged and its upgrade 1 unlocked, the item
// is Repair but the page is UnlockedUpgrade; only with item 0 does damage lead to RepairPage.
TEST_F(BaseDialogTest, ItemAndPageFollowTheRequestWithDamageFirstForTheItemAndTheUpgradeFirstForThePage) {
    struct Case {
        int category;
        int item;
        bool unlocked;
        bool damaged;
        bool missileItem;
        int missiles;
        BaseDialogItem expectedItem;
        BaseDialogPage expectedPage;
    };
    using I = BaseDialogItem;
    using P = BaseDialogPage;
    // For category 0 the expected page is a filler, as the page is compared for rows 1 to 9 only.
    // The last two cases stand on either side of the missile limit: 9 in stock still sells one, 10
    // gives MissileMax.
    const Case cases[] = {
        {1, 0, false, false, false, 0, I::Build, P::BuildPage},
        {4, 2, true, false, false, 0, I::Upgrade, P::UnlockedUpgrade},
        {4, 3, false, false, false, 0, I::Upgrade, P::LockedUpgrade},
        {6, 0, false, true, false, 0, I::Repair, P::RepairPage},
        {6, 1, true, true, false, 0, I::Repair, P::UnlockedUpgrade},
        {9, 3, false, true, false, 0, I::Repair, P::LockedUpgrade},
        {0, 0, false, false, false, 0, I::MotherLevelUp, P::BuildPage},
        {0, 0, false, false, true, 9, I::Missile, P::BuildPage},
        {0, 0, false, false, true, 10, I::MissileMax, P::BuildPage},
    };
    buildField();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << c.category << " item " << c.item);
        // The category is set without show(), so both functions are judged on the state alone,
        // with no page opened.
        dialog().category = c.category;
        game().popupItem = c.item;
        game().popupItemUnlocked = c.unlocked;
        game().categoryDisabled[c.category] = c.damaged;
        game().popupMissileItem = c.missileItem;
        game().defenseLevel = c.missiles;
        EXPECT_EQ(dialog().checkItemType(), c.expectedItem);
        if (c.category >= 1) {
            EXPECT_EQ(dialog().checkTypeForWord(), c.expectedPage);
        }
        // The damage flag is kept per category, so the next case would not overwrite it when its
        // category differs. The other fields are single values that each case sets anew.
        game().categoryDisabled[c.category] = false;
    }
}

TEST_F(BaseDialogTest, EachPageSetsEveryLabelAndItsLook) {
    struct Case {
        const char* name;
        std::function<void(Game&)> setUp;
        int category;
        Texts texts;
        bool priceShown;
        bool pictureShown;
        bool warning;
    };
    const std::string pts = "PTS";
    // One dialog goes through the cases in this order, so each page must also undo what the one
    // before it left behind. The locked page's warning window and the bought page's hidden price
    // are both followed by a page that needs the normal look.
    const Case cases[] = {
        {"build, row 1 without bases",
         [](Game& g) { g.popupItem = 0; },
         1,
         {{"h0", "Basic Forward Base"},
          {"h1", "Quantity: 0"},
          {"b3", "A base built next to the frontline to save"},
          {"b4", "walking time."},
          {"price", "200"},
          {"pts", pts}},
         true,
         false,
         false},
        {"build, row 5 with one base: one description line",
         [](Game& g) {
             g.popupItem = 0;
             g.baseLevel[5] = 1;
         },
         5,
         {{"h0", "Propaganda Girl"},
          {"h1", "Quantity: 1"},
          {"b3", "The most effective way to find new recruits."},
          {"price", "213,490"},
          {"pts", pts}},
         true,
         false,
         false},
        {"upgrade 1 of row 1",
         [](Game& g) {
             g.popupItem = 1;
             g.popupItemUnlocked = true;
         },
         1,
         {{"h0", "Bedroll"},
          {"b2", "Basic Forward Base's attack power x2"},
          {"b3", "Soldiers can have a place to sleep now."},
          {"price", "990"},
          {"pts", pts}},
         true,
         false,
         false},
        {"upgrade 3 of row 2, locked",
         [](Game& g) {
             // Only the title and the description may have text here. The price label keeps its
             // own visible flag although its text is empty; it is the main menu that gives way to
             // the warning menu.
             g.popupItem = 3;
             g.popupItemUnlocked = false;
         },
         2,
         {{"title", "Upgrade Item Locked!"},
          {"description", "Requires 100 Advanced Forward Base to unlock."}},
         true,
         false,
         true},
        {"upgrade 2 of row 3, bought; the next page shows the price again",
         [](Game& g) {
             // For a bought upgrade the price text is still filled in but the label is hidden,
             // which is why the price appears in the texts while priceShown is false. The item's
             // picture is shown instead.
             g.popupItem = 2;
             g.popupItemUnlocked = true;
             g.popupItemBought = true;
         },
         3,
         {{"h0", "Mechanic Arms"},
          {"b2", "Military Factory's attack power x20"},
          {"b3", "Machines work 24/7. They don't stop."},
          {"price", "4,262,522"},
          {"pts", pts}},
         false,
         true,
         false},
        {"repair of row 6",
         [](Game& g) {
             g.popupItem = 0;
             g.categoryDisabled[6] = true;
             g.repairCost[6] = 1234567;
         },
         6,
         {{"h0", "Quick Repair Units"},
          {"b2", "Deploy specialized technicians "},
          {"b3", "to repair base."},
          {"price", "1,234,567"},
          {"pts", pts}},
         true,
         false,
         false},
        {"level-up at level 0",
         [](Game& g) { g.baseLevel[0] = 0; },
         0,
         {{"h0", "UPGRADE TO LV. 2"},
          {"h1", "ATTACK POWER: 5,000"},
          {"b3", "A large operation base equipped with 290mm"},
          {"b4", "cannon"},
          {"price", "200,000"},
          {"pts", pts}},
         true,
         false,
         false},
        {"level-up at level 2",
         [](Game& g) { g.baseLevel[0] = 2; },
         0,
         {{"h0", "UPGRADE TO LV. 4"},
          {"h1", "ATTACK POWER: 50,000,000"},
          {"b3", "The ultimate anti-monster solution:"},
          {"b4", "Spectrum Cannon"},
          {"price", "20,000,000,000"},
          {"pts", pts}},
         true,
         false,
         false},
        {"level 3 has no level-up",
         [](Game& g) { g.baseLevel[0] = 3; },
         0,
         {{"h1", "ATTACK POWER: 50,000,000"},
          {"b3", "The ultimate anti-monster solution:"},
          {"b4", "Spectrum Cannon"},
          {"price", "MAX LEVEL"}},
         true,
         false,
         false},
        {"missiles, none in stock",
         [](Game& g) { g.popupMissileItem = true; },
         0,
         {{"h0", "AUTO DEFENSE MISSILES"},
          {"b3", "Auto defense missiles will only activate"},
          {"b4", "when you leave the battlefield."},
          {"price", "10"},
          {"pts", pts}},
         true,
         false,
         false},
        {"missiles, ten in stock",
         [](Game& g) {
             // This flag makes category 0 show the missile page rather than the mother base's
             // level-up. At ten missiles the price reads MAX LEVEL and the PTS text is empty,
             // though its label stays visible.
             g.popupMissileItem = true;
             g.defenseLevel = 10;
         },
         0,
         {{"h0", "AUTO DEFENSE MISSILES"},
          {"b3", "Auto defense missiles will only activate"},
          {"b4", "when you leave the battlefield."},
          {"price", "MAX LEVEL"}},
         true,
         false,
         false},
    };
    buildField();
    // No frame runs between the cases, so what is compared is what show() sets by itself, without
    // help from update().
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp(game());
        dialog().show(c.category);
        EXPECT_EQ(pageTexts(), c.texts);
        EXPECT_EQ(dialog().priceLabel->isVisible(), c.priceShown);
        EXPECT_EQ(dialog().ptsLabel->isVisible(), c.priceShown);
        EXPECT_EQ(dialog().purchaseButton->isVisible(), c.priceShown);
        EXPECT_EQ(dialog().itemPicture->isVisible(), c.pictureShown);
        EXPECT_EQ(dialog().mainMenu->isVisible(), !c.warning);
        EXPECT_EQ(dialog().warningMenu->isVisible(), c.warning);
        EXPECT_EQ(showsWarningWindow(), c.warning);
        if (c.pictureShown) {
            EXPECT_TRUE(dialog().itemPicture->getTexture()->getPath().ends_with(
                "UI/forward base upgrades/03_02.png"));
        }
        EXPECT_TRUE(game().dialogOpen);
        EXPECT_TRUE(game().basePopupShown);
        dialog().hide();
        // A new Game clears the popup fields, levels and damage set by the case. The dialog and
        // the field are kept, so later cases still run on used labels.
        Game::destroyInstance();
        game().initData();
    }
}

// Language is an option of the driver, so the one made by SetUp has to be replaced. start() also
// discards the battlefield and the Game, which is why the field is built and the popup fields are
// set after it.
TEST_F(BaseDialogTest, TheJapanesePagesUseTheJapaneseTexts) {
    engine::testing::DriverOptions japanese;
    japanese.language = engine::LanguageType::JAPANESE;
    start(japanese);
    buildField();
    game().popupItem = 0;
    dialog().show(4);
    EXPECT_EQ(pageTexts(), (Texts{{"h0", "地下戦略基地"},
                                  {"h1", "設置数: 0"},
                                  {"b3", "秘密基地みたいで最高にかっこいい！"},
                                  {"price", "280,908"},
                                  {"pts", "PTS"}}));
    game().popupItem = 1;
    game().popupItemUnlocked = false;
    dialog().show(4);
    EXPECT_EQ(pageTexts(), (Texts{{"title", "UpgradeがLockされています"},
                                  {"description", "地下戦略基地の設置数が20必要です。"}}));
    // The button hands out its image as a general node; the cast gives null if it isn't a sprite,
    // and the check below stops the test before the texture is read.
    auto* button = dynamic_cast<engine::Sprite*>(dialog().purchaseButton->getNormalImage());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->getTexture()->getPath().ends_with("UI/btn_purchase_jp.png"));
}

TEST_F(BaseDialogTest, PtsStartsTenPastThePricesRightEdge) {
    buildField();
    // Three bases in row 9 give a long price, so a PTS label placed at a fixed spot rather than by
    // the price's width would miss the gap.
    game().baseLevel[9] = 3;
    open(9);
    const engine::Label& price = *dialog().priceLabel;
    const engine::Label& label = *dialog().ptsLabel;
    EXPECT_EQ(price.getString(), "5,188,358,144");
    // Both edges are worked out from labels centred on their position: half the width is added for
    // the right edge and taken away for the left one.
    float priceRight = price.getPositionX() + price.getContentSize().width / 2;
    float ptsLeft = label.getPositionX() - label.getContentSize().width / 2;
    EXPECT_NEAR(ptsLeft - priceRight, 10, 0.01);
}

TEST_F(BaseDialogTest, ThePriceTurnsRedWhenUnaffordableAndYellowInTheFrameThePointsReachIt) {
    buildField();
    // The score counts tenths of a point while prices are whole points. 1999 is 199.9 points, one
    // tenth short of the 200 for the first base, and 2000 is exactly enough.
    game().score = 1999;
    open(1);
    EXPECT_EQ(dialog().priceLabel->getColor(), kRed);
    EXPECT_EQ(dialog().ptsLabel->getColor(), kRed);
    game().score = 2000;
    // One frame suffices because the owner's tick runs the dialog's update, which compares the
    // price with the score again.
    step();
    EXPECT_EQ(dialog().priceLabel->getColor(), kYellow);
    EXPECT_EQ(dialog().ptsLabel->getColor(), kYellow);
    dialog().hide();

    struct Case {
        const char* name;
        std::function<void(Game&)> setUp;
        int category;
        bool red;
    };
    // Ten missiles and level 3 are red whatever the score, since nothing is left to buy. In the
    // last case the page is an upgrade's, but the damaged row makes the repair price of 1,000
    // points decide, so the colour is yellow.
    const Case cases[] = {
        {"ten missiles",
         [](Game& g) {
             g.defenseLevel = 10;
             g.popupMissileItem = true;
         },
         0, true},
        {"the tenth missile, affordable",
         [](Game& g) {
             g.defenseLevel = 9;
             g.popupMissileItem = true;
         },
         0, false},
        {"level 3", [](Game& g) { g.baseLevel[0] = 3; }, 0, true},
        {"level 2, affordable", [](Game& g) { g.baseLevel[0] = 2; }, 0, false},
        {"an upgrade above the points",
         [](Game& g) {
             g.popupItem = 3;
             g.popupItemUnlocked = true;
         },
         9, true},
        {"a repair within them",
         [](Game& g) {
             g.categoryDisabled[2] = true;
             g.repairCost[2] = 1000;
         },
         2, false},
        {"a repair of an upgrade page follows the repair price",
         [](Game& g) {
             g.popupItem = 3;
             g.popupItemUnlocked = true;
             g.categoryDisabled[1] = true;
             g.repairCost[1] = 1000;
         },
         1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::destroyInstance();
        game().initData();
        // This is 20,000,000,000 points, exactly the level-up price at level 2, so that case also
        // shows that a score equal to the price is enough.
        game().score = 200000000000;
        c.setUp(game());
        dialog().category = c.category;
        dialog().update();
        EXPECT_EQ(dialog().priceLabel->getColor(), c.red ? kRed : kYellow);
    }
}

TEST_F(BaseDialogTest, TheFirstBaseOfARowClosesTheDialogAndIgnoresASecondPress) {
    buildField();
    game().score = 2000;
    open(1);
    const auto before = storedValues();
    // A real tap at the button's place on screen, so the menu's touch handling is covered as well
    // as the handler.
    driver().tap(dialog().purchaseButton->convertToWorldSpaceAR(engine::Vec2::ZERO));
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(game().baseLevel[1], 1);
    // The whole map is compared, so a write to some other key would fail the test as surely as a
    // missing one.
    EXPECT_EQ(writtenSince(before), (std::map<std::string, std::string>{
                                        {"DATA_SAVE_SCORE", "0"},
                                        {"DATA_SAVE_USER_LATER_LEVEL_[1]", "1"},
                                        {"DATA_SAVE_USER_DISABLE_CATEGORY_[1]", "0"},
                                    }));
    EXPECT_EQ(takeSounds(), (Strings{"add_base.mp3", "menu_in_out.mp3", "build_repair_base.mp3"}))
        << "the row's panel slides to rest between the purchase and the closing";
    EXPECT_EQ(row(1).GetEnableForward(), 1) << "the rows are redrawn with the new base";
    EXPECT_EQ(pageTexts().at("h1"), "Quantity: 1");

    // 10,000 points would easily pay for another base, so a refusal here can only come from the
    // closing, not from the price.
    game().score = 100000;
    buy();
    EXPECT_EQ(game().baseLevel[1], 1) << "nothing is sold while the dialog closes";
    EXPECT_EQ(game().score, 100000);
    stepSeconds(0.5);
    EXPECT_FALSE(dialog().rootNode->isVisible());
    EXPECT_FALSE(game().dialogOpen);
    EXPECT_FALSE(game().basePopupShown);
}

TEST_F(BaseDialogTest, FurtherBasesKeepTheDialogOpenOnTheNextPrice) {
    game().baseLevel[1] = 2;
    buildField();
    // 460 is 46 points, the exact price with two bases in the row. The purchase empties the score,
    // and the label moves on to 52, the price with three.
    game().score = 460;
    open(1);
    buy();
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(game().baseLevel[1], 3);
    EXPECT_EQ(pageTexts().at("h1"), "Quantity: 3");
    EXPECT_EQ(pageTexts().at("price"), "52");
    EXPECT_EQ(takeSounds(), Strings{"add_base.mp3"});
    // Twice the half second in which other tests see a closing finish, so a closing started by the
    // purchase would have hidden the dialog by now.
    stepSeconds(1);
    EXPECT_TRUE(dialog().rootNode->isVisible());
    EXPECT_EQ(row(1).GetEnableForward(), 3);
}

TEST_F(BaseDialogTest, AnUnaffordablePurchaseShakesWithTheFailSoundAndChangesNothing) {
    buildField();
    game().score = 1999;
    open(1);
    const auto before = storedValues();
    buy();
    EXPECT_EQ(takeSounds(), Strings{"purchase_fail.mp3"});
    EXPECT_TRUE(writtenSince(before).empty());
    EXPECT_EQ(game().score, 1999);
    // The shake is an action on the content node, so it takes a frame before the position differs
    // from the centre.
    step();
    EXPECT_GT(contentPosition().x, Game::SCREEN_CENTER.x) << "the shake starts to the right";
    stepSeconds(0.2);
    // The position must match exactly: a shake that ended slightly off would push the content
    // further away with each failed press.
    EXPECT_EQ(contentPosition(), Game::SCREEN_CENTER);
    EXPECT_TRUE(dialog().rootNode->isVisible());
}

TEST_F(BaseDialogTest, AnUpgradeIsStoredWithTheScoreAndClosesTheDialog) {
    game().baseLevel[7] = 60;
    buildField();
    step();
    // 36,368,762,706 points, the exact price of this upgrade, so the score ends at 0.
    game().score = 363687627060;
    // The row counts its upgrades from 0, so 1 is the second one, kept in upgradeBought[7][1]. The
    // dialog's popupItem counts from 1, as 0 stands for the base itself.
    row(7).ItemBtnCallback(nullptr, 1);
    // The request comes from the row here, not from open(), so open()'s steps are repeated: a
    // frame to show the page, half a second to grow, then the opening sounds dropped.
    step();
    stepSeconds(0.5);
    takeSounds();
    const auto before = storedValues();
    buy();
    EXPECT_EQ(game().score, 0);
    EXPECT_TRUE(game().upgradeBought[7][1]);
    EXPECT_EQ(writtenSince(before), (std::map<std::string, std::string>{{"DATA_SAVE_SCORE", "0"},
                                                                        {"DATA_UNLOCK_LIST_[7]_[1]", "1"}}));
    EXPECT_EQ(takeSounds(), Strings{"menu_in_out.mp3"});
    EXPECT_FALSE(dialog().purchaseButton->isEnabled());
    step();
    // 60 bases at 13,365 each, times 20 for the second upgrade, make 16,038,000.
    EXPECT_EQ(row(7).getAttackBySecond(), 60 * 13365 * 20);
    EXPECT_TRUE(row(7).upgradeBoughtIcons[1]->isVisible());
    stepSeconds(0.5);
    EXPECT_FALSE(dialog().rootNode->isVisible());
}

TEST_F(BaseDialogTest, TheTenthMissileShowsMaxLevelAndShakesSilentlyAndAFurtherPressFails) {
    buildField();
    game().defenseLevel = 9;
    // 10,000,000,000 points, exactly the price of the tenth missile.
    game().score = 100000000000;
    game().popupMissileItem = true;
    open(0);
    EXPECT_EQ(pageTexts().at("price"), "10,000,000,000");
    const auto before = storedValues();
    buy();
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(game().defenseLevel, 10);
    EXPECT_EQ(writtenSince(before),
              (std::map<std::string, std::string>{{"DATA_SAVE_SCORE", "0"}, {"DEFENSE_LEVEL", "10"}}));
    EXPECT_EQ(pageTexts().at("price"), "MAX LEVEL");
    EXPECT_EQ(pageTexts().count("pts"), 0u);
    EXPECT_EQ(takeSounds(), Strings{"add_base.mp3"});
    step();
    EXPECT_GT(contentPosition().x, Game::SCREEN_CENTER.x) << "shaken without the fail sound";
    stepSeconds(0.3);

    // Far more than the last missile cost, so the failure comes from the limit of ten and not from
    // the price.
    game().score = 1000000000000000;
    buy();
    EXPECT_EQ(takeSounds(), Strings{"purchase_fail.mp3"});
    EXPECT_EQ(game().defenseLevel, 10);
    EXPECT_TRUE(dialog().rootNode->isVisible());
}

TEST_F(BaseDialogTest, TheCloseButtonForgetsTheMissileItemAHideDoesNot) {
    buildField();
    game().popupMissileItem = true;
    open(0);
    // hide() leaves the missile choice alone, so the next opening of category 0 shows the missiles
    // again. The close button clears it, but only when the closing has ended, so the page doesn't
    // turn into the level-up while it is still on screen.
    dialog().hide();
    EXPECT_TRUE(game().popupMissileItem);
    open(0);
    EXPECT_EQ(pageTexts().at("h0"), "AUTO DEFENSE MISSILES");
    dialog().cancelBtnCallback(nullptr);
    EXPECT_EQ(takeSounds(), Strings{"menu_in_out.mp3"});
    EXPECT_TRUE(game().popupMissileItem) << "until the closing ends";
    stepSeconds(0.5);
    EXPECT_FALSE(game().popupMissileItem);
    EXPECT_FALSE(dialog().rootNode->isVisible());
    EXPECT_FALSE(game().dialogOpen);
}

TEST_F(BaseDialogTest, AShowDuringAClosingStaysOpen) {
    buildField();
    open(1);
    dialog().cancelBtnCallback(nullptr);
    // Stops partway through the closing. If the old closing kept running after the new page opens,
    // its end would hide that page or leave the content at the wrong scale.
    stepSeconds(0.25);
    open(2);
    stepSeconds(1);
    EXPECT_TRUE(dialog().rootNode->isVisible());
    EXPECT_EQ(dialog().contentNode->getScale(), 1);
    EXPECT_EQ(pageTexts().at("h0"), "Advanced Forward Base");
}

TEST_F(BaseDialogTest, TheMotherBaseLevelsUpOnceAPageAndNotAtAllAtLevelThree) {
    buildField();
    // 200,000 points, the exact price of the first level-up.
    game().score = 2000000;
    open(0);
    const auto before = storedValues();
    buy();
    EXPECT_EQ(game().baseLevel[0], 1);
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(writtenSince(before), (std::map<std::string, std::string>{
                                        {"DATA_SAVE_SCORE", "0"},
                                        {"DATA_SAVE_USER_LATER_LEVEL_[0]", "1"},
                                        {"DATA_SAVE_USER_CANNON_TYPE", "2"},
                                    }))
        << "the mother base keeps its new cannon";
    EXPECT_EQ(motherBase().cannonType(), 2);
    EXPECT_EQ(takeSounds(), (Strings{"build_repair_base.mp3", "menu_in_out.mp3"}));
    // 100,000,000,000 points are enough for the next level too, so only the rule of one level-up a
    // page holds the second press back.
    game().score = 1000000000000;
    buy();
    EXPECT_EQ(game().baseLevel[0], 1) << "the page on screen sold level 2, not level 3";
    stepSeconds(0.5);
    EXPECT_FALSE(dialog().rootNode->isVisible());

    game().baseLevel[0] = 3;
    // Close to the largest signed 64-bit value, about 9.22 x 10^18, so level 3 refuses even with a
    // score that could pay for anything sold here.
    game().score = 9000000000000000000;
    open(0);
    const auto atMax = storedValues();
    buy();
    EXPECT_EQ(game().baseLevel[0], 3);
    EXPECT_EQ(game().score, 9000000000000000000);
    EXPECT_TRUE(writtenSince(atMax).empty());
    EXPECT_EQ(takeSounds(), Strings{"purchase_fail.mp3"});
    EXPECT_EQ(motherBase().cannonType(), 2) << "no cannon changed since the one level-up";
}

TEST_F(BaseDialogTest, ARowDamagedUnderItsOpenPageClosesTheDialogAndSellsNothing) {
    game().baseLevel[3] = 25;
    buildField();
    game().score = 10000000;
    game().popupItem = 1;
    game().popupItemUnlocked = true;
    open(3);

    // The hit lands before the press in the same frame: the press buys nothing.
    game().categoryDisabled[3] = true;
    // No frame has run since the hit, so update() has had no chance to close the page. The handler
    // must notice the damage by itself, and it hides the dialog at once, without a closing
    // animation.
    buy();
    EXPECT_FALSE(game().upgradeBought[3][0]);
    EXPECT_EQ(game().score, 10000000);
    EXPECT_FALSE(dialog().rootNode->isVisible());
    EXPECT_FALSE(game().dialogOpen);

    // The hit lands while the page is open: the next frame closes it.
    game().categoryDisabled[3] = false;
    open(3);
    game().categoryDisabled[3] = true;
    // Within this one tick the dialog's update comes before the rows' damage checks, so the page
    // closes and the row takes on its damaged state in the same frame.
    step();
    EXPECT_FALSE(dialog().rootNode->isVisible());
    EXPECT_TRUE(row(3).isDisableCategory());
}

TEST_F(BaseDialogTest, TheTutorialsBuildMovesEightToNineAndItsCloseButtonsWait) {
    setTutorialStatus(8);
    buildField();
    game().score = 2000;
    game().tutorialSubStep = 6;
    game().fingerShown = true;
    open(1);
    // During this tutorial step the close button does nothing: no sound, and the dialog is still
    // there after the time a closing takes. Otherwise the player could leave without the base the
    // tutorial waits for.
    dialog().cancelBtnCallback(nullptr);
    stepSeconds(0.5);
    EXPECT_TRUE(dialog().rootNode->isVisible()) << "the tutorial waits for the build";
    EXPECT_TRUE(takeSounds().empty());
    const auto before = storedValues();
    buy();
    EXPECT_EQ(tutorialStatus(), 9);
    EXPECT_EQ(game().tutorialSubStep, 7);
    EXPECT_FALSE(game().fingerShown);
    // The status is stored, but the sub-step and the finger change in Game alone, as their absence
    // from this exact list shows.
    EXPECT_EQ(writtenSince(before), (std::map<std::string, std::string>{
                                        {"DATA_SAVE_SCORE", "0"},
                                        {"DATA_SAVE_TUTORIAL_STATUS", "9"},
                                        {"DATA_SAVE_USER_LATER_LEVEL_[1]", "1"},
                                        {"DATA_SAVE_USER_DISABLE_CATEGORY_[1]", "0"},
                                    }));
}

TEST_F(BaseDialogTest, TheTutorialsRepairMovesThirteenToFourteen) {
    setTutorialStatus(13);
    game().baseLevel[1] = 1;
    game().categoryDisabled[1] = true;
    game().score = 12345;
    // Building the field also works out the repair cost, so the base, the damage and the score
    // must be set before it.
    buildField();
    // 5% of 1,234.5 is 61.725, cut down to 61 whole points. Paying takes 610 tenths from the
    // score: 12345 - 610 = 11735.
    EXPECT_EQ(game().repairCost[1], 61) << "5% of 1,234.5 points, under the cap of 100 seconds of one base";
    game().tutorialSubStep = 4;
    game().fingerShown = true;
    open(1);
    EXPECT_EQ(pageTexts().at("h0"), "Quick Repair Units");
    dialog().cancelBtnCallback(nullptr);
    EXPECT_TRUE(takeSounds().empty());
    const auto before = storedValues();
    buy();
    EXPECT_EQ(game().score, 11735);
    EXPECT_EQ(tutorialStatus(), 14);
    EXPECT_EQ(game().tutorialSubStep, 7);
    EXPECT_FALSE(game().fingerShown);
    EXPECT_FALSE(game().categoryDisabled[1]);
    EXPECT_FALSE(row(1).isDisableCategory()) << "the redraw repaired the row";
    EXPECT_EQ(writtenSince(before), (std::map<std::string, std::string>{
                                        {"DATA_SAVE_SCORE", "11735"},
                                        {"DATA_SAVE_TUTORIAL_STATUS", "14"},
                                        {"DATA_SAVE_USER_DISABLE_CATEGORY_[1]", "0"},
                                    }));
    EXPECT_EQ(takeSounds(), (Strings{"build_repair_base.mp3", "menu_in_out.mp3", "build_repair_base.mp3"}))
        << "a row of one base closes twice";
    stepSeconds(0.5);
    EXPECT_FALSE(dialog().rootNode->isVisible());
    EXPECT_EQ(row(1).GetEnableForward(), 1);
}

TEST_F(BaseDialogTest, AShowForNoCategoryIsDroppedWithALogLine) {
    buildField();
    game_test::LogCapture log;
    // Categories run from 0 for the mother base to 9 for the last row, so 12 has no page; the
    // dialog must stay hidden rather than show whatever its labels held.
    dialog().show(12);
    EXPECT_FALSE(dialog().rootNode->isVisible());
    EXPECT_TRUE(log.saw("no base dialog for category 12"));
}

}  // namespace
