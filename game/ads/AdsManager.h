#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Lifeline.h"
#include "engine/base/Ref.h"
#include "engine/image/Image.h"
#include "engine/webview/WebView.h"

namespace engine {
template <typename T>
class Singleton;
class Node;
class HttpClient;
class HttpResponse;
}  // namespace engine

class AdsBanner;
class AdsClick;
class AdsClickListener;
class AdsCrossPromotion;
class AdsWebView;

// One house ad: a picture advertising another app of the maker and the link it opens. The two
// arrive together or not at all.
struct HouseAd {
    engine::Image image;
    std::string url;
};

// Receives the interstitial events of the ad networks, on the main thread. Ready, Reward and
// Failed may be ignored.
class AdsInterstitialListener {
public:
    virtual void onAdsInterstitialReady() {}
    virtual void onAdsInterstitialStarted() = 0;
    virtual void onAdsInterstitialReward() {}
    virtual void onAdsInterstitialClosed() = 0;
    virtual void onAdsInterstitialFailed() {}

protected:
    ~AdsInterstitialListener() = default;
};

// Receives the rewarded-video events of the ad networks, on the main thread.
class AdsVideoListener {
public:
    virtual void onAdsVideoReady() = 0;
    virtual void onAdsVideoStarted() = 0;
    virtual void onAdsVideoReward() = 0;
    virtual void onAdsVideoClosed() = 0;
    virtual void onAdsVideoFailed() = 0;

protected:
    ~AdsVideoListener() = default;
};

// The game's only door to the ad networks, each operation a thin forward to one call of the Java
// bridge. This configuration runs with its display ads off: banners, web-view ads, house ads and
// every interstitial asked for without force never show, and the pause operations do nothing; only
// the rewarded videos and the interstitial that the video flow forces in a missing video's place
// are seen. A second rewarded video is refused while one is on screen.
//
// The bridge hands the Java part's events to the main thread, so the relays and the listeners run
// there. Main thread only.
class AdsManager {
public:
    // Created on first use, when it silences the bridge's ad natives; lives for the process.
    static AdsManager* getInstance();
    // The next getInstance builds a fresh manager.
    static void destroyInstance();

    // This game's configuration has the display ads off: banners, web-view slots, the icon strip,
    // house ads and the ad pause then do nothing. A build that shows them switches them on.
    void setDisplayAdsEnabled(bool enabled) { displayAdsEnabled = enabled; }
    bool isDisplayAdsEnabled() const { return displayAdsEnabled; }

    // With display ads on: holds ad loading while the game hands the screen to something outside
    // it (mayPause), and while the app is away (pause until resume); the ad views load nothing then.
    void mayPause();
    void pause();
    void resume();
    bool isPaused() const { return paused; }
    bool isInterstitialPaused() const { return false; }
    bool isInterstitialReady() const { return true; }
    // Runs every frame of the main scene and the victory screen; nothing is animated while ads are off.
    void update(float dt, engine::Node* scene) {}

    // Set by the device registration's reply; read where the main scene would show its dialog ads.
    void setHasDialogAds(bool value) { hasDialogAds = value; }
    bool getHasDialogAds() const { return hasDialogAds; }
    // The stored "KEY_ADS_CROSSPROMOTION_LC" as loaded at creation; it picks a house ad's entry.
    int getCrossPromotionCount() const { return crossPromotionCount; }

    // The networks. A show that takes force sends nothing unless force is true.
    void initAdmob(const std::string& appId);
    void createInterstitialAdmob(const std::string& unitId, bool flag);
    void showInterstitialAdmob(const std::string& unitId, bool force);
    bool isInterstitialAdmobReady(const std::string& unitId);
    void createVideoAdmob(const std::string& unitId);
    bool isVideoAdmobReady();
    void showVideoAdmob();
    void createNativeAdmob();
    void initNend();
    // The nend interstitial is not used: both return at once.
    void createInterstitialNend(const std::string& apiKey, const std::string& spotId) {}
    void showInterstitialNend() {}
    void createInterstitialVideoNend(const std::string& first, const std::string& second,
                                     const std::string& third, const std::string& fourth, bool flag);
    bool isInterstitialVideoNendReady(const std::string& id);
    void showInterstitialVideoNend(const std::string& id, bool force);
    void createFullBoardNend(const std::string& apiKey, const std::string& spotId, bool flag);
    bool isFullBoardNendReady(const std::string& spotId);
    void showFullBoardNend(const std::string& spotId, bool force);
    void initImobile(const std::string& first, const std::string& second);
    void createInterstitialImobile(const std::string& id, bool flag);
    bool isInterstitialImobileReady(const std::string& id);
    void showInterstitialImobile(const std::string& id, bool force);
    void initAdfurikun();
    void createInterstitialAdfurikun(const std::string& appId, bool flag);
    bool isInterstitialAdfurikunReady(const std::string& appId);
    void showInterstitialAdfurikun(const std::string& appId, bool force);
    void createVideoAdfurikun(const std::string& appId);
    void initVideoAdfurikun(const std::string& appId);
    bool isVideoAdfurikunReady();
    void showVideoAdfurikun();
    void createVideoAdfurikunNative(const std::string& id, float x, float y, float width, float height,
                                    float screenWidth, float screenHeight, float glWidth, float glHeight);
    void showVideoAdfurikunNative();
    void hideVideoAdfurikunNative();
    void initYomob(const std::string& appKey);
    void createVideoYomob(const std::string& videoKey);
    bool isVideoYomobReady();
    // Not guarded against a video already on screen.
    void showVideoYomob();
    // The other-app dialog network is not used: both return at once.
    void initOtherAID(const std::string& otherAppPackage) {}
    void showOtherAID() {}
    // Nothing registers it: the bridge stores a null native-ad callback.
    void onAdsAdmobNativeRecevied(const std::string& title, const std::string& text,
                                  const std::string& imageUrl, const std::string& iconUrl, std::string link) {
    }

