#pragma once

#include <string>

#include "engine/base/Lifeline.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/image/Image.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// The full-screen popup advertising another app of the maker: it fetches its picture, then lays
// itself over the running scene, where the picture opens the app's link and the cross closes it.
// Gone with its object: its root leaves the scene then, so no button outlives it.
class AdsCrossPromotion {
public:
    // Sends the GET of the picture at once.
    AdsCrossPromotion(const std::string& imageUrl, const std::string& url);
    ~AdsCrossPromotion();
    AdsCrossPromotion(const AdsCrossPromotion&) = delete;
    AdsCrossPromotion& operator=(const AdsCrossPromotion&) = delete;

    // A picture that does not decode leaves the popup without an advert, only its frame and cross.
    void onAdsImageHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void createAds(const engine::Image* image);
    void show();
    void hide();
    void presented();
    void dismissed();

    void blockBtnCallback(engine::Ref* sender) {}
    // Opens the link only when it is a web page.
    void adsBtnCallback(engine::Ref* sender);
    void closeBtnCallback(engine::Ref* sender);

    bool isShowing() const { return showing; }
    engine::Node* getRootNode() const { return rootNode.get(); }
    const std::string& getUrl() const { return url; }

private:
    bool showing = false;
    engine::RefPtr<engine::Node> rootNode;
    std::string url;
    engine::Lifeline lifeline{"the cross promotion"};
};
