// The record's start-up: the platform's services in their order, and the idle-score module's
// credit for the time away.

#include "engine/base/Log.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/AdsManager.h"
#include "game/app/Game.h"
#include "game/common/Device.h"
#include "game/platform/CommonFunction.h"
#include "game/platform/GameServices.h"
#include "game/platform/ReviewPrompt.h"
#include "game/platform/SocialLogin.h"
#include "game/services/Settings.h"
#include "game/services/TRELM.h"
#include "game/services/Trillion.h"

namespace {

// The idle-score module takes the time away an hour at a time.
constexpr int64_t kCreditStep = 3600;

// The registration's reply switches on the ad manager's dialog ads. Stateless and never destroyed,
// so a reply that arrives after the record has gone still finds it.
class DialogAdsSwitch final : public TRELMListener {
public:
    void onDialogAdsEnabled() override { AdsManager::getInstance()->setHasDialogAds(true); }
};

DialogAdsSwitch dialogAdsSwitch;

}  // namespace

void Game::init() {
    if (initialized) return;
    initialized = true;

    SocialLogin::getInstance()->init();
    ReviewPrompt::getInstance()->init();
    ReviewPrompt::getInstance()->setListener(this);
    GameServices::getInstance()->init();
    GameServices::getInstance()->setListener(this);

    CommonFunction& bridge = *CommonFunction::getInstance();
    bridge.initLoadingIndicator();
    bridge.initGameShare();
    // The real share information is set again before every share.
    bridge.setGameShareInfo("Title", "Desc", Settings::get("share_link", "https://zentravio.example/"),
                            "share.png");

    TRELM::getInstance()->setListener(&dialogAdsSwitch);
    TRELM::getInstance()->logIn();
    setUpAds();
    bridge.setCommonCallback(&Game::onCommonCallback);

    trillion = std::make_unique<Trillion>();
    trillion->init();
    calcTrillionAfterSleep();
    initData();
}

// The rewarded videos and the interstitial that stands in for a missing one, by region and language.
void Game::setUpAds() {
    AdsManager& ads = *AdsManager::getInstance();
    if (CommonFunction::getInstance()->isChinaRelease()) {
        ads.initYomob(configuredAdsId(AdsId::YomobAppKey));
        ads.createVideoYomob(configuredAdsId(AdsId::YomobVideoKey));
    } else if (isJapaneseDevice()) {
        ads.initNend();
        ads.createFullBoardNend(configuredAdsId(AdsId::NendApiKey), configuredAdsId(AdsId::NendFullBoardSpot),
                                false);
        ads.initAdmob(configuredAdsId(AdsId::AdmobApp));
        ads.initAdfurikun();
        ads.createInterstitialAdfurikun(configuredAdsId(AdsId::AdfurikunInterstitialApp), false);
        ads.createVideoAdfurikun(configuredAdsId(AdsId::AdfurikunVideoApp));
    } else {
        ads.initAdmob(configuredAdsId(AdsId::AdmobApp));
        ads.createInterstitialAdmob(configuredAdsId(AdsId::AdmobInterstitialUnit), false);
        ads.createVideoAdmob(configuredAdsId(AdsId::AdmobVideoUnit));
    }
}

void Game::calcTrillionAfterSleep() {
    if (!trillion) return;
    for (int64_t left = trillion->loadLocalTime(); left > 0; left -= kCreditStep)
        trillion->processAddScore(static_cast<float>(left < kCreditStep ? left : kCreditStep));
    trillion->save();
}
