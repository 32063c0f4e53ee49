/*
 * Passes the game's ad calls on to the platform bridge and brings the bridge's events back to two
 * listeners, one for interstitials and one for videos. Calls go out through bridge(); events
 * return through static relays, which look the manager up because the bridge is given plain
 * function pointers and no object. The flag videoShowing joins the two directions: showing an
 * Adfurikun or AdMob video sets it, and a Closed or Failed video event clears it.
 */
#include "game/ads/AdsManager.h"

#include "engine/base/Singleton.h"
#include "engine/core/Application.h"
#include "game/ads/AdsBanner.h"
#include "game/ads/AdsClick.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/AdsCrossPromotion.h"
#include "game/ads/AdsWebView.h"
#include "game/platform/CommonFunction.h"
#include "game/services/DataManager.h"

namespace {

// Fetched anew at every use, so the manager keeps no pointer to the bridge.
CommonFunction& bridge() {
    return *CommonFunction::getInstance();
}

// Read from the application at each call, not cached. It alone decides which network showVideo and
// showInterstitial turn to.
bool isJapanese() {
    return engine::Application::getInstance()->getCurrentLanguage() == engine::LanguageType::JAPANESE;
}

}  // namespace

AdsManager* AdsManager::getInstance() {
    return engine::Singleton<AdsManager>::get();
}

// A manager built afterwards starts without listeners, and its constructor puts the null callbacks
// back on the bridge, so listeners have to register again.
void AdsManager::destroyInstance() {
    engine::Singleton<AdsManager>::destroy();
}

// Until a listener registers, the Java part's ad events must reach nothing, so the natives exist
// from here on with nothing behind them.
AdsManager::AdsManager() {
    bridge().setAdsAdmobNativeCallback(nullptr);
    bridge().setAdsInterstitialCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
    bridge().setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
    // Read once, here: a value stored later is not seen by this manager.
    crossPromotionCount = DataManager::getInstance()->loadData("KEY_ADS_CROSSPROMOTION_LC", -1);
}

// Defined here and not in the header, where AdsBanner, AdsClick and the other types held by
// unique_ptr are only declared; deleting them needs their full definitions.
AdsManager::~AdsManager() = default;

void AdsManager::initAdmob(const std::string& appId) {
    bridge().initAdmob(appId);
}

void AdsManager::createInterstitialAdmob(const std::string& unitId, bool flag) {
    bridge().createAdmobInterstitial(unitId, flag);
}

// Without force nothing happens, not even the ad pause. With it, mayPause comes first, so that it
// has run before the ad is asked to take the screen.
void AdsManager::showInterstitialAdmob(const std::string& unitId, bool force) {
    if (!force) return;
    mayPause();
    bridge().showAdmobInterstitial(unitId, force);
}

bool AdsManager::isInterstitialAdmobReady(const std::string& unitId) {
    return bridge().isAdmobInterstitialReady(unitId);
}

void AdsManager::createVideoAdmob(const std::string& unitId) {
    bridge().createAdmobVideo(unitId);
}

bool AdsManager::isVideoAdmobReady() {
    return bridge().isAdmobVideoReady();
}

// The flag is set before the bridge is called. Were it set afterwards, a Failed event arriving
// during the call would be overwritten, and later videos would be refused.
void AdsManager::showVideoAdmob() {
    if (videoShowing) return;
    videoShowing = true;
    mayPause();
    bridge().showAdmobVideo();
}

void AdsManager::createNativeAdmob() {
    bridge().createAdmobNative();
}

void AdsManager::initNend() {
    bridge().initNend();
}

void AdsManager::createInterstitialVideoNend(const std::string& first, const std::string& second,
                                             const std::string& third, const std::string& fourth, bool flag) {
    bridge().createNendInterstitialVideo(first, second, third, fourth, flag);
}

bool AdsManager::isInterstitialVideoNendReady(const std::string& id) {
    return bridge().isNendInterstitialVideoReady(id);
}

