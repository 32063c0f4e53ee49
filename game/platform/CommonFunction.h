#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class Singleton;
}  // namespace engine

// The library's only door to the app's Java part: each call runs the instance method of the same
// name on the Java class com.zentravio.gameengine.CommonFunction, on the calling thread, and
// returns a fixed default when there is no Java part ("" for texts, 0 for numbers, false for
// tests except the two notification-permission queries, which give true). Nothing is cached
// between calls. A Java exception is cleared and logged, and the call returns its default.
//
// The eleven natives registered by the set...Callback calls run on whatever Java thread calls
// them; they hand the call to the engine's main-thread queue, so the stored function runs on the
// main thread at the start of the next frame, reading the pointer stored at that moment.
class CommonFunction {
public:
    using CommonCallback = void (*)(const std::string& event, const std::string& value);
    using AdsCallback = void (*)();
    using AdmobNativeCallback = void (*)(const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&);

    // Created on first use with every stored pointer null; lives for the process.
    static CommonFunction* getInstance();

    // Device information.
    virtual std::string getPackageName();
    virtual std::string getPackageVersion();
    virtual std::string getOSVersion();
    virtual std::string getModelName();
    virtual std::string getIDFA();
    // 0 for the region code "JP", 1 for "CN", 2 for anything else.
    virtual int getRegion();
    // Seconds since the epoch by the device's clock.
    virtual int64_t getCurrentTime();
    virtual bool isAppInstalled(const std::string& packageName);
    virtual bool isTablet();

    // Loading indicator.
    virtual void initLoadingIndicator();
    virtual void showLoadingIndicator(const std::string& text);
    virtual void hideLoadingIndicator();

    virtual bool isGoogleApiAvailable();
    virtual bool isChinaRelease();
    virtual void setCommonCallback(CommonCallback callback);

    // Notifications.
    virtual bool checkNotificationsPermission();
    virtual void grantNotificationsPermission();
    virtual bool registerNotifications();
    virtual void unregisterNotifications();
    virtual void scheduleNotification(const std::string& message, const std::string& id, int first,
                                      int secondsFromNow, bool flag, int last);
    virtual bool isNotificationScheduled(const std::string& id);
    virtual std::string getScheduledNotifications();
    virtual void cancelNotification(const std::string& id);
    virtual void cancelAllNotifications();

    // Share.
    virtual void initGameShare();
    virtual void setGameShareInfo(const std::string& title, const std::string& text, const std::string& link,
                                  const std::string& imageFile);
    virtual void showGameShare();
    virtual void showGameShareMail(const std::string& text);
    virtual void showGameShareTwitter();
    virtual void showGameShareFacebook();
    virtual void showGameShareLine();
    virtual void showGameShareInstagram();
    virtual void showGameShareWeibo();

    // Ad loading, Amazon and the dialog ad.
    virtual void pauseAdsLoading();
    virtual void resumeAdsLoading();
    virtual void initAmazon(const std::string& key, bool flag);
    virtual void showAmazon();
    virtual void hideAmazon();
    virtual void showAmazonDialog();
    virtual void showDialogAds(const std::string& title, const std::string& message,
                               const std::string& cancelText, const std::string& okText,
                               const std::string& link);

    // AdMob, AdGeneration, Yomob and the other-app dialog. The eight placement floats pass through
    // unchanged: x, y, width, height, screen width, screen height, GL width, GL height.
    virtual void initAdmob(const std::string& appId);
    virtual void createAdmobBanner(int bannerId, const std::string& adUnit, float x, float y, float width,
                                   float height, float screenWidth, float screenHeight, float glWidth,
                                   float glHeight, bool flag);
    virtual void showAdmobBanner(int bannerId);
    virtual void hideAdmobBanner(int bannerId);
    virtual void createAdmobInterstitial(const std::string& adUnit, bool flag);
    virtual bool isAdmobInterstitialReady(const std::string& adUnit);
    virtual void showAdmobInterstitial(const std::string& adUnit, bool force);
    virtual void createAdmobVideo(const std::string& adUnit);
    virtual bool isAdmobVideoReady();
    virtual void showAdmobVideo();
    virtual void createAdmobNative();
    virtual void setAdsAdmobNativeCallback(AdmobNativeCallback callback);
    virtual void initAdGeneration();
    virtual void createAdGenerationBanner(int bannerId, const std::string& adUnit, float x, float y,
                                          float width, float height, float screenWidth, float screenHeight,
                                          float glWidth, float glHeight, bool flag);
    virtual void showAdGenerationBanner(int bannerId);
    virtual void hideAdGenerationBanner(int bannerId);
    virtual void initYomob(const std::string& appKey);
    virtual void createYomobVideo(const std::string& videoKey);
    virtual bool isYomobVideoReady();
    virtual void showYomobVideo();
    virtual void showYomobTestView();
    virtual void initAID(const std::string& otherAppPackage);
    virtual void startAIDLoading();
    virtual void stopAIDLoading();
    virtual void showAIDDialog();

