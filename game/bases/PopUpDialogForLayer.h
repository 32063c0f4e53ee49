#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Lifeline.h"
#include "engine/base/Ref.h"

namespace engine {
class Label;
class Menu;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace engine
struct BaseDialogTexts;

// What the base dialog and the rows ask of the battlefield's owner.
class BaseDialogOwner {
public:
    // Redraws the nine rows and the top wall after a purchase for a row.
    virtual void updateLayerInfo() = 0;
    // The mother base takes the cannon of type 1..4.
    virtual void changeCannonByLevel(int cannonType) = 0;
    // While the main scene's rest popup is up the rows' toggles ignore presses.
    virtual bool isRestPopupShown() const = 0;

protected:
    ~BaseDialogOwner() = default;
};

// What the purchase button buys (checkItemType). Damage comes first: a damaged row sells only
// its repair.
enum class BaseDialogItem {
    Upgrade = 0,
    Build = 1,
    Repair = 2,
    Missile = 3,
    MotherLevelUp = 4,
    MissileMax = 5
};
// What a row's page shows (checkTypeForWord). Here the upgrade comes first.
enum class BaseDialogPage { UnlockedUpgrade = 0, LockedUpgrade = 1, BuildPage = 2, RepairPage = 3 };

// The one modal dialog in which the player spends points on the battlefield: bases, the rows'
// upgrades and repairs, the mother base's level-ups and the auto-defence missiles, and the warning
// of a locked upgrade. A plain object the battlefield's owner makes once with init; the main scene
// adds rootNode to itself. Nothing opens it directly: the rows and the mother base write Game's
// request flags and the owner calls show with the requested category on the next frame. Main
// thread only.
//
// Every purchase matches the page on screen: a row damaged while its page is open closes the
// dialog (the frame's update, or the press itself when it comes first), and once a purchase or a
// close button has started the closing nothing more is sold. Each purchase stores the score
// before what it bought, so a kill between the two writes can lose a purchase but never give one
// away. At mother-base level 3 the level-up page shows "MAX LEVEL" and sells nothing.
class PopUpDialogForLayer {
public:
    PopUpDialogForLayer() = default;
    // The scene may keep rootNode: everything below it stops, as its buttons and its closing call
    // back into this object.
    ~PopUpDialogForLayer();
    PopUpDialogForLayer(const PopUpDialogForLayer&) = delete;
    PopUpDialogForLayer& operator=(const PopUpDialogForLayer&) = delete;

    // Builds the nodes, hides the dialog and fills the texts of the device's language.
    void init();
    // The language is chosen here, once: Japanese on Japanese devices, English elsewhere.
    void setContent();
    // Opens on category c, 0 the mother base or 1..9 a row, on the page the request flags select.
    void show(int c);
    // Every frame, open or not: the price colour, and the close of a page its row's damage has
    // made wrong.
    void update();
    // Closes at once.
    void hide();
    void ItemBtnCallback(engine::Ref* sender);
    void cancelBtnCallback(engine::Ref* sender);
    BaseDialogItem checkItemType() const;
    // For a row.
    BaseDialogPage checkTypeForWord() const;
    // The price of the next base of the row shown (despite the name: a base, not an upgrade).
    int64_t getPriceForUpgrade() const;
    // True when the price is to show red: not affordable, or nothing more to buy.
    bool changePriceColor() const;
    // Decimal text with "," every three digits.
    static std::string GetStringByScore(long long value);

    // Set by the battlefield's owner; without one, purchases redraw nothing outside the dialog.
    BaseDialogOwner* owner = nullptr;

    engine::RefPtr<engine::Node> rootNode;
    int32_t category = 1;
    engine::Sprite* windowSprite = nullptr;
    engine::Menu* mainMenu = nullptr;
    engine::Menu* warningMenu = nullptr;
    // Set once a purchase or a close button starts the closing; cleared by every show.
    bool purchaseLocked = false;
    engine::Node* contentNode = nullptr;
    engine::MenuItemImage* purchaseButton = nullptr;
    struct RowLabel {
        engine::Label* headline = nullptr;
        engine::Label* body = nullptr;
    };
    RowLabel rowLabels[6];
    engine::Label* priceLabel = nullptr;
    engine::Label* ptsLabel = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* descriptionLabel = nullptr;
    engine::Sprite* itemPicture = nullptr;
    // The texts of the language setContent chose.
    const BaseDialogTexts* texts = nullptr;

private:
    // The pages (PopUpDialogForLayerPages.cpp).
    void fillPage();
    void fillMissilePage();
    void fillLevelUpPage();
    void fillLockedPage();
    void fillUpgradePage();
    void fillBuildPage();
    void fillRepairPage();
    void clearTexts();
    void showNormalLook();
    void setPrice(const std::string& price, const std::string& pts);
    void setPrice(int64_t price) { setPrice(GetStringByScore(price), "PTS"); }
    // The purchases (PopUpDialogForLayerButtons.cpp).
    void buyForRow(BaseDialogItem item);
    void buyMissile();
    void buyMotherLevelUp();
    void closeAnimated(bool forgetMissileItem);
    void shake();
    // The mother-base level shown, 0..3.
    int motherLevel() const;
    // The upgrade the request names, 1..3, and the missiles in stock, 0..10, as indices may take them.
    int requestedUpgrade() const;
    int missilesInStock() const;
    // The row's damage when its page was filled.
    bool pageDamaged = false;
    // Guards every call-back this dialog hands out (LayerManager.h, Lifetimes).
    engine::Lifeline lifeline{"the base dialog"};
};