void AdsManager::showInterstitialVideoNend(const std::string& id, bool force) {
    if (!force) return;
    mayPause();
    bridge().showNendInterstitialVideo(id, force);
}

void AdsManager::createFullBoardNend(const std::string& apiKey, const std::string& spotId, bool flag) {
    bridge().createNendFullBoard(apiKey, spotId, flag);
}

bool AdsManager::isFullBoardNendReady(const std::string& spotId) {
    return bridge().isNendFullBoardReady(spotId);
}

void AdsManager::showFullBoardNend(const std::string& spotId, bool force) {
    if (!force) return;
    bridge().showNendFullBoard(spotId, force);
}

void AdsManager::initImobile(const std::string& first, const std::string& second) {
    bridge().initImobile(first, second);
}

void AdsManager::createInterstitialImobile(const std::string& id, bool flag) {
    bridge().createImobile(id, flag);
}

bool AdsManager::isInterstitialImobileReady(const std::string& id) {
    return bridge().isImobileReady(id);
}

void AdsManager::showInterstitialImobile(const std::string& id, bool force) {
    if (!force) return;
    mayPause();
    bridge().showImobile(id, force);
}

void AdsManager::initAdfurikun() {
    bridge().initAdfurikun();
}

void AdsManager::createInterstitialAdfurikun(const std::string& appId, bool flag) {
    bridge().createAdfurikunInterstitial(appId, flag);
}

bool AdsManager::isInterstitialAdfurikunReady(const std::string& appId) {
    return bridge().isAdfurikunInterstitialReady(appId);
}

void AdsManager::showInterstitialAdfurikun(const std::string& appId, bool force) {
    if (!force) return;
    mayPause();
    bridge().showAdfurikunInterstitial(appId, force);
}

void AdsManager::createVideoAdfurikun(const std::string& appId) {
    bridge().createAdfurikunVideo(appId);
}

// Initialises the network first, then asks it for the video, so a caller needs only this one call.
void AdsManager::initVideoAdfurikun(const std::string& appId) {
    initAdfurikun();
    createVideoAdfurikun(appId);
}

bool AdsManager::isVideoAdfurikunReady() {
    return bridge().isAdfurikunVideoReady();
}

// Shares videoShowing with showVideoAdmob, so a video of either network holds back the other. A
// refused call returns before mayPause and changes nothing.
void AdsManager::showVideoAdfurikun() {
    if (videoShowing) return;
    videoShowing = true;
    mayPause();
    bridge().showAdfurikunVideo();
}

void AdsManager::createVideoAdfurikunNative(const std::string& id, float x, float y, float width,
                                            float height, float screenWidth, float screenHeight,
                                            float glWidth, float glHeight) {
    bridge().createAdfurikunNativeVideo(id, x, y, width, height, screenWidth, screenHeight, glWidth,
                                        glHeight);
}

void AdsManager::showVideoAdfurikunNative() {
    bridge().showAdfurikunNativeVideo();
}

void AdsManager::hideVideoAdfurikunNative() {
    bridge().hideAdfurikunNativeVideo();
}

void AdsManager::initYomob(const std::string& appKey) {
    bridge().initYomob(appKey);
}

void AdsManager::createVideoYomob(const std::string& videoKey) {
    bridge().createYomobVideo(videoKey);
}

bool AdsManager::isVideoYomobReady() {
    return bridge().isYomobVideoReady();
}

void AdsManager::showVideoYomob() {
    bridge().showYomobVideo();
}

// Stops at the first network that says yes; the later ones are asked only when those before have
// no video loaded.
bool AdsManager::isVideoReady() {
    return isVideoAdfurikunReady() || isVideoAdmobReady() || isVideoYomobReady();
}

// Both branches test and set the same flag, so a second call is refused until Closed or Failed
// arrives, even if the language changes in between.
void AdsManager::showVideo() {
    if (isJapanese()) {
        showVideoAdfurikun();
    } else {
        showVideoAdmob();
    }
}

