// The replies of the maker's ad web service: the promotion document of the house ads and the cross
// promotion (as the stored count selects an entry), and the remote ad settings.
#include "engine/net/HttpClient.h"
#include "fuzz/FuzzSupport.h"
#include "game/ads/AdsHttp.h"
#include "game/ads/AdsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    FuzzedDataProvider input(data, size);
    const int count = input.ConsumeIntegralInRange<int>(-2, 7);
    const std::string body = input.ConsumeRemainingBytesAsString();

    selectPromotionEntry(body, count, "house ads");

    AdsManager* ads = AdsManager::getInstance();
    auto* response = new engine::HttpResponse(200, body);
    ads->onInterstitialRatioHttpRequestCompleted(nullptr, response);
    ads->onVideoAdfurikunNativeReloadTimeHttpRequestCompleted(nullptr, response);
    response->release();
    return 0;
}
