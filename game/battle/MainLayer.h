#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Lifeline.h"

namespace engine {
class Label;
class Layer;
class Menu;
class MenuItem;
class MenuItemImage;
class Node;
class ProgressBar;
class Ref;
class Sprite;
}  // namespace engine
class ScrollMenu;

// The mother base, row 0 at the bottom of the battle layer: its cannon type (1..4), which fixes
// the base's attack power and its shot; the mega cannon (20 taps charge it, it opens, fires a
// bullet or a beam up to the monster and closes); the slide-in panel with the level, the shot's
// damage, the level-up and missile buttons; and the six points the base's soldiers start from.
//
// It talks to the battlefield's owner only through Game's one-shot flags: Game::cannonFired when
// a shot reaches the monster (at once for a bullet, 1.0 s later for a beam), Game::cannonCutIn for
// the first shot of an opening, Game::popupRequest for the base dialog. The owner builds it with
// init, calls update first in every battle tick and applies the shot. Its nodes belong to the
// battle layer's scene graph. Main thread only.
class MainLayer {
public:
    // Builds everything on the battle layer; the row number is not used.
    void init(engine::Layer* battleLayer, int row);
    // The per-frame step: starts a pending shot once no cut-in runs, closes a base held open once
    // its charge has drained, shows the missile count.
    void update(float dt);
    // The base's attack power per second, in points.
    int64_t getAttackBySecond() const { return attackPerSecond[cannonType_ - 1]; }
    // 1..4, the type the base shows; every table below is read at cannonType() - 1.
    int32_t cannonType() const { return cannonType_; }
    // Switches the base to a cannon type and empties the charge; 0 and other values outside 1..4
    // are stored as given and shown as the nearest type.
    void ChangeCannon(int type);
    // Enables the cannon's and the toggle's menus as a dialog closes (true) or opens (false); the
    // tutorial's waiting statuses override it.
    void setTouchEnable(bool enable);
    // Slides the panel in (true) or out (false).
    void setEnableMenu(bool show);
    float GetCannonSizeW() const;
    float GetCannonSizeH() const;
    // Soldier start point i, 0..5.
    engine::Vec2 GetAIVec2(int i) const;
    // Decimal text with "," every three digits.
    static std::string GetStringByScore(long long value);

    // Button and action callbacks.
    void CannonbtnCallback(engine::Ref* sender);
    void setLoopCannonCourtCallback(engine::Ref* sender);
    void setFireCallback(engine::Ref* sender, bool repeated);
    void DisableCannonCallback(engine::Ref* sender);
    void IdleCannonCallback(engine::Ref* sender);
    void RemoveSpriteCallback(engine::Ref* sender, engine::Sprite* sprite);
    void EnableMenubtnCallback(engine::Ref* sender);
    void EnableMenuFinishCallback(engine::Ref* sender);
    void UpgradeBtnCallback(engine::Ref* sender);
    void AutoDefenseBtnCallback(engine::Ref* sender);

    // Charge of the mega cannon, 0..100, 5 a tap.
    int32_t charge = 0;
    // A full charge waits for the next update to fire.
    bool firePending = false;
    engine::Layer* battleLayer = nullptr;
    engine::Sprite* baseLight = nullptr;
    engine::Sprite* nextOutline = nullptr;
    engine::Sprite* currentOutline = nullptr;
    engine::Sprite* gaugeFull = nullptr;
    engine::ProgressBar* gaugeBar = nullptr;
    engine::Vec2 soldierPoints[6];
    float cannonSizeOffset[4] = {};
    // The panel is out of view.
    bool menuClosed = false;
    engine::Node* menuPanel = nullptr;
    // The charge gauge; hidden while no charge is held.
    engine::Node* gauge = nullptr;
    // Parent of every shot effect.
    engine::Node* effectLayer = nullptr;
    // Parent of the base, its light and the cannon menu; shaken on each tap.
    engine::Node* baseNode = nullptr;
    ScrollMenu* cannonMenu = nullptr;
    // The tap area of the base.
    engine::MenuItemImage* cannonButton = nullptr;
    engine::MenuItemImage* menuToggleButton = nullptr;
    engine::Sprite* gaugeFrame = nullptr;
    engine::Sprite* baseSprite = nullptr;
    engine::MenuItemImage* levelUpButton = nullptr;
    // 0 closed, 1 firing a full charge, 2 open after a shot, 3 closing, 4 held open by a new charge.
    int32_t cannonState = 0;
    // Shots since the base last opened from closed; only the first raises the cut-in.
    int32_t shotsSinceOpen = 0;
    engine::Menu* menuToggleMenu = nullptr;
    int32_t openFrames[4] = {};
    engine::Vec2 openOffset[4];
    // The shot starts at the base's height + 100 - this y.
    engine::Vec2 muzzleOffset[4];
    // One shot's damage in points (the monster deals it from its own copy of the table).
    int64_t shotDamage[4] = {};
    int64_t attackPerSecond[4] = {};
    engine::Label* missileCountLabel = nullptr;
    engine::Label* levelLabel = nullptr;
    engine::Label* attackLabel = nullptr;
    // "LEVEL MAX" in place of the next level's outline, once the base has reached type 4.
    engine::Label* levelMaxLabel = nullptr;

private:
    // The one writer of cannonType_, which keeps it within 1..4: 0 shows as 1, and another value
    // outside logs and shows as the nearest type.
    void setCannonType(int type);
    void SetAIPos();
    // Builds the slide-in menu panel (the name is the game's: it buys nothing), in steps: the panel
    // node, its pictures, the level and attack labels, the missile part, the level-up button, the
    // menu of the two buttons, then the toggle that slides the panel.
    void Upgrade();
    float panelLabelX() const;
    const engine::Sprite* addPanelPictures(float tablet);
    void addLevelAndAttackLabels(const engine::Sprite& background, bool japanese);
    engine::MenuItem* addMissilePart(const engine::Sprite& background, bool japanese);
    void addLevelUpButton(const engine::Sprite& background);
    void addMenuToggle(float tablet);
    void ChangeCannonSp(int type);
    void AddCannonFire();
    void addBullet(float muzzle, float end, float impact);
    void addBeam(float muzzle, float end, float impact);
    void addExplosion(float impact, float wait);
    engine::Sprite* addEffect(const std::string& file, engine::Vec2 position, int z);
    std::string baseFile(const char* rest) const;
    // Where the base of the current type stands closed.
    engine::Vec2 restingPlace() const;

    int32_t cannonType_ = 1;
    // Guards every call-back this base hands out (LayerManager.h, Lifetimes).
    engine::Lifeline lifeline{"the mother base"};
};