    // nend, i-mobile and the ad callbacks.
    virtual void initNend();
    virtual void createNendInterstitial(const std::string& first, const std::string& second);
    virtual void showNendInterstitial();
    virtual void createNendInterstitialVideo(const std::string& first, const std::string& second,
                                             const std::string& third, const std::string& fourth, bool flag);
    virtual bool isNendInterstitialVideoReady(const std::string& id);
    virtual void showNendInterstitialVideo(const std::string& id, bool force);
    virtual void createNendFullBoard(const std::string& apiKey, const std::string& spotId, bool flag);
    virtual bool isNendFullBoardReady(const std::string& spotId);
    virtual void showNendFullBoard(const std::string& spotId, bool force);
    virtual void initImobile(const std::string& first, const std::string& second);
    virtual void createImobile(const std::string& id, bool flag);
    virtual bool isImobileReady(const std::string& id);
    virtual void showImobile(const std::string& id, bool force);
    // Each takes the five in the order ready, started, reward, closed, failed; a null one silences
    // its native.
    virtual void setAdsInterstitialCallback(AdsCallback ready, AdsCallback started, AdsCallback reward,
                                            AdsCallback closed, AdsCallback failed);
    virtual void setAdsVideoCallback(AdsCallback ready, AdsCallback started, AdsCallback reward,
                                     AdsCallback closed, AdsCallback failed);

    // Adfurikun, Adstir and DFP.
    virtual void initAdfurikun();
    virtual void createAdfurikunInterstitial(const std::string& appId, bool flag);
    virtual bool isAdfurikunInterstitialReady(const std::string& appId);
    virtual void showAdfurikunInterstitial(const std::string& appId, bool force);
    virtual void createAdfurikunVideo(const std::string& appId);
    virtual bool isAdfurikunVideoReady();
    virtual void showAdfurikunVideo();
    virtual void createAdfurikunNativeVideo(const std::string& id, float x, float y, float width,
                                            float height, float screenWidth, float screenHeight,
                                            float glWidth, float glHeight);
    virtual void showAdfurikunNativeVideo();
    virtual void hideAdfurikunNativeVideo();
    virtual void initAdstirBanner(const char* text);
    virtual void createAdstirBanner(int bannerId, float x, float y, float width, float height,
                                    float screenWidth, float screenHeight, float glWidth, float glHeight,
                                    const std::string& position);
    virtual void showAdstirBanner(int bannerId);
    virtual void hideAdstirBanner(int bannerId);
    virtual void initAdstirInterstitial(const char* text, const std::vector<int>& spots);
    virtual void createAdstirInterstitial(int spot);
    virtual void showAdstirInterstitial(int spot);
    virtual void initAdmobDFPBanner();
    virtual void createAdmobDFPBanner(const char* adUnit, float x, float y, float width, float height,
                                      float screenWidth, float screenHeight, float glWidth, float glHeight);
    virtual void showAdmobDFPBanner(const char* adUnit);
    virtual void hideAdmobDFPBanner(const char* adUnit);
    virtual void hideAllAdmobDFPBanner();
    virtual void setAdmobDFPBannerPos(const char* adUnit, float x, float y, float width, float height,
                                      float screenWidth, float screenHeight, float glWidth, float glHeight);

    // The Java bridge object from the class's static getInstance, as a local reference the caller
    // deletes; null when there is no Java part.
    virtual jobject getJavaInstance();

    CommonCallback commonCallback = nullptr;
    // Stored only: no native forwards to it.
    AdmobNativeCallback admobNativeCallback = nullptr;
    AdsCallback interstitialCallbacks[5] = {};
    AdsCallback videoCallbacks[5] = {};

private:
    friend class engine::Singleton<CommonFunction>;
    CommonFunction() = default;
    virtual ~CommonFunction() = default;
};
