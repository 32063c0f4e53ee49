#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/webview/WebView.h"

// An ad page in a web view over the game, attached to a parent while shown. Its view is made
// hidden, carries the id as its tag and is centred on its position.
class AdsViewSlot {
public:
    AdsViewSlot(const AdsViewSlot&) = delete;
    AdsViewSlot& operator=(const AdsViewSlot&) = delete;

    // With attach, marked shown and put under the parent at the ad views' depth (with no parent it
    // only leaves where it was); without, an attached view only becomes visible again.
    void show(engine::Node* parent, bool attach);
    // With detach, marked hidden and taken from its parent; without, it only turns invisible.
    void hide(bool detach);
    bool isVisible() const { return visible; }
    int getId() const { return id; }
    engine::WebView* getWebView() const { return webView.get(); }

protected:
    AdsViewSlot(int id, const engine::Size& size, const engine::Vec2& position);
    // The view must not stay on the screen, retrying its page, once its slot is gone.
    ~AdsViewSlot();

    bool visible = false;
    int id;
    engine::RefPtr<engine::WebView> webView;
};

// A numbered web-view ad slot: a page of the maker or of the i-mobile network.
class AdsWebView : public AdsViewSlot {
public:
    // Makes the view with the slot's load rules and loads the page.
    AdsWebView(int id, const std::string& url, const engine::Size& size, const engine::Vec2& position);
};

// The load rules of the slots: while the ad manager is paused nothing loads and the page is tried
// again 30 s later; pages of the maker's web domain and of the i-mobile page hosts load inside the
// slot; any other web page opens in the browser, and anything that is no web page nowhere.
bool webViewAdsShouldStartLoadWithRequest(engine::WebView* view, const std::string& url);
// Fits the page to the slot's width and keeps it from scrolling, then shows the view if its slot
// is marked shown.
void webViewAdsDidFinishLoad(engine::WebView* view, const std::string& url);
// A page of the maker's domain that fails hides the view and is tried again 30 s later.
void webViewAdsDidFailLoad(engine::WebView* view, const std::string& url);

// The icon strip's rules: nothing loads while paused (and nothing is retried), pages of the maker's
// domain load inside it, other web pages open in the browser.
bool webViewIconShouldStartLoadWithRequest(engine::WebView* view, const std::string& url);
void webViewIconDidFinishLoad(engine::WebView* view, const std::string& url);
void webViewIconDidFailLoad(engine::WebView* view, const std::string& url);

// Opens a link from an ad page in the browser: only an http or https page opens.
void openAdLinkExternally(const std::string& url);
