/*
 * Builds one row's scene nodes for a battle, then sets what is visible from the base count and
 * damage flag held in Game. init is the entry point, and the wall comes first because its height
 * places the panels, the toggle and the base pictures. The starting state is applied last, since
 * it touches labels, pictures and the button made by the earlier steps. Buttons hand their presses
 * to the row's call-backs through the lifeline.
 */
#include "game/bases/ForwardBaseRow.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/app/Game.h"
#include "game/bases/RowConstants.h"
#include "game/bases/RowWall.h"
#include "game/bases/ZOrders.h"
#include "game/common/Device.h"
#include "game/common/NumberText.h"
#include "game/platform/CommonFunction.h"
#include "game/ui/TextLabel.h"

using engine::formatString;
using engine::Vec2;

namespace {

const engine::Color3B kCountColour{150, 43, 11};
// The panels' centres stand this far right of their picture's width.
constexpr float kPanelMargin = 100;

// The default anchor is the middle of the left edge, so text grows rightwards from position. The
// label comes back without a parent, and the caller has to add it to a panel.
engine::Label* panelLabel(const std::string& text, const std::string& font, float size, Vec2 position,
                          const engine::Color3B& colour, Vec2 anchor = {0, 0.5f}) {
    engine::Label* label = engine::Label::createWithTTF(text, font, size);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    label->setColor(colour);
    return label;
}

// Unlike panelLabel, this attaches the sprite before returning it; the caller only has to place
// it.
engine::Sprite* panelSprite(const std::string& file, engine::Node* parent, int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

// Only the address of the constants is kept, so they must outlive the row. number() reads the
// row's number from them as well.
ForwardBaseRow::ForwardBaseRow(int row) : constants(&rowConstants(row)) {}

// Destroying the row drops the references that backlines holds on the banner's stripes; the other
// nodes are plain pointers and are left to the scene graph.
ForwardBaseRow::~ForwardBaseRow() = default;

int ForwardBaseRow::number() const {
    return constants->row;
}

// n chooses the wall picture, depth and upgrade pictures, while row indexes Game's arrays and
// chooses the base and outline pictures. The two must be equal, or the row would show one number's
// art with another's state.
void ForwardBaseRow::init(engine::Layer* layer, int n) {
    const Game& game = *Game::getInstance();
    const int row = number();
    battleLayer = layer;
    const bool tablet = CommonFunction::getInstance()->isTablet();
    const bool japanese = isJapaneseDevice();

    // The two digits are formatted separately: n = 3 gives "BG/wall03.png".
    RowWall wall = buildRowWall(n, formatString("BG/wall%d%d.png", n / 10, n % 10));
    leftWallNode = wall.leftWallNode;
    rightWallNode = wall.rightWallNode;
    railNode = wall.railNode;
    wallSprite = wall.wallSprite;
    effectsNode = engine::Node::create();
    wallRoot = engine::Node::create();
    if (isFirstRow()) engine::log("lsdflkajsklfj:%f", wall.shadowY);
    // Row 1's wall is the battlefield's first: it stands closed from the start.
    if (!isFirstRow()) openRowWall(wall);
    wallRoot->addChild(effectsNode, 0);
    wallRoot->addChild(railNode, 0);
    wallRoot->addChild(leftWallNode, 0);
    wallRoot->addChild(rightWallNode, 0);
    wallClosed = false;
    battleLayer->addChild(wallRoot, kZBattleRowWalls);

    const float wallY = wallSprite->getPositionY();
    buildPanels(n, wallY, tablet, japanese);
    buildBasePictures(n, wallY, tablet);

    const int32_t count = game.baseLevel[row];
    // The build panel is visible and the upgrade panel hidden as built, so a row without bases
    // needs no change here.
    if (count > 0) {
        upgradeBatch->setVisible(true);
        menuBatch->setVisible(false);
        countLabel->setString(formatString("%d", count));
    }
    if (game.categoryDisabled[row]) {
        // The damage display itself comes with the row's first damage check.
        toggleButton->setVisible(false);
    } else if (!damaged) {
        // The count may exceed the picture slots: 45 bases show all 30 pictures while the label
        // still reads 45. A count of 0 shows none.
        for (int k = 0; k < std::min(count, kBaseSlots); ++k) {
            bases[k]->setVisible(true);
            bases[k]->setOpacity(255);
        }
    }
    // The wall depends on the row below, not on this row's own bases: row 2 starts closed as soon
    // as row 1 has one base. It is closed at once because this is the starting state and not a
    // purchase to animate.
    if (!isFirstRow() && game.baseLevel[row - 1] > 0 && !wallClosed) {
        closeRowWallAtOnce(wall);
        wallClosed = true;
    }
}

// The order matters: both batches must exist before the panels fill them, and the toggle takes its
// depth from menuBatch, which gets its own only when added to the battle layer.
void ForwardBaseRow::buildPanels(int n, float wallY, bool tablet, bool japanese) {
    const float tabletShift = tablet ? 80.0f : 0.0f;
    const float panelY = (wallY + 125) + 20;
    menuBatch = engine::Node::create();
    upgradeBatch = engine::Node::create();
    buildBuildPanel(panelY, tabletShift, japanese);
    buildUpgradePanel(n, panelY, tabletShift, japanese);
    addPanelsToBattleLayer();
    buildToggle(wallY, tabletShift);
}

std::string ForwardBaseRow::rowName(bool japanese) const {
    return japanese ? constants->japaneseName : constants->englishName;
}

void ForwardBaseRow::buildBuildPanel(float panelY, float tabletShift, bool japanese) {
    const Game& game = *Game::getInstance();
    engine::Sprite* panel = panelSprite("UI/menu_forward_base01.png", menuBatch, 0);
    const engine::Size panelSize = panel->getContentSize();
    panel->setPosition((panelSize.width + kPanelMargin) + tabletShift, panelY);
    engine::Sprite* outline =
        panelSprite(formatString("UI/forward base outline/forward_base0%d.png", number()), menuBatch, 0);
    outline->setPosition((panel->getPositionX() + outline->getContentSize().width) + constants->outlineOffset,
                         panelY);

    engine::Label* nameLabel =
        panelLabel(rowName(japanese), game.titleFont, japanese ? 24.0f : 26.0f,
                   {panel->getPositionX() - 170, panel->getPositionY() + panelSize.height / 2 - 25},
                   kPanelHeadingColour);
    menuBatch->addChild(nameLabel, 1);
    engine::Label* description = engine::Label::createWithTTF(
        japanese ? constants->japaneseDescription : constants->englishDescription, game.labelFont,
        japanese ? 24.0f : 28.0f, {380, 400}, engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    description->setAnchorPoint({0, 0.5f});
    // The text box is 400 high and anchored at half height, so subtracting 200 puts its top edge
    // 13 below the name's anchor point.
    description->setPosition(nameLabel->getPositionX(), (nameLabel->getPositionY() - 13) - 200);
    description->setColor(kPanelTextColour);
    menuBatch->addChild(description, 1);

    // The item belongs to the scene graph and not to the row, so the lambda's bare this is handed
    // out only under the lifeline's guard.
    auto* build = engine::MenuItemImage::create(
        game.changeImageByLanguage("UI/btn_build_base"),
        game.changeImageByLanguage("UI/btn_build_base_press"),
        lifeline.guard([this](engine::Ref* sender) { updatebtnCallback(sender); }));
    build->setPosition((panel->getPositionX() + build->getContentSize().width / 2) - 10,
                       outline->getPositionY() - 50);
    engine::Menu* buildMenu = engine::Menu::create(build);
    buildMenu->setPosition(Vec2::ZERO);
    menuBatch->addChild(buildMenu, 0);
}

void ForwardBaseRow::buildUpgradePanel(int n, float panelY, float tabletShift, bool japanese) {
    const Game& game = *Game::getInstance();
    engine::Sprite* upgradePanel = panelSprite("UI/menu_forward_base02.png", upgradeBatch, 0);
    const engine::Size upgradeSize = upgradePanel->getContentSize();
    upgradePanel->setPosition((upgradeSize.width + kPanelMargin) + tabletShift, panelY);
    const float upgradeX = upgradePanel->getPositionX();
    const float upgradeY = upgradePanel->getPositionY();
    upgradeBatch->addChild(panelLabel(rowName(japanese), game.titleFont, 20, {upgradeX - 162, upgradeY + 15},
                                      kPanelHeadingColour),
                           1);
    // The zero is a placeholder until getAttackBySecond writes the real figure.
    attackLabel = panelLabel("ATTACK POWER: 0", game.titleFont, 24,
                             {upgradeX - 162, upgradeY + upgradeSize.height / 2 - 25}, kPanelHeadingColour);
    upgradeBatch->addChild(attackLabel, 1);

    auto* add = engine::MenuItemImage::create(
        "UI/btn_add.png", "UI/btn_add_press.png",
        lifeline.guard([this](engine::Ref* sender) { updatebtnCallback(sender); }));
    const float addWidth = add->getContentSize().width;
    add->setPosition((upgradeX + addWidth / 2) - 20, upgradeY - 30);
    engine::Menu* upgradeMenu = engine::Menu::create(add);
    for (int k = 0; k < 3; ++k) {
        // The leading 0 is fixed text, so n must be a single digit: n = 4 and k = 0 give
        // "04_01.png".
        const std::string picture = formatString("UI/forward base upgrades/0%d_0%d.png", n, k + 1);
        // k is captured by value because the loop has ended long before a press arrives.
        auto* upgrade = engine::MenuItemImage::create(
            picture, picture, lifeline.guard([this, k](engine::Ref* sender) { ItemBtnCallback(sender, k); }));
        // The three buttons stand 176, 256 and 336 to the right of the add button.
        upgrade->setPosition(add->getPositionX() + 176 + 80 * static_cast<float>(k), upgradeY - 37);
        upgradeMenu->addChild(upgrade);
        upgradeBoughtIcons[k] = panelSprite("UI/forward base upgrades/upgrade_bought.png", upgradeBatch, 1);
        upgradeBoughtIcons[k]->setPosition(upgrade->getPosition());
        upgradeBoughtIcons[k]->setVisible(false);
        // The lock stays visible, unlike the bought mark, so an upgrade counts as locked until
        // getAttackBySecond refreshes the marks.
        upgradeLockedIcons[k] = panelSprite("UI/forward base upgrades/upgrade_locked.png", upgradeBatch, 1);
        upgradeLockedIcons[k]->setPosition(upgrade->getPosition());
    }
    // Anchored at its right edge, the number grows leftwards as it gains digits and keeps its
    // distance from the add button's picture.
    countLabel = panelLabel("0", game.titleFont, 40,
                            {(add->getPositionX() - addWidth / 2) + 15, add->getPositionY() - 5},
                            kCountColour, {1, 0.5f});
    upgradeBatch->addChild(countLabel, 1);
    // The marks sit in upgradeBatch and the buttons in this menu. They share positions, so the
    // menu must stay at the origin for them to line up.
    upgradeMenu->setPosition(Vec2::ZERO);
    upgradeBatch->addChild(upgradeMenu, 0);
    upgradeBatch->setVisible(false);
}

void ForwardBaseRow::addPanelsToBattleLayer() {
    battleLayer->addChild(menuBatch, kZBattleRowPanels);
    battleLayer->addChild(upgradeBatch, kZBattleRowPanels);
    if (number() == 2) {
        engine::log("MenuBatch:%d", menuBatch->getLocalZOrder());
        engine::log("UpgradeBatch:%d", upgradeBatch->getLocalZOrder());
    }
}

void ForwardBaseRow::buildToggle(float wallY, float tabletShift) {
    toggleButton = engine::MenuItemImage::create(
        "UI/btn_open_close.png", "UI/btn_open_close.png",
        lifeline.guard([this](engine::Ref* sender) { EnableMenubtnCallback(sender); }));
    // The toggle moves by half the panels' tablet shift, 40 instead of 80. The position is kept
    // because later slides are measured from it.
    toggleHome = {(Game::SCREEN_CENTER.x + 280) + tabletShift / 2,
                  ((wallY + 125) + toggleButton->getContentSize().height / 2) - 20};
    toggleButton->setPosition(toggleHome);
    toggleMenu = engine::Menu::create(toggleButton);
    toggleMenu->setPosition(Vec2::ZERO);
    battleLayer->addChild(toggleMenu, menuBatch->getLocalZOrder() + 1);
    // This hides the whole menu; init hides the button inside it for a damaged row. The two are
    // separate switches.
    toggleMenu->setVisible(false);
    menuShown = false;
}

void ForwardBaseRow::buildBasePictures(int n, float wallY, bool tablet) {
    const float centreX = Game::SCREEN_CENTER.x;
    const float spread = tablet ? 55.0f : 0.0f;
    const int depth = n * 250 + kZBattleSoldierDepth;
    const RowConstants& c = *constants;
    // The whole left block first, then the right one.
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        for (int place = 0; place < kBaseSlots / 2; ++place) {
            const float column = static_cast<float>(place % 5);
            const float blockRow = static_cast<float>(place / 5);
            engine::Sprite* base =
                engine::Sprite::create(formatString("ForwardBase/forward_base0%d.png", number()));
            const float x = left ? centreX - c.gridLeft - spread - c.columnStep * column
                                 : centreX + c.gridRight + spread + c.columnStep * column;
            const float y =
                wallY + base->getContentSize().height / 2 + c.firstRowHeight - c.rowStep * blockRow;
            base->setPosition(x, y);
            // A lower picture gets a higher order, so it is drawn over those behind it: 40 less in
            // y means 40 more in depth.
            battleLayer->addChild(base,
                                  static_cast<int>(static_cast<float>(depth) - (y - kZBattleDepthOrigin)));
            if (c.baseScale != 1) base->setScale(c.baseScale);
            base->setVisible(false);
            // Interleaves the blocks although they are built one after the other: place 7 becomes
            // slot 14 on the left and slot 15 on the right. Showing the first count slots
            // therefore keeps both sides even.
            const int k = 2 * place + side;
            bases[k] = base;
            basePositions[k] = {x, y};
        }
    }
}

// Uses no row state, hence static: 1234567 becomes "1,234,567".
std::string ForwardBaseRow::GetStringByScore(long long value) {
    return groupedNumberText(value);
}
