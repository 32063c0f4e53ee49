/*
 * Shows advert pages in web views laid over a scene. A slot holds its view and keeps a visible
 * flag apart from the view's own visibility. The load callbacks steer each page: those of the
 * maker's domain or the imobilePageHosts list load in place, other web links open outside, and a
 * loaded page is revealed if its slot is to be seen. The icon strip has simpler callbacks of its
 * own.
 */
#include "game/ads/AdsWebView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/AdsManager.h"
#include "game/common/WebLink.h"

namespace {

constexpr int kSlotZ = 10000;
constexpr float kRetryDelay = 30;

// The delay runs as an action of the view itself, so the stopAllActions in the slot's destructor
// also drops a pending reload.
void reloadLater(engine::WebView* view) {
    view->runAction(engine::Sequence::create(engine::DelayTime::create(kRetryDelay),
                                             engine::CallFuncN::create([](engine::Node* node) {
                                                 static_cast<engine::WebView*>(node)->reload();
                                             })));
}

bool isSlotPage(const std::string& url) {
    if (isWebLinkUnder(url, makerWebDomain())) return true;
    for (const std::string& host : imobilePageHosts())
        if (isWebLinkUnder(url, host)) return true;
    return false;
}

}  // namespace

// The tag carries the id because a load callback gets only the view and must ask for its slot by
// number. The anchor makes position the centre: 320 by 50 at (160, 25) spans 0 to 320 and 0 to 50.
AdsViewSlot::AdsViewSlot(int id, const engine::Size& size, const engine::Vec2& position)
    : id(id), webView(engine::WebView::create()) {
    webView->setVisible(false);
    webView->setTag(id);
    webView->setContentSize(size);
    webView->setAnchorPoint({0.5f, 0.5f});
    webView->setPosition(position);
}

AdsViewSlot::~AdsViewSlot() {
    webView->stopAllActions();
    webView->removeFromParentAndCleanup(true);
}

// Without attach only the view's visibility changes, not the flag or the parent. With attach the
// flag is set even for a null parent, which leaves the view detached.
void AdsViewSlot::show(engine::Node* parent, bool attach) {
    if (!attach) {
        webView->setVisible(true);
        return;
    }
    visible = true;
    webView->removeFromParentAndCleanup(false);
    if (!parent) return;
    webView->setVisible(true);
    parent->addChild(webView.get(), kSlotZ);
}

// Without detach the flag keeps its value. With it, a view that has no parent only gets its flag
// cleared.
void AdsViewSlot::hide(bool detach) {
    if (!detach) {
        webView->setVisible(false);
        return;
    }
    visible = false;
    if (!webView->getParent()) return;
    webView->setVisible(false);
    webView->removeFromParentAndCleanup(false);
}

AdsWebView::AdsWebView(int id, const std::string& url, const engine::Size& size, const engine::Vec2& position)
    : AdsViewSlot(id, size, position) {
    // The callbacks are set before loadURL, so that the first page already passes through them.
    webView->setOnShouldStartLoading(&webViewAdsShouldStartLoadWithRequest);
    webView->setOnDidFinishLoading(&webViewAdsDidFinishLoad);
    webView->setOnDidFailLoading(&webViewAdsDidFailLoad);
    webView->loadURL(url);
}

void openAdLinkExternally(const std::string& url) {
    AdsManager::getInstance()->mayPause();
    if (!isWebLink(url)) {
        engine::log("ads: a page asked to open a link that is not an http or https page; nothing opens");
        return;
    }
    engine::Application::getInstance()->openURL(url);
}

// Returning false refuses the load. While ads are paused the page is put off by kRetryDelay, and
// put off again if the reload comes here during the same pause.
bool webViewAdsShouldStartLoadWithRequest(engine::WebView* view, const std::string& url) {
    if (AdsManager::getInstance()->isPaused()) {
        reloadLater(view);
        return false;
    }
    if (isSlotPage(url)) return true;
    openAdLinkExternally(url);
    return false;
}

void webViewAdsDidFinishLoad(engine::WebView* view, const std::string&) {
    engine::Director* director = engine::Director::getInstance();
    float frameWidth = director->getView()->getFrameSize().width;
    float windowWidth = director->getWinSize().width;
    float width = view->getContentSize().width;
    // Converts the slot's width from window units to frame units: 320 in a 640 window on a 1280
    // frame gives 640. The page zoom is then 640 / (320 * 1) = 2 at a devicePixelRatio of 2, and 1
    // at a ratio of 4.
    float zoomWidth = width / windowWidth * frameWidth;
    view->evaluateJS(
        engine::formatString("javascript:(function() { document.body.style.zoom = (%f / (%f * "
                             "(window.devicePixelRatio / 2))); })()",
                             zoomWidth, width));
    // Keeps the page from scrolling under a finger. It is a script of its own, so a page without $
    // still gets its zoom.
    view->evaluateJS(
        "javascript:(function() { $('body').bind('touchmove', function(e) { e.preventDefault() }) })()");
    // The slot may have been hidden while the page loaded; its view then stays hidden.
    if (AdsManager::getInstance()->isWebViewAdsVisible(view->getTag())) view->setVisible(true);
}

// A failure elsewhere, such as in an advert's own page, leaves the view as it is. Otherwise the
// view is hidden until a reload succeeds.
void webViewAdsDidFailLoad(engine::WebView* view, const std::string& url) {
    if (!isWebLinkUnder(url, makerWebDomain())) return;
    view->setVisible(false);
    reloadLater(view);
}

// Stricter than the slots: the imobilePageHosts pages open outside too, and a load refused during
// a pause is not retried.
bool webViewIconShouldStartLoadWithRequest(engine::WebView*, const std::string& url) {
    if (AdsManager::getInstance()->isPaused()) return false;
    if (isWebLinkUnder(url, makerWebDomain())) return true;
    openAdLinkExternally(url);
    return false;
}

void webViewIconDidFinishLoad(engine::WebView*, const std::string&) {}

void webViewIconDidFailLoad(engine::WebView*, const std::string&) {}
