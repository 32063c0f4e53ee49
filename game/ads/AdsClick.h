#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/webview/WebView.h"
#include "game/ads/AdsWebView.h"

// Hears how a click-reward ad ended: its page reported the reward earned (OK) or not (NG).
class AdsClickListener {
public:
    virtual void onAdsClickOK() = 0;
    virtual void onAdsClickNG() = 0;

protected:
    ~AdsClickListener() = default;
};

// A click-reward ad: a page of the click-reward host in a web view over the game, which reports its
// outcome by going to an address with "_OK" or "_NG" in it. Only pages of that host load inside
// it, and only their markers count.
class AdsClick : public AdsViewSlot {
public:
    // Makes the view with the click ad's navigation rules and loads the page.
    AdsClick(int id, const std::string& url, const engine::Size& size, const engine::Vec2& position);

    // As the slot's hide, and then the page loads again, so that the next showing starts from its
    // beginning.
    void hide(bool detach);

private:
    std::string url;
};

// The click ad's navigation rules: a marker of a click-reward page ends the ad (an OK only while a
// reward is open), any other click-reward page loads inside, any other web page opens outside.
bool clickAdsShouldStartLoadWithRequest(engine::WebView* view, const std::string& url);
