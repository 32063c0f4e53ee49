/*
 * Fetches the remotely controlled parts of the ads: house-ad pictures, the cross-promotion popup,
 * the interstitial ratios and the native video reload time, and also runs the more-apps page. Each
 * fetch sends a request and returns at once; its result arrives later in the matching completion
 * handler. A house ad takes two requests in a row, first the list that selects an entry and then
 * its picture, and joins houseAds only after both have succeeded. A settings reply that cannot be
 * used leaves the current values as they were.
 */
#include <cstdint>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/AdsCrossPromotion.h"
#include "game/ads/AdsHttp.h"
#include "game/ads/AdsManager.h"
#include "game/common/Json.h"
#include "game/platform/CommonFunction.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

constexpr int kMoreAppZ = 10000;

// The integer member; nothing when it is absent, or of another type, which logs a line.
std::optional<int> intMember(const rapidjson::Document& document, const char* name, const char* what) {
    auto member = document.FindMember(name);
    if (member == document.MemberEnd()) return std::nullopt;
    if (!member->value.IsInt()) {
        // A wrong type is treated like a missing member, so one bad value falls back to its
        // default without costing the rest of the reply.
        engine::log("%s: \"%s\" is not an integer; it counts as absent", what, name);
        return std::nullopt;
    }
    return member->value.GetInt();
}

// The body of a 200 reply as a JSON object; nothing, with a log line, for anything else.
std::optional<rapidjson::Document> settingsDocument(HttpResponse* response, const char* what) {
    if (!response) return std::nullopt;
    // Stricter than the promotion replies below: another success status, such as 204, is refused
    // too.
    if (response->getResponseCode() != 200) {
        engine::log("%s: no usable reply (HTTP status %ld); the value is kept", what,
                    response->getResponseCode());
        return std::nullopt;
    }
    std::optional<rapidjson::Document> document =
        parseJson(response->getResponseDataString(), std::string(what) + ": the reply", "the value is kept");
    // A valid JSON array or number gets this far, and looking up members by name needs an object.
    if (document && !document->IsObject()) {
        engine::log("%s: the reply is not a JSON object; the value is kept", what);
        return std::nullopt;
    }
    return document;
}

// The entry a promotion reply selects; the status code is not looked at, only the client's verdict.
std::optional<PromotionEntry> promotionReply(HttpResponse* response, int count, const char* what) {
    if (!response || !response->isSucceed()) {
        engine::log("%s: the request failed (%s); nothing changes", what,
                    response ? response->getErrorBuffer().c_str() : "no response");
        return std::nullopt;
    }
    return selectPromotionEntry(response->getResponseDataString(), count, what);
}

}  // namespace

// The switch for display ads is tested here and not in fetchHomeAd, so a direct call of the fetch
// goes out even while ads are off. setInterstitialRatio and its fetch divide the work in the same
// way.
void AdsManager::getHomeAdImg(const std::string& url) {
    if (displayAdsEnabled) fetchHomeAd(url);
}

void AdsManager::setInterstitialRatio(const std::string& url) {
    if (displayAdsEnabled) fetchInterstitialRatio(url);
}

void AdsManager::fetchHomeAd(const std::string& url) {
    sendAdsRequest(HttpRequest::Type::GET, url, "HomeAdImg",
                   lifeline.guard([this](HttpClient* client, HttpResponse* response) {
                       onHomeAdHttpRequestCompleted(client, response);
                   }));
}

void AdsManager::fetchInterstitialRatio(const std::string& url) {
    sendAdsRequest(HttpRequest::Type::GET, url, "InterstitialRatio",
                   lifeline.guard([this](HttpClient* client, HttpResponse* response) {
                       onInterstitialRatioHttpRequestCompleted(client, response);
                   }));
}

// Sent whatever displayAdsEnabled says.
void AdsManager::setVideoAdfurikunNativeReloadTime(const std::string& url) {
    sendAdsRequest(HttpRequest::Type::GET, url, "VideoNativeAdfurikunReloadTime",
                   lifeline.guard([this](HttpClient* client, HttpResponse* response) {
                       onVideoAdfurikunNativeReloadTimeHttpRequestCompleted(client, response);
                   }));
}

void AdsManager::createCrossPromotionAd(const std::string& url) {
    // Tested before sending, so that no request goes out when dialog ads are off or the promotion
    // count is zero.
    if (!hasDialogAds || crossPromotionCount == 0) return;
    std::string address = url;
    // Appended with an ampersand, so the address passed in must already carry a query string.
    if (CommonFunction::getInstance()->isChinaRelease()) address += "&s=taptap";
    sendAdsRequest(HttpRequest::Type::GET, address, "CrossPromotionAdJson",
                   lifeline.guard([this](HttpClient* client, HttpResponse* response) {
                       onCrossPromotionAdsHttpRequestCompleted(client, response);
                   }));
}

void AdsManager::loadImage(const std::string& url, const std::string& link) {
    engine::log("onHttpRequestCompleted In the request");
    // The lambda copies link, because the entry it came from is gone by the time the picture
    // arrives.
    sendAdsRequest(HttpRequest::Type::POST, url, "loadImage",
                   lifeline.guard([this, link](HttpClient*, HttpResponse* response) {
                       onRequestImgCompleted(response, link);
                   }));
}

