#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Lifeline.h"
#include "engine/base/Ref.h"

namespace engine {
class Event;
class Label;
class Layer;
class Menu;
class MenuItemImage;
class Node;
class Sprite;
class Touch;
}  // namespace engine
class BaseDialogOwner;
struct RowConstants;

// One forward-base row between the mother base and the monster, the one shape of Level1 to
// Level9: a wall, up to 30 base pictures in two blocks above it, and a slide-in panel from which
// the player builds the row's bases and buys its upgrades. The row never sells anything itself:
// its buttons and a tap on its damaged banner write Game's request for the base dialog. It adds
// its attack per second to the battle, notices the damage a fireball does (Game::categoryDisabled)
// and shows it until the dialog repairs the row.
//
// The battlefield's owner makes the nine rows, calls init once per battle scene and drives them
// from its frame update and touch routing. Every node is a child of the battle layer (directly or
// through the row's nodes) and belongs to the scene graph; the row keeps non-owning pointers,
// except for the stripes of the damaged banner, which it retains. Main thread only.
//
// While Game::dialogOpen is set the row takes no input at all: the battlefield's touch is switched
// back on at the end of every frame, dialog or not, and a dialog does not cover the rows' buttons.
class ForwardBaseRow {
public:
    static constexpr int kBaseSlots = 30;

    // Row n = 1..9; Level1 to Level9 name the nine.
    explicit ForwardBaseRow(int row);
    // Virtual: Level1 to Level9 derive from it, and a row may be owned by its base.
    virtual ~ForwardBaseRow();
    ForwardBaseRow(const ForwardBaseRow&) = delete;
    ForwardBaseRow& operator=(const ForwardBaseRow&) = delete;

    // Construction, layout and the starting state (ForwardBaseRow.cpp).

    // n sets the row's height, wall picture, the depth of its base pictures and its upgrade
    // pictures; the row's class fixes everything else. The owner passes the class's own number.
    void init(engine::Layer* battleLayer, int n);

    // Building, menus and input (ForwardBaseRowInput.cpp).

    // After every purchase for a row: the repair refresh, the wall closing once the row below has
    // a base, the fade-in of newly bought base pictures, the count.
    void BuildForward();
    // After the row's first base: the panels go to rest, and the next opening shows the upgrades.
    void isBuild();
    // The visible base pictures; always a prefix of bases.
    int GetEnableForward() const;
    // Where a soldier of this row starts: a visible base picked at random, moved down by the row's
    // spawn offset. A row without a visible base answers its first place and logs.
    engine::Vec2 GetCharCreatePoint() const;
    // The depth of the base pictures and of the wall follows the stage, as the soldiers' does.
    void ChangeForwardByZ();
    void setVisableByEnableLevel(int stage);
    void EnableBtnByLv(int stage);
    // The owner's input switch for the row; the row's buttons act only while it is on.
    void setTouchEnable(bool on);
    // Slides both panels to the rest place (true) or into view (false), and the toggle with them.
    void setEnableMenu(bool toRest);
    void EnableMenubtnCallback(engine::Ref* sender);
    void EnableMenuFinishCallback(engine::Ref* sender);
    // The build and add buttons, and a tap on the damaged banner: asks for the dialog's build,
    // add or repair page.
    void updatebtnCallback(engine::Ref* sender);
    // Upgrade button k = 0..2: asks for the dialog's page of upgrade k + 1.
    void ItemBtnCallback(engine::Ref* sender, int k);
    // A tap on the damaged banner, the battle view scrolled by offsetY. Always true.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event, float offsetY);
    void onTouchMoved(engine::Touch* touch, engine::Event* event, float offsetY);
    void onTouchEnded(engine::Touch* touch, engine::Event* event, float offsetY);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event, float offsetY) {}
    // Decimal text with "," every three digits.
    static std::string GetStringByScore(long long value);

    // Damage and attack power (ForwardBaseRowDamage.cpp).

    // Bases x power per base x the highest upgrade's multiplier, 0 while damaged; also keeps the
    // attack label and the upgrade buttons' marks current.
    int64_t getAttackBySecond();
    // The per-frame damage check: a new damage fixes and stores the repair price and starts the
    // burning display, with explosion sounds when sound is true (not while the battle is built).
    void disableCategory(bool sound);
    // The damaged row's frame step: the stripes scroll, the panels stay at rest, no toggle.
    void updateDamage();
    bool isDisableCategory() const { return damaged; }
    void FireAnCallback(engine::Ref* sender, int fire, engine::Sprite* sprite, int kind);
    void SmokeAnCallback(engine::Ref* sender, int smoke, engine::Sprite* sprite);

    // Not owned; set before init. Null, there is no rest popup to ask about.
    BaseDialogOwner* owner = nullptr;

    engine::Menu* toggleMenu = nullptr;
    engine::Node* wallRoot = nullptr;
    engine::Node* rightWallNode = nullptr;
    engine::Node* leftWallNode = nullptr;
    engine::Node* railNode = nullptr;
    // The panel of a row without a base, and the one with its upgrades; one at most is visible.
    engine::Node* menuBatch = nullptr;
    engine::Node* upgradeBatch = nullptr;
    // The panels stand in view (x -930); at x 0 they rest out of view.
    bool menuShown = false;
    // Rows 2..9: the wall halves stand closed. Row 1's wall never opens.
    bool wallClosed = false;
    engine::MenuItemImage* toggleButton = nullptr;
    // Holds the damage display; it has children exactly while the row shows its damage.
    engine::Node* effectsNode = nullptr;
    // Even k is place k / 2 of the left block, odd k place k / 2 of the right block, so the bases
    // appear alternately left and right as the row grows.
    engine::Sprite* bases[kBaseSlots] = {};
    engine::Vec2 basePositions[kBaseSlots];
    bool bannerTouchArmed = false;
    engine::Vec2 bannerTouchStart;
    engine::Sprite* damagedBanner = nullptr;
    engine::Sprite* upgradeBoughtIcons[3] = {};
    // A visible lock means locked; a visible bought mark means bought.
    engine::Sprite* upgradeLockedIcons[3] = {};
    engine::Sprite* wallSprite = nullptr;
    engine::Layer* battleLayer = nullptr;
    engine::Label* attackLabel = nullptr;
    engine::Label* countLabel = nullptr;
    std::vector<engine::RefPtr<engine::Sprite>> backlines;
    // The row's own view of its damage; the monster aims and the attack counts by it.
    bool damaged = false;

    // 1..9, fixed at construction.
    int number() const;