// Hands force on instead of testing it: with false, the chosen show method returns without
// reaching the bridge.
void AdsManager::showInterstitial(bool, bool force) {
    if (isJapanese()) {
        showFullBoardNend(configuredAdsId(AdsId::NendFullBoardSpot), force);
    } else {
        showInterstitialAdmob(configuredAdsId(AdsId::AdmobInterstitialUnit), force);
    }
}

// The pointer is stored before the bridge gets the relays, so an event arriving at once finds its
// listener. As the listener is not owned, it must be replaced or cleared here before it is
// destroyed; otherwise relayInterstitial would call a dead object. Unlike the video setter, this
// one does not announce an ad that is already loaded.
void AdsManager::setAdsInterstitialListener(AdsInterstitialListener* listener) {
    interstitialListener = listener;
    if (listener) {
        bridge().setAdsInterstitialCallback(&onAdsInterstitialReady, &onAdsInterstitialStarted,
                                            &onAdsInterstitialReward, &onAdsInterstitialClosed,
                                            &onAdsInterstitialFailed);
    } else {
        bridge().setAdsInterstitialCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

void AdsManager::setAdsVideoListener(AdsVideoListener* listener) {
    videoListener = listener;
    if (!listener) {
        bridge().setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    bridge().setAdsVideoCallback(&onAdsVideoReady, &onAdsVideoStarted, &onAdsVideoReward, &onAdsVideoClosed,
                                 &onAdsVideoFailed);
    // A video that finished loading before the listener came would otherwise never be announced.
    if (isVideoReady()) onAdsVideoReady();
}

// Takes the event as a member pointer; calling a virtual method through it still reaches the
// listener's own override. With no manager or no listener the event is dropped.
void AdsManager::relayInterstitial(void (AdsInterstitialListener::*event)()) {
    AdsManager* manager = engine::Singleton<AdsManager>::find();
    if (manager && manager->interstitialListener) (manager->interstitialListener->*event)();
}

void AdsManager::relayVideo(void (AdsVideoListener::*event)(), bool endsVideo) {
    AdsManager* manager = engine::Singleton<AdsManager>::find();
    if (!manager) return;
    // Cleared before the listener runs, so that a listener may start the next video from its
    // onAdsVideoClosed. In the opposite order the guard in showVideoAdmob or showVideoAdfurikun
    // would refuse it.
    if (endsVideo) manager->videoShowing = false;
    if (manager->videoListener) (manager->videoListener->*event)();
}

// The bridge takes this relay and its siblings as plain function pointers, so they must stay
// static.
void AdsManager::onAdsInterstitialReady() {
    relayInterstitial(&AdsInterstitialListener::onAdsInterstitialReady);
}

void AdsManager::onAdsInterstitialStarted() {
    relayInterstitial(&AdsInterstitialListener::onAdsInterstitialStarted);
}

void AdsManager::onAdsInterstitialReward() {
    relayInterstitial(&AdsInterstitialListener::onAdsInterstitialReward);
}

void AdsManager::onAdsInterstitialClosed() {
    relayInterstitial(&AdsInterstitialListener::onAdsInterstitialClosed);
}

void AdsManager::onAdsInterstitialFailed() {
    relayInterstitial(&AdsInterstitialListener::onAdsInterstitialFailed);
}

void AdsManager::onAdsVideoReady() {
    relayVideo(&AdsVideoListener::onAdsVideoReady, false);
}

void AdsManager::onAdsVideoStarted() {
    relayVideo(&AdsVideoListener::onAdsVideoStarted, false);
}

// A reward does not end the video: the flag stays set, and another show is refused, until Closed
// or Failed.
void AdsManager::onAdsVideoReward() {
    relayVideo(&AdsVideoListener::onAdsVideoReward, false);
}

void AdsManager::onAdsVideoClosed() {
    relayVideo(&AdsVideoListener::onAdsVideoClosed, true);
}

// Ends the video just as Closed does, so one that failed does not block the next.
void AdsManager::onAdsVideoFailed() {
    relayVideo(&AdsVideoListener::onAdsVideoFailed, true);
}
