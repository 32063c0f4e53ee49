/*
 * Holds the part of AdsManager that puts ads on the screen: network banners, web-view slots, the
 * icon strip and click-reward ads. Banners and slots are kept in lists and found by id, and apart
 * from click ads they are created only while displayAdsEnabled is set. Bool arguments separate a
 * lasting change from a temporary one. A click ad relies on this: it hides the other ads without
 * touching their records, and hideClickAd brings back those that were showing. The flag
 * clickAdReward spans the time from showClickAd to the OK or NG.
 */
#include <algorithm>

#include "engine/core/Director.h"
#include "game/ads/AdsBanner.h"
#include "game/ads/AdsClick.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsWebView.h"
#include "game/platform/CommonFunction.h"

namespace {

constexpr int kIconZ = 10000;
constexpr float kIconStripHeight = 100;

CommonFunction& bridge() {
    return *CommonFunction::getInstance();
}

// With duplicate ids the first one created wins, and an unknown id gives null. The list still owns
// the result, so the pointer must not outlive the entry.
template <typename List>
auto* firstOfId(const List& list, int id) {
    auto found =
        std::find_if(list.begin(), list.end(), [id](const auto& item) { return item->getId() == id; });
    return found == list.end() ? nullptr : found->get();
}

// The test comes before the construction because a banner's constructor already has the Java part
// create it.
template <typename Banner, typename... Args>
void addBanner(bool enabled, std::vector<std::unique_ptr<AdsBanner>>& banners, const Args&... args) {
    if (enabled) banners.push_back(std::make_unique<Banner>(args...));
}

}  // namespace

void AdsManager::mayPause() {
    pause();
}

void AdsManager::pause() {
    // The flag makes repeated calls harmless: two pauses in a row send one pauseAdsLoading, and a
    // single resume undoes both.
    if (!displayAdsEnabled || paused) return;
    paused = true;
    bridge().pauseAdsLoading();
}

void AdsManager::resume() {
    // Does not look at displayAdsEnabled, so a pause made while ads were enabled can still be
    // undone after they are switched off.
    if (!paused) return;
    paused = false;
    bridge().resumeAdsLoading();
}

void AdsManager::createBannerAdmob(int id, const std::string& unitId, float x, float y, float width,
                                   float height, float screenWidth, float screenHeight, float glWidth,
                                   float glHeight, bool flag) {
    addBanner<AdsBannerAdmob>(
        displayAdsEnabled, banners, id, unitId,
        BannerGeometry{x, y, width, height, screenWidth, screenHeight, glWidth, glHeight}, flag);
}

void AdsManager::createBannerAdGeneration(int id, const std::string& unitId, float x, float y, float width,
                                          float height, float screenWidth, float screenHeight, float glWidth,
                                          float glHeight, bool flag) {
    addBanner<AdsBannerAdGeneration>(
        displayAdsEnabled, banners, id, unitId,
        BannerGeometry{x, y, width, height, screenWidth, screenHeight, glWidth, glHeight}, flag);
}

void AdsManager::createBannerAdstir(int id, float x, float y, float width, float height, float screenWidth,
                                    float screenHeight, float glWidth, float glHeight,
                                    const std::string& position) {
    addBanner<AdsBannerAdstir>(
        displayAdsEnabled, banners, id,
        BannerGeometry{x, y, width, height, screenWidth, screenHeight, glWidth, glHeight}, position);
}

void AdsManager::initAdGeneration() {
    if (displayAdsEnabled) bridge().initAdGeneration();
}

void AdsManager::initBannerAdstir(const std::string& mediaId) {
    if (displayAdsEnabled) bridge().initAdstirBanner(mediaId.c_str());
}

void AdsManager::initInterstitialAdstir(const std::string& mediaId, const std::vector<int>& spots) {
    if (displayAdsEnabled) bridge().initAdstirInterstitial(mediaId.c_str(), spots);
}

void AdsManager::showInterstitialAdstir(int spot) {
    if (displayAdsEnabled) bridge().showAdstirInterstitial(spot);
}

// The argument's type picks the overload: showBanner(false) restores all banners, while
// showBanner(0) shows the banner with id 0 and records it. The hide calls and the web-view slots
// below have the same pair of overloads.
void AdsManager::showBanner(bool record) {
    for (const auto& banner : banners)
        banner->show(record);
}

void AdsManager::hideBanner(bool record) {
    for (const auto& banner : banners)
        banner->hide(record);
}

void AdsManager::showBanner(int id) {
    if (AdsBanner* banner = firstOfId(banners, id)) banner->show(true);
}

void AdsManager::hideBanner(int id) {
    if (AdsBanner* banner = firstOfId(banners, id)) banner->hide(true);
}