    // True when the Adfurikun, the AdMob or the Yomob video is loaded, asked in that order.
    bool isVideoReady();
    // Adfurikun on Japanese devices, AdMob elsewhere.
    void showVideo();
    // The nend full board on Japanese devices, the AdMob interstitial elsewhere, each with its
    // configured id. The first argument is not read.
    void showInterstitial(bool unused, bool force);

    // Not owned. With a listener the bridge gets the five relays of its kind, without one five nulls.
    void setAdsInterstitialListener(AdsInterstitialListener* listener);
    // With a listener and a video already loaded, its onAdsVideoReady runs before this returns.
    void setAdsVideoListener(AdsVideoListener* listener);

    // The relays the bridge calls: each passes its event to the listener of its kind, if any.
    // Closed and Failed of the video also end the video on screen, listener or not.
    static void onAdsInterstitialReady();
    static void onAdsInterstitialStarted();
    static void onAdsInterstitialReward();
    static void onAdsInterstitialClosed();
    static void onAdsInterstitialFailed();
    static void onAdsVideoReady();
    static void onAdsVideoStarted();
    static void onAdsVideoReward();
    static void onAdsVideoClosed();
    static void onAdsVideoFailed();

    // Banners, web-view ad slots and the icon strip. Start-up and the screens call these; with display
    // ads off none creates, initialises or shows anything, so there is nothing for a hide to find.
    void createBannerAdmob(int id, const std::string& unitId, float x, float y, float width, float height,
                           float screenWidth, float screenHeight, float glWidth, float glHeight, bool flag);
    void createBannerAdGeneration(int id, const std::string& unitId, float x, float y, float width,
                                  float height, float screenWidth, float screenHeight, float glWidth,
                                  float glHeight, bool flag);
    void createBannerAdstir(int id, float x, float y, float width, float height, float screenWidth,
                            float screenHeight, float glWidth, float glHeight, const std::string& position);
    void initAdGeneration();
    void initBannerAdstir(const std::string& mediaId);
    void initInterstitialAdstir(const std::string& mediaId, const std::vector<int>& spots);
    void createInterstitialAdstir(int spot) {}
    void showInterstitialAdstir(int spot);
    // Every banner, in the order made; with record false only until the matching call with false.
    void showBanner(bool record);
    void hideBanner(bool record);
    // The first banner of the id, recorded.
    void showBanner(int id);
    void hideBanner(int id);
    const std::vector<std::unique_ptr<AdsBanner>>& getBanners() const { return banners; }

    void createWebViewAds(int id, const std::string& url, const engine::Size& size,
                          const engine::Vec2& position);
    // Every slot: see AdsWebView::show and hide.
    void showWebViewAds(engine::Node* parent, bool attach);
    void hideWebViewAds(bool detach);
    // The first slot of the id, attached or detached.
    void showWebViewAds(engine::Node* parent, int id);
    void hideWebViewAds(int id);
    bool isWebViewAdsVisible(int id) const;
    const std::vector<std::unique_ptr<AdsWebView>>& getWebViewAds() const { return webViewAds; }

    // The strip of icons of the maker's other apps, across the screen at its top or, with
    // Gravity::Bottom, its bottom.
    enum Gravity { Top = 0, Bottom = 1 };
    void createWebViewIcon(const std::string& url);
    void showWebViewIcon(engine::Node* parent, Gravity gravity);
    void hideWebViewIcon();
    engine::WebView* getIconView() const { return iconView.get(); }
    bool isIconViewShown() const { return iconViewShown; }

