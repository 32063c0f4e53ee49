/*
 * Loads a click-reward page as soon as its slot is made, then judges each address the page goes
 * to, turning outcome markers into calls on AdsManager.
 */
#include "game/ads/AdsClick.h"

#include "game/ads/AdsConfig.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsWebView.h"
#include "game/common/WebLink.h"

AdsClick::AdsClick(int id, const std::string& url, const engine::Size& size, const engine::Vec2& position)
    : AdsViewSlot(id, size, position), url(url) {
    webView->setOnShouldStartLoading(&clickAdsShouldStartLoadWithRequest);
    webView->loadURL(url);
}

void AdsClick::hide(bool detach) {
    AdsViewSlot::hide(detach);
    webView->loadURL(url);
}

bool clickAdsShouldStartLoadWithRequest(engine::WebView*, const std::string& url) {
    // A marker only counts from the click-reward host: any other page could claim the reward.
    bool fromClickHost = isWebLinkUnder(url, clickRewardHost());
    AdsManager& ads = *AdsManager::getInstance();
    // OK is looked for before NG, so an address holding both counts as OK. A marker address is
    // never loaded, even when no reward is open and the OK is dropped.
    if (fromClickHost && url.find("_OK") != std::string::npos) {
        if (ads.getClickAdReward()) ads.onAdsClickOK();
        return false;
    }
    if (fromClickHost && url.find("_NG") != std::string::npos) {
        ads.onAdsClickNG();
        return false;
    }
    if (fromClickHost) return true;
    openAdLinkExternally(url);
    return false;
}
