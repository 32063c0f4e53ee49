#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "game/ui/UICustomPage.h"

namespace engine {
class MenuItemSprite;
class Sprite;
class Texture2D;
}  // namespace engine

// The rest popup: a framed page laid over the battlefield with an advert, in mode 0 the slot of the
// network banner 1, in any other mode a house ad whose tap opens its link. It hands control back
// through its close callback; hiding it is the callback's business. No flow of the game opens it.
class UIDialogAdsRestNode : public UICustomPage {
public:
    using CloseCallback = std::function<void(engine::Ref* sender)>;

    // Hidden; showPopup shows it. Null when the node cannot be made.
    static UIDialogAdsRestNode* create(CloseCallback closeCallback, int mode);
    void setup(CloseCallback closeCallback, int mode);

    void showPopup(int mode);
    // Lets go of the house ad's texture; the page stays in its parent, hidden.
    void hidePopup(int mode);
    void setAdsIABVisible(bool visible, int mode);
    void showAd();
    // Opens the shown house ad's link, when there is one and it is a web page.
    void adBtnCallback(engine::Ref* sender);
    // Calls the close callback, with no sender, when one was given.
    virtual void closeBtnCallback(engine::Ref* sender);

    engine::MenuItemSprite* getAdTapArea() const { return adTapArea; }
    engine::MenuItemSprite* getAdTapAreaJp() const { return adTapAreaJp; }
    engine::Sprite* getHouseAdSprite() const { return houseAdSprite; }
    engine::Texture2D* getHouseAdTexture() const { return houseAdTexture.get(); }
    int getHouseAdIndex() const { return houseAdIndex; }

protected:
    ~UIDialogAdsRestNode() override = default;

private:
    UIDialogAdsRestNode() = default;
    // The image of the stored launch count's house ad, or nothing when there is no house ad.
    void placeHouseAd(engine::Sprite* frame);

    CloseCallback closeCallback;
    engine::MenuItemSprite* adTapAreaJp = nullptr;
    engine::MenuItemSprite* adTapArea = nullptr;
    engine::Sprite* houseAdSprite = nullptr;
    engine::RefPtr<engine::Texture2D> houseAdTexture;
    int houseAdIndex = 0;
};