    // Click-reward ads: pages that grant a reward, shown over the game while banners, the icon strip
    // and the web-view slots step aside. A repeated id is kept; the first of an id is the one shown.
    void createClickAd(int id, const std::string& url, const engine::Size& size,
                       const engine::Vec2& position);
    // Opens the reward; does nothing while one is open (until its page reports, or the reward is
    // cleared), whether or not an ad of the id exists.
    void showClickAd(engine::Node* parent, int id);
    // Hides the click ads and brings the others back; an open reward stays open.
    void hideClickAd();
    void setClickAdReward(bool value) { clickAdReward = value; }
    bool getClickAdReward() const { return clickAdReward; }
    // Not owned; null clears it.
    void setAdsClickListener(AdsClickListener* listener) { clickListener = listener; }
    void onAdsClickOK();
    void onAdsClickNG();
    const std::vector<std::unique_ptr<AdsClick>>& getClickAds() const { return clickAds; }

    // The main scene's and start-up's requests for the house ads and the interstitial ratios: with
    // display ads off they send nothing.
    void getHomeAdImg(const std::string& url);
    void setInterstitialRatio(const std::string& url);

    // House ads, cross promotion and remote ad settings, from the maker's ad web service. Every
    // reply is read on the main thread, never after the manager is gone; a reply that is not what
    // the service sends logs a line and changes nothing.
    //
    // Asks for the promotion document and then the picture of its entry chosen by the stored
    // cross-promotion count; the picture and its link join the house ads once the picture decodes.
    void fetchHomeAd(const std::string& url);
    void fetchInterstitialRatio(const std::string& url);
    void setVideoAdfurikunNativeReloadTime(const std::string& url);
    // Only with dialog ads on and a cross-promotion count other than 0.
    void createCrossPromotionAd(const std::string& url);
    // The picture of a house ad whose link is given; see fetchHomeAd.
    void loadImage(const std::string& url, const std::string& link);
    const std::vector<HouseAd>& getHouseAds() const { return houseAds; }
    int getNendRatio() const { return nendRatio; }
    int getImobileRatio() const { return imobileRatio; }
    float getAdfurikunNativeReloadTime() const { return adfurikunNativeReloadTime; }
    AdsCrossPromotion* getCrossPromotionAd() const { return crossPromotionAd.get(); }

    // The more-apps page: a web view over the screen but for its bottom 50 points, hidden until
    // shown. Its links all open inside it.
    void createMoreApp(const std::string& url);
    void showMoreApp(engine::Node* parent);
    void hideMoreApp();
    engine::WebView* getMoreAppView() const { return moreAppView.get(); }
    // The maker's app list for this app, in the device's language ("ja", "cn" or "en").
    static std::string moreAppPageUrl(const std::string& languageCode, const std::string& packageName);

    void onHomeAdHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void onCrossPromotionAdsHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void onRequestImgCompleted(engine::HttpResponse* response, const std::string& link);
    void onInterstitialRatioHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void onVideoAdfurikunNativeReloadTimeHttpRequestCompleted(engine::HttpClient* client,
                                                              engine::HttpResponse* response);

    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

private:
    friend class engine::Singleton<AdsManager>;
    AdsManager();
    ~AdsManager();
    static void relayInterstitial(void (AdsInterstitialListener::*event)());
    // Closed and Failed end the video on screen.
    static void relayVideo(void (AdsVideoListener::*event)(), bool endsVideo);

    bool displayAdsEnabled = false;
    bool paused = false;
    bool hasDialogAds = false;
    std::vector<std::unique_ptr<AdsBanner>> banners;
    std::vector<std::unique_ptr<AdsWebView>> webViewAds;
    engine::RefPtr<engine::WebView> iconView;
    bool iconViewShown = false;
    AdsInterstitialListener* interstitialListener = nullptr;
    // A rewarded video was asked for and has reported neither Closed nor Failed.
    bool videoShowing = false;
    AdsVideoListener* videoListener = nullptr;
    bool clickAdReward = false;
    std::vector<std::unique_ptr<AdsClick>> clickAds;
    AdsClickListener* clickListener = nullptr;
    int crossPromotionCount = -1;
    std::vector<HouseAd> houseAds;
    int nendRatio = 50;
    int imobileRatio = 50;
    float adfurikunNativeReloadTime = 60.0f;
    engine::RefPtr<engine::WebView> moreAppView;
    std::unique_ptr<AdsCrossPromotion> crossPromotionAd;
    engine::Lifeline lifeline{"the ad manager"};
};