void AdsManager::createWebViewAds(int id, const std::string& url, const engine::Size& size,
                                  const engine::Vec2& position) {
    if (!displayAdsEnabled) return;
    webViewAds.push_back(std::make_unique<AdsWebView>(id, url, size, position));
}

void AdsManager::showWebViewAds(engine::Node* parent, bool attach) {
    for (const auto& slot : webViewAds)
        slot->show(parent, attach);
}

void AdsManager::hideWebViewAds(bool detach) {
    for (const auto& slot : webViewAds)
        slot->hide(detach);
}

void AdsManager::showWebViewAds(engine::Node* parent, int id) {
    if (AdsWebView* slot = firstOfId(webViewAds, id)) slot->show(parent, true);
}

void AdsManager::hideWebViewAds(int id) {
    if (AdsWebView* slot = firstOfId(webViewAds, id)) slot->hide(true);
}

bool AdsManager::isWebViewAdsVisible(int id) const {
    AdsWebView* slot = firstOfId(webViewAds, id);
    // An id with no slot counts as not visible.
    return slot && slot->isVisible();
}

void AdsManager::createWebViewIcon(const std::string& url) {
    if (!displayAdsEnabled) return;
    engine::Director* director = engine::Director::getInstance();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Size visible = director->getVisibleSize();
    // A former icon is dropped for good, with cleanup, before its pointer is replaced; otherwise
    // it would stay on its parent with nothing here to reach it.
    if (iconView) iconView->removeFromParentAndCleanup(true);
    iconView = engine::WebView::create();
    // Stays hidden and without a parent until showWebViewIcon, though the page starts loading now.
    iconView->setVisible(false);
    iconView->setContentSize({origin.x + visible.width, kIconStripHeight});
    iconView->setAnchorPoint({0.5f, 0.5f});
    iconView->setOnShouldStartLoading(&webViewIconShouldStartLoadWithRequest);
    iconView->setOnDidFinishLoading(&webViewIconDidFinishLoad);
    iconView->setOnDidFailLoading(&webViewIconDidFailLoad);
    iconView->loadURL(url);
}

void AdsManager::showWebViewIcon(engine::Node* parent, Gravity gravity) {
    if (!iconView || !parent) return;
    engine::Director* director = engine::Director::getInstance();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Size visible = director->getVisibleSize();
    // The anchor is the middle of the strip, so half its height keeps it flush with the edge. With
    // origin.y 0 and a visible height of 960, Bottom gives y 50 and any other gravity gives 910.
    float y = gravity == Bottom ? origin.y + kIconStripHeight / 2
                                : origin.y + visible.height - kIconStripHeight / 2;
    iconView->setPosition({origin.x + visible.width / 2, y});
    // Lets the strip move from one parent to another: it must leave the old one first, and without
    // cleanup since it is used again at once.
    iconView->removeFromParentAndCleanup(false);
    parent->addChild(iconView.get(), kIconZ);
    iconView->setVisible(true);
    // Records that the game wants the strip shown. A click ad changes only the view's visibility,
    // so this flag tells hideClickAd whether to bring it back.
    iconViewShown = true;
}

void AdsManager::hideWebViewIcon() {
    if (!iconView) return;
    iconViewShown = false;
    iconView->setVisible(false);
    iconView->removeFromParentAndCleanup(false);
}

void AdsManager::createClickAd(int id, const std::string& url, const engine::Size& size,
                               const engine::Vec2& position) {
    // Made whatever displayAdsEnabled says, unlike the other ads here.
    clickAds.push_back(std::make_unique<AdsClick>(id, url, size, position));
}

void AdsManager::showClickAd(engine::Node* parent, int id) {
    // One reward at a time: until an OK or NG arrives, further calls change nothing.
    if (clickAdReward) return;
    clickAdReward = true;
    AdsClick* ad = firstOfId(clickAds, id);
    if (ad && !ad->isVisible()) ad->show(parent, true);
    hideBanner(false);
    if (iconViewShown) iconView->setVisible(false);
    hideWebViewAds(false);
}

void AdsManager::hideClickAd() {
    // Ads that are not visible are left alone, since hiding one also loads its page again.
    for (const auto& ad : clickAds)
        if (ad->isVisible()) ad->hide(true);
    // Undoes the temporary hiding of showClickAd, so a banner recorded as hidden before the ad
    // stays hidden.
    showBanner(false);
    if (iconViewShown) iconView->setVisible(true);
    showWebViewAds(nullptr, false);
}

void AdsManager::onAdsClickOK() {
    // Cleared before the listener is called, so that the listener may start the next click ad
    // right away. It also makes a repeated OK from the page count only once.
    clickAdReward = false;
    if (clickListener) clickListener->onAdsClickOK();
}

void AdsManager::onAdsClickNG() {
    clickAdReward = false;
    if (clickListener) clickListener->onAdsClickNG();
}