private:
    bool isFirstRow() const { return number() == 1; }
    // Row 1 in the tutorial's build or repair lesson, at the phase where the hint points at it.
    bool tutorialWaitsForATap() const;
    void requestBaseDialog();
    // The two slide-in panels, in steps: the build panel, the upgrade panel, both onto the battle
    // layer, then the toggle that slides them.
    void buildPanels(int n, float wallY, bool tablet, bool japanese);
    std::string rowName(bool japanese) const;
    void buildBuildPanel(float panelY, float tabletShift, bool japanese);
    void buildUpgradePanel(int n, float panelY, float tabletShift, bool japanese);
    void addPanelsToBattleLayer();
    void buildToggle(float wallY, float tabletShift);
    void buildBasePictures(int n, float wallY, bool tablet);
    // A new damage, in steps: the repair price stored and the bases hidden, then the display at
    // the banner's height: explosions, fires with their smoke, the blinking banner and the
    // stripes under it.
    void showDamage(bool sound);
    void recordDamage();
    void addExplosions(float bannerY, bool sound);
    void addFiresAndSmoke(float bannerY);
    void addDamagedBanner(float bannerY);
    void addBannerStripes(float bannerY);
    void clearDamageDisplay();

    const RowConstants* constants;
    // Where the toggle stands with the panels at rest: every slide ends at it or 86 above it.
    engine::Vec2 toggleHome;
    // Guards every call-back this row hands out (LayerManager.h, Lifetimes).
    engine::Lifeline lifeline{"a forward-base row"};
};

class Level1 final : public ForwardBaseRow {
public:
    Level1() : ForwardBaseRow(1) {}
};
class Level2 final : public ForwardBaseRow {
public:
    Level2() : ForwardBaseRow(2) {}
};
class Level3 final : public ForwardBaseRow {
public:
    Level3() : ForwardBaseRow(3) {}
};
class Level4 final : public ForwardBaseRow {
public:
    Level4() : ForwardBaseRow(4) {}
};
class Level5 final : public ForwardBaseRow {
public:
    Level5() : ForwardBaseRow(5) {}
};
class Level6 final : public ForwardBaseRow {
public:
    Level6() : ForwardBaseRow(6) {}
};
class Level7 final : public ForwardBaseRow {
public:
    Level7() : ForwardBaseRow(7) {}
};
class Level8 final : public ForwardBaseRow {
public:
    Level8() : ForwardBaseRow(8) {}
};
class Level9 final : public ForwardBaseRow {
public:
    Level9() : ForwardBaseRow(9) {}
};
