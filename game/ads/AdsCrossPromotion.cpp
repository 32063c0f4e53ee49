/*
 * Runs one cross-promotion popup from download to dismissal. The constructor requests the picture,
 * and a successful reply builds the node tree and shows it; a failed request leaves no popup at
 * all. The flag showing guards both ends: show does nothing while it is set, and the buttons do
 * nothing once it is cleared. The game's banners are hidden while the popup is up and restored
 * after its closing animation, through AdsManager calls that leave their records alone.
 */
#include "game/ads/AdsCrossPromotion.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsHttp.h"
#include "game/ads/AdsManager.h"
#include "game/common/WebLink.h"
#include "game/services/LocaleManager.h"

namespace {

constexpr const char* kTag = "AdsCrossPromotionJson";
constexpr int kPopupZ = 10000;
constexpr float kScaleTime = 0.3f;

// A transparent button over the size given: it takes every tap there.
engine::ui::Button* tapArea(float scaleX, float scaleY) {
    engine::ui::Button* button = engine::ui::Button::create("Ads/none.png");
    button->setZoomScale(0);
    button->setScaleX(scaleX);
    button->setScaleY(scaleY);
    return button;
}

}  // namespace

AdsCrossPromotion::AdsCrossPromotion(const std::string& imageUrl, const std::string& url) : url(url) {
    sendAdsRequest(engine::HttpRequest::Type::GET, imageUrl, kTag,
                   lifeline.guard([this](engine::HttpClient* client, engine::HttpResponse* response) {
                       onAdsImageHttpRequestCompleted(client, response);
                   }));
}

AdsCrossPromotion::~AdsCrossPromotion() {
    // The buttons' callbacks hold a bare this, so the tree has to leave the scene before the
    // members are destroyed.
    if (rootNode) rootNode->removeFromParentAndCleanup(true);
}

void AdsCrossPromotion::onAdsImageHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response || !response->isSucceed()) {
        engine::log("cross promotion: the picture did not come (%s); no popup",
                    response ? response->getErrorBuffer().c_str() : "no response");
        return;
    }
    const std::vector<char>& body = response->getResponseData();
    engine::Image image;
    bool decoded = engine::decodeImage(reinterpret_cast<const uint8_t*>(body.data()), body.size(), image);
    if (!decoded) engine::log("cross promotion: the picture does not decode; the popup has no advert");
    // A null picture still builds the popup, so that the player gets a frame that can be closed.
    createAds(decoded ? &image : nullptr);
}

void AdsCrossPromotion::createAds(const engine::Image* image) {
    engine::Director* director = engine::Director::getInstance();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Size visible = director->getVisibleSize();
    rootNode = engine::Node::create();
    // Starts at nothing because show animates the scale up to 1.
    rootNode->setScale(0);
    rootNode->setPosition({origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f});

    // Added first, so it lies beneath the frame and takes the taps that miss the other buttons,
    // keeping them from the game behind.
    engine::ui::Button* blocker = tapArea(origin.x + visible.width, origin.y + visible.height);
    blocker->setClickCallback([this](engine::Ref* sender) { blockBtnCallback(sender); });
    rootNode->addChild(blocker);

    engine::Sprite* background =
        engine::Sprite::create(LocaleManager::getInstance()->getString("IMAGE_ADS_CROSS_PROMOTION_BG", ""));
    rootNode->addChild(background);
    engine::Size frame = background->getContentSize();

    engine::ui::Button* close = engine::ui::Button::create("Ads/btn_ad_cross_promotion_close.png");
    close->setPosition({frame.width - 20, frame.height - 10});
    close->setClickCallback([this](engine::Ref* sender) { closeBtnCallback(sender); });
    background->addChild(close);

    // Both a missing picture and a texture that cannot be made skip the advert together with its
    // link button.
    if (engine::Texture2D* texture = image ? engine::Texture2D::createWithImage(*image) : nullptr) {
        engine::Sprite* advert = engine::Sprite::createWithTexture(texture);
        advert->setAnchorPoint({0.5f, 0});
        advert->setPosition({frame.width * 0.5f, 30});
        background->addChild(advert);
        engine::Size size = advert->getContentSize();
        engine::ui::Button* open = tapArea(size.width, size.height);
        // Positions inside the advert count from its lower left corner, so half its size centres
        // the tap area on the picture.
        open->setPosition({size.width / 2, size.height / 2});
        open->setClickCallback([this](engine::Ref* sender) { adsBtnCallback(sender); });
        advert->addChild(open);
    }
    show();
}

void AdsCrossPromotion::show() {
    if (!rootNode || showing) return;
    showing = true;
    // Detached without cleanup because a node can have only one parent; rootNode keeps it alive in
    // between.
    rootNode->removeFromParentAndCleanup(false);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    scene->addChild(rootNode.get(), kPopupZ);
    // The banners go first, before the popup grows, so that they do not lie over it during the 0.3
    // seconds of the animation.
    rootNode->runAction(
        engine::Sequence::create(engine::CallFunc::create([this] { presented(); }), engine::Show::create(),
                                 engine::EaseBackOut::create(engine::ScaleTo::create(kScaleTime, 1))));
}

void AdsCrossPromotion::hide() {
    if (!rootNode) return;
    showing = false;
    if (!rootNode->getParent()) return;
    // The root is removed without cleanup, since dismissed is still to run as the last step of
    // this same sequence, and rootNode keeps the tree for another show.
    rootNode->runAction(engine::Sequence::create(
        engine::EaseBackIn::create(engine::ScaleTo::create(kScaleTime, 0)), engine::RemoveSelf::create(false),
        engine::CallFunc::create([this] { dismissed(); })));
}

void AdsCrossPromotion::presented() {
    AdsManager::getInstance()->hideBanner(false);
}

void AdsCrossPromotion::dismissed() {
    AdsManager::getInstance()->showBanner(false);
}

void AdsCrossPromotion::adsBtnCallback(engine::Ref*) {
    // hide clears showing at once, while the popup is still shrinking, so a second tap during the
    // animation cannot open the link twice.
    if (!showing) return;
    hide();
    // Ad loading is paused before the player leaves for the browser; nothing in this class resumes
    // it.
    AdsManager::getInstance()->mayPause();
    // The link came from a download: only a web page may open from it.
    if (!isWebLink(url)) {
        engine::log("cross promotion: the advert's link is not an http or https page; nothing opens");
        return;
    }
    engine::Application::getInstance()->openURL(url);
}

void AdsCrossPromotion::closeBtnCallback(engine::Ref*) {
    if (showing) hide();
}