void AdsManager::onHomeAdHttpRequestCompleted(HttpClient*, HttpResponse* response) {
    std::optional<PromotionEntry> entry = promotionReply(response, crossPromotionCount, "house ads");
    // The link waits for its picture, so the two lists can never fall out of step.
    if (entry) loadImage(entry->imageUrl, entry->url);
}

void AdsManager::onCrossPromotionAdsHttpRequestCompleted(HttpClient*, HttpResponse* response) {
    std::optional<PromotionEntry> entry = promotionReply(response, crossPromotionCount, "cross promotion");
    // The new object requests its picture by itself and shows itself once that arrives. It
    // replaces any earlier promotion, whose destructor takes its popup off the scene.
    if (entry) crossPromotionAd = std::make_unique<AdsCrossPromotion>(entry->imageUrl, entry->url);
}

void AdsManager::onRequestImgCompleted(HttpResponse* response, const std::string& link) {
    if (!response) {
        engine::log("onHttpRequestCompleted - No Response");
        return;
    }
    engine::log("onHttpRequestCompleted - Response code: %ld", response->getResponseCode());
    if (!response->isSucceed()) {
        engine::log("onHttpRequestCompleted - Response failed");
        engine::log("onHttpRequestCompleted - Error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    const std::vector<char>& body = response->getResponseData();
    // The picture's bytes are no text: only their count is worth a line.
    engine::log("onHttpRequestCompleted - Response data: %zu bytes", body.size());
    // The link is set first and the picture decoded straight into the same entry, so a failed
    // decode discards both together.
    HouseAd ad{{}, link};
    if (!engine::decodeImage(reinterpret_cast<const uint8_t*>(body.data()), body.size(), ad.image)) {
        engine::log("house ads: the picture does not decode; the ad is left out");
        return;
    }
    // Ads are added in the order their pictures arrive, which may differ from the order of the
    // requests.
    houseAds.push_back(std::move(ad));
}

void AdsManager::onInterstitialRatioHttpRequestCompleted(HttpClient*, HttpResponse* response) {
    constexpr const char* kWhat = "interstitial ratio";
    std::optional<rapidjson::Document> document = settingsDocument(response, kWhat);
    if (!document) return;
    // A member missing from a usable reply becomes 50 rather than keeping its former value: a
    // reply with only nend at 70 sets 70 and 50, even if imobile was 20 before. The two are not
    // checked to add up to 100.
    nendRatio = intMember(*document, "nend", kWhat).value_or(50);
    imobileRatio = intMember(*document, "imobile", kWhat).value_or(50);
}

void AdsManager::onVideoAdfurikunNativeReloadTimeHttpRequestCompleted(HttpClient*, HttpResponse* response) {
    constexpr const char* kWhat = "native video reload time";
    std::optional<rapidjson::Document> document = settingsDocument(response, kWhat);
    if (!document) return;
    // An interval of 5 gives 300, and an absent one gives 420, the same as an interval of 7. From
    // 35791395 upwards the product no longer fits in 32 bits.
    std::optional<int> minutes = intMember(*document, "adfuriInterval", kWhat);
    // The product in 64 bits, so that no interval wraps round to a negative time.
    adfurikunNativeReloadTime = minutes ? static_cast<float>(int64_t{*minutes} * 60) : 420.0f;
}

// The path begins with a slash, so the configured origin must not end in one.
std::string AdsManager::moreAppPageUrl(const std::string& languageCode, const std::string& packageName) {
    return adsServiceOrigin() + engine::formatString("/app/apps2.php?l=%s&os=android&pn=%s",
                                                     languageCode.c_str(), packageName.c_str());
}

void AdsManager::createMoreApp(const std::string& url) {
    engine::Director* director = engine::Director::getInstance();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Size visible = director->getVisibleSize();
    // The page begins to load while the view is hidden and has no parent, which gives it a head
    // start on showMoreApp.
    moreAppView = engine::WebView::create();
    moreAppView->setVisible(false);
    // The view's lower edge sits at y 0, so taking 50 off the height leaves a strip of 50 free at
    // the top of the visible area. With origin.y 0 and a visible height of 960, the page covers 0
    // to 910.
    moreAppView->setContentSize({origin.x + visible.width, origin.y + visible.height - 50});
    moreAppView->setAnchorPoint({0.5f, 0});
    moreAppView->setPosition({origin.x + visible.width / 2, 0});
    moreAppView->loadURL(url);
}

void AdsManager::showMoreApp(engine::Node* parent) {
    if (!moreAppView || !parent) return;
    // Allows a repeated show, or a show on another parent, since a node must leave its old parent
    // before it is added again.
    moreAppView->removeFromParentAndCleanup(false);
    parent->addChild(moreAppView.get(), kMoreAppZ);
    moreAppView->setVisible(true);
}

void AdsManager::hideMoreApp() {
    // Does nothing before the first show or on a second hide. The view is kept afterwards, so the
    // next show needs no new load.
    if (!moreAppView || !moreAppView->isVisible()) return;
    moreAppView->setVisible(false);
    moreAppView->removeFromParentAndCleanup(false);
}
