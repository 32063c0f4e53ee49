/*
 * Builds a framed popup page and switches its advert on and off. create runs setup once, which
 * makes the frame, the close button, an optional picture and two tap areas; showPopup and
 * hidePopup afterwards only change what is visible, through setAdsIABVisible. The mode is not
 * stored: setup uses it to choose the pictures, and each later call acts on the mode it is handed.
 * A tap goes to adBtnCallback, which looks up the link with the index placeHouseAd chose.
 */
#include "game/screens/UIDialogAdsRestNode.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/common/Device.h"
#include "game/common/WebLink.h"
#include "game/screens/ZOrders.h"
#include "game/services/DataManager.h"

namespace {

constexpr float kFrameScale = 1.1764705f;
constexpr float kAdvertBottom = 20;
constexpr engine::Size kSlotSize{300, 250};
// showAd and the hiding branch of setAdsIABVisible must name the same banner, or the one shown
// would stay up.
constexpr int kRestBanner = 1;
constexpr float kBannerDelay = 0.5f;
constexpr float kFadeTime = 1;

const char* framePicture(int mode) {
    bool japanese = isJapaneseDevice();
    if (mode != 0) return japanese ? "UI/RestAd/menu_newapp_ad_jp.png" : "UI/RestAd/menu_newapp_ad.png";
    return japanese ? "UI/RestAd/frame_ad_jp.png" : "UI/RestAd/frame_ad.png";
}

// A sprite without a picture, given its size by the texture rectangle; the tap areas get their
// extent from it.
engine::Sprite* plainRect(const engine::Size& size, const engine::Color3B& colour) {
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setTextureRect({0, 0, size.width, size.height});
    sprite->setColor(colour);
    return sprite;
}

}  // namespace

// A failed init deletes the popup directly because it has not been autoreleased yet. The popup
// returned is autoreleased, so it lasts only if the caller adds it to a parent or retains it.
UIDialogAdsRestNode* UIDialogAdsRestNode::create(CloseCallback closeCallback, int mode) {
    auto* popup = new UIDialogAdsRestNode();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->setup(std::move(closeCallback), mode);
    popup->hide(false);
    popup->autorelease();
    return popup;
}

void UIDialogAdsRestNode::setup(CloseCallback callback, int mode) {
    closeCallback = std::move(callback);
    setupBaseNode();

    engine::Sprite* frame = engine::Sprite::create(framePicture(mode));
    // The scale carries over to the frame's children: the 300 by 250 slot covers about 353 by 294
    // units of the base node. Positions below are therefore worked out from the unscaled content
    // size.
    frame->setScale(kFrameScale);
    getBaseNode()->addChild(frame, 0);
    frame->setPosition({0, 0});
    engine::Size frameSize = frame->getContentSize();

    engine::ui::Button* close =
        engine::ui::Button::create("UI/btn_open_close.png", "UI/btn_open_close_press.png");
    close->setClickCallback([this](engine::Ref* sender) { closeBtnCallback(sender); });
    close->setPosition({frameSize.width - 30, frameSize.height - 30});
    close->setRotation(45);
    frame->addChild(close, kZDialogMenu);

    // Must run before the size is read: the tap areas take the picture's size, or the slot's when
    // no sprite was made.
    if (mode != 0) placeHouseAd(frame);
    engine::Size size = houseAdSprite ? houseAdSprite->getContentSize() : kSlotSize;

    // The reference captures are used only while setup runs; the click handler, which outlives it,
    // captures just this.
    auto tapArea = [&](engine::Color3B normal, engine::Color3B selected) {
        engine::MenuItemSprite* item =
            engine::MenuItemSprite::create(plainRect(size, normal), plainRect(size, selected),
                                           [this](engine::Ref* sender) { adBtnCallback(sender); });
        // Same anchor and position as the house ad's sprite, so the tap area covers the picture
        // exactly.
        item->setAnchorPoint({0.5f, 0});
        item->setPosition({frameSize.width * 0.5f, kAdvertBottom});
        item->setOpacity(0);
        item->setVisible(false);
        engine::Menu* menu = engine::Menu::create(item);
        menu->setPosition({0, 0});
        frame->addChild(menu, kZRestPopupAdvert);
        return item;
    };
    adTapAreaJp = tapArea(engine::Color3B::BLUE, engine::Color3B::RED);
    adTapArea = tapArea(engine::Color3B::YELLOW, engine::Color3B::GREEN);
}

void UIDialogAdsRestNode::placeHouseAd(engine::Sprite* frame) {
    const std::vector<HouseAd>& ads = AdsManager::getInstance()->getHouseAds();
    // Also keeps the modulo below from dividing by zero.
    if (ads.empty()) {
        engine::log("rest popup: no house ad has arrived; the popup shows no picture");
        return;
    }
    // With three ads, launch counts 1, 2 and 3 give indexes 0, 1 and 2, and count 4 wraps round to
    // 0.
    int launches = DataManager::getInstance()->loadData("LAUNCH_TIME", 0);
    // A launch count below 1 (a first launch, a damaged store) shows the first picture.
    houseAdIndex = launches < 1 ? 0 : (launches - 1) % static_cast<int>(ads.size());
    houseAdTexture = engine::Texture2D::createWithImage(ads[houseAdIndex].image);
    if (!houseAdTexture) return;
    houseAdSprite = engine::Sprite::createWithTexture(houseAdTexture.get());
    houseAdSprite->setAnchorPoint({0.5f, 0});
    houseAdSprite->setPosition({frame->getContentSize().width * 0.5f, kAdvertBottom});
    frame->addChild(houseAdSprite, kZRestPopupAdvert);
}

void UIDialogAdsRestNode::showPopup(int mode) {
    UICustomPage::show();
    setAdsIABVisible(true, mode);
}

void UIDialogAdsRestNode::hidePopup(int mode) {
    setAdsIABVisible(false, mode);
    houseAdTexture.reset();
    UICustomPage::hide(false);
}

// When showing, the mode matters only on a Japanese device: 0 brings the network banner, anything
// else the house ad. Other devices get their tap area and the house ad, if there is one, in either
// case. Hiding ignores the mode and turns everything off.
void UIDialogAdsRestNode::setAdsIABVisible(bool visible, int mode) {
    auto fadeInHouseAd = [this] {
        if (!houseAdSprite) return;
        houseAdSprite->setVisible(true);
        // Starts from transparent each time, so a repeated show fades in again.
        houseAdSprite->setOpacity(0);
        houseAdSprite->runAction(engine::FadeIn::create(kFadeTime));
    };
    if (!visible) {
        AdsManager::getInstance()->hideBanner(kRestBanner);
        adTapArea->setVisible(false);
        adTapAreaJp->setVisible(false);
        if (houseAdSprite) houseAdSprite->setVisible(false);
    } else if (!isJapaneseDevice()) {
        adTapArea->setVisible(true);
        fadeInHouseAd();
    } else if (mode != 0) {
        adTapAreaJp->setVisible(true);
        fadeInHouseAd();
    } else {
        // The tap area serves here only as the node that runs the timer; this branch does not make
        // it visible.
        adTapAreaJp->runAction(engine::Sequence::create(engine::DelayTime::create(kBannerDelay),
                                                        engine::CallFunc::create([this] { showAd(); })));
        if (houseAdSprite) houseAdSprite->setVisible(false);
    }
}

void UIDialogAdsRestNode::showAd() {
    AdsManager::getInstance()->showBanner(kRestBanner);
}

void UIDialogAdsRestNode::adBtnCallback(engine::Ref*) {
    const std::vector<HouseAd>& ads = AdsManager::getInstance()->getHouseAds();
    // The list is fetched anew at each tap, so the index chosen during setup is checked against
    // its present length. With an empty list even the initial index 0 is refused.
    if (houseAdIndex < 0 || houseAdIndex >= static_cast<int>(ads.size())) {
        engine::log("rest popup: no house ad to open");
        return;
    }
    const std::string& link = ads[houseAdIndex].url;
    // The link came from a download: only a web page may open from it.
    if (!isWebLink(link)) {
        engine::log("rest popup: the house ad's link is not an http or https page; nothing opens");
        return;
    }
    engine::Application::getInstance()->openURL(link);
}

void UIDialogAdsRestNode::closeBtnCallback(engine::Ref*) {
    if (closeCallback) closeCallback(nullptr);
}
