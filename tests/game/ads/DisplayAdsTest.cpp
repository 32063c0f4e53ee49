/*
 * Tests the ads that are merely displayed: banners driven through the Java bridge, web view slots
 * and the icon strip. Banners are checked by the calls the bridge recorded, web views by their
 * engine state, by the record kept on the Java side and by the requests that reached the local
 * server. Display ads must be switched on before the manager makes any of these. Showing or hiding
 * takes an argument that says whether the visible mark changes or the ad is just brought back or
 * set aside for a while.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdsBanner.h"
#include "game/ads/AdsWebView.h"
#include "tests/game/ads/AdsTestSupport.h"

using game_test::bridgeCalls;
using Calls = std::vector<std::string>;

namespace {

constexpr BannerGeometry kPlace{1, 2, 320, 50, 640, 960, 640, 960};

class DisplayAdsTest : public ads_test::AdsFixture {
protected:
    std::string record(const engine::WebView* view) const {
        // Reads what the Java side was told about the view, found by its id, not the engine's own
        // state.
        return bridge_test::webViewRecord(view->getViewId());
    }
    bool recordHas(const engine::WebView* view, const std::string& line) const {
        // The line end is part of the search, so a line of which the text is just the beginning
        // does not match.
        return record(view).find(line + "\n") != std::string::npos;
    }
};

TEST_F(DisplayAdsTest, ABannerRecordsOnlyWhatIsShownOrHiddenForGood) {
    struct Case {
        const char* what;
        std::function<AdsBanner*()> make;
        const char* name;  // of the bridge calls
        // Whether show(false) reaches the bridge for a banner not marked visible; Adstir alone
        // does so.
        bool showsUnrecorded;
    };
    const Case cases[] = {
        {"AdMob", [] { return new AdsBannerAdmob(3, "unit", kPlace, true); }, "Admob", false},
        {"AdGeneration", [] { return new AdsBannerAdGeneration(3, "unit", kPlace, false); }, "AdGeneration",
         false},
        {"Adstir", [] { return new AdsBannerAdstir(3, kPlace, "bottom"); }, "Adstir", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<AdsBanner> banner(c.make());
        ASSERT_EQ(bridgeCalls().size(), 1u);
        EXPECT_EQ(banner->getId(), 3);
        std::string show = std::string("show") + c.name + "Banner|3",
                    hide = std::string("hide") + c.name + "Banner|3";
        banner->show(false);
        EXPECT_EQ(bridgeCalls(), c.showsUnrecorded ? Calls{show} : Calls{});
        EXPECT_FALSE(banner->isVisible());
        banner->show(true);
        EXPECT_EQ(bridgeCalls(), Calls{show});
        EXPECT_TRUE(banner->isVisible());
        banner->hide(false);
        EXPECT_EQ(bridgeCalls(), Calls{hide});
        EXPECT_TRUE(banner->isVisible()) << "a hide around a popup keeps the record";
        // The mark survived hide(false), so this restore goes through for all three, where the
        // first show(false) did so for Adstir alone.
        banner->show(false);
        EXPECT_EQ(bridgeCalls(), Calls{show});
        banner->hide(true);
        EXPECT_EQ(bridgeCalls(), Calls{hide});
        EXPECT_FALSE(banner->isVisible());
    }
    // Reads the leading integer, past blanks and ignoring text after it, and gives -1 where no
    // number starts the text.
    EXPECT_EQ(AdsBannerAdstir::stoi("42"), 42);
    EXPECT_EQ(AdsBannerAdstir::stoi(" -7 spots"), -7);
    EXPECT_EQ(AdsBannerAdstir::stoi("spot"), -1);
    EXPECT_EQ(AdsBannerAdstir::stoi(""), -1);
}

TEST_F(DisplayAdsTest, WithDisplayAdsOffNothingIsMadeAndNothingIsThereToShowOrHide) {
    ads().createBannerAdmob(0, "b", 0, 0, 320, 50, 640, 960, 640, 960, false);
    ads().createBannerAdstir(1, 0, 0, 320, 50, 640, 960, 640, 960, "bottom");
    ads().initBannerAdstir("media");
    ads().createWebViewAds(0, server.url("/slot"), {320, 50}, {0, 0});
    ads().createWebViewIcon(server.url("/icons"));
    ads().getHomeAdImg(server.url("/promo"));
    ads().setInterstitialRatio(server.url("/ratio"));
    ads().mayPause();
    ads().hideBanner(true);
    // The argument's type picks the overload: true above addresses the banners as a whole, while 0
    // is an int and names an id.
    ads().hideBanner(0);
    ads().showBanner(1);
    EXPECT_EQ(bridgeCalls(), Calls{});
    EXPECT_TRUE(ads().getBanners().empty());
    EXPECT_TRUE(ads().getWebViewAds().empty());
    EXPECT_EQ(ads().getIconView(), nullptr);
    EXPECT_FALSE(ads().isPaused());
    for (int id : {-1, 0, 1})
        EXPECT_FALSE(ads().isWebViewAdsVisible(id));
    // Ten frames give a stray request time to reach the server before its list is checked.
    step(10);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DisplayAdsTest, TheManagerShowsAndHidesEveryBannerOrTheFirstOfAnId) {
    ads().setDisplayAdsEnabled(true);
    ads().createBannerAdmob(0, "unit", 1, 2, 320, 50, 640, 960, 640, 960, true);
    ads().createBannerAdstir(1, 1, 2, 320, 50, 640, 960, 640, 960, "bottom");
    ads().createBannerAdstir(1, 1, 2, 320, 50, 640, 960, 640, 960, "top");
    EXPECT_EQ(bridgeCalls(),
              (Calls{"createAdmobBanner|0|unit|1.0|2.0|320.0|50.0|640.0|960.0|640.0|960.0|true",
                     "createAdstirBanner|1|1.0|2.0|320.0|50.0|640.0|960.0|640.0|960.0|bottom",
                     "createAdstirBanner|1|1.0|2.0|320.0|50.0|640.0|960.0|640.0|960.0|top"}));
    // Ids may repeat; an id reaches the first banner bearing it, here the one placed at the
    // bottom.
    ads().showBanner(1);
    EXPECT_EQ(bridgeCalls(), Calls{"showAdstirBanner|1"});
    ads().hideBanner(false);
    // The AdMob banner was not marked visible before, so the restore passes it by, while both
    // Adstir banners are shown whatever their marks.
    ads().showBanner(false);
    EXPECT_EQ(bridgeCalls(), (Calls{"hideAdmobBanner|0", "hideAdstirBanner|1", "hideAdstirBanner|1",
                                    "showAdstirBanner|1", "showAdstirBanner|1"}));
    ads().hideBanner(1);
    EXPECT_FALSE(ads().getBanners()[1]->isVisible());
    ads().hideBanner(7);
    EXPECT_EQ(bridgeCalls(), Calls{"hideAdstirBanner|1"});
}

TEST_F(DisplayAdsTest, ASlotFitsItsPageToItsWidthAndShowsItOnlyWhileMarkedShown) {
    struct Case {
        engine::Size frame;
        const char* zoom;
    };
    // A 300 wide slot covers 300 pixels of a 640 wide frame and 600 of a 1280 wide one. The script
    // divides that by 300 times half the device pixel ratio: at a ratio of 2 the zoom is 300 / 300
    // = 1 in the first row and 600 / 300 = 2 in the second.
    const Case cases[] = {
        {{640, 960}, "300.000000 / (300.000000 * "},
        {{1280, 1920}, "600.000000 / (300.000000 * "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        start({.frameSize = c.frame});
        server.route("/slot", {200, "<html>slot</html>"});
        ads().setDisplayAdsEnabled(true);
        ads().createWebViewAds(4, server.url("/slot"), {300, 250}, {320, 480});
        AdsWebView& slot = *ads().getWebViewAds().at(0);
        engine::WebView* view = slot.getWebView();
        EXPECT_EQ(view->getTag(), 4);
        ASSERT_TRUE(driver().stepUntil([&] { return record(view).find("script ") != std::string::npos; }));
        EXPECT_NE(
            record(view).find(std::string("script javascript:(function() { document.body.style.zoom = (") +
                              c.zoom + "(window.devicePixelRatio / 2))); })()\n"),
            std::string::npos)
            << record(view);
        EXPECT_TRUE(recordHas(view,
                              "script javascript:(function() { $('body').bind('touchmove', function(e) { "
                              "e.preventDefault() }) })()"));
        EXPECT_FALSE(view->isVisible()) << "loaded while its slot is not shown";

        ads().showWebViewAds(scene.get(), true);
        EXPECT_EQ(view->getParent(), scene.get());
        EXPECT_TRUE(ads().isWebViewAdsVisible(4));
        // Hiding with false leaves the slot marked shown and in the scene, which is why the reload
        // below makes it visible again; hiding by id takes both away.
        ads().hideWebViewAds(false);
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(view->getParent(), scene.get());
        view->reload();
        ASSERT_TRUE(driver().stepUntil([&] { return view->isVisible(); }))
            << "a finished load shows a shown slot";
        ads().hideWebViewAds(4);
        EXPECT_EQ(view->getParent(), nullptr);
        EXPECT_FALSE(ads().isWebViewAdsVisible(4));
        slot.show(nullptr, true);
        EXPECT_TRUE(slot.isVisible());
        EXPECT_EQ(view->getParent(), nullptr);
    }
}

TEST_F(DisplayAdsTest, ASlotLoadsTheMakersAndTheNetworksPagesAndOpensOnlyOtherWebPagesOutside) {
    struct Case {
        std::string url;
        bool loadsInside;
        bool opens;
    };
    const Case cases[] = {
        {server.url("/page"), true, false},
        {"https://sp.imobile.example/ad?x=1", true, false},
        {"https://ad.spdeliver.imobile.example/", true, false},
        {"https://store.example/app", false, true},
        {"https://127.0.0.1.evil.example/", false, true},
        {"intent://scan/#Intent;end", false, false},
        {"javascript:alert(1)", false, false},
    };
    ads().setDisplayAdsEnabled(true);
    engine::RefPtr<engine::WebView> view = engine::WebView::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        EXPECT_EQ(webViewAdsShouldStartLoadWithRequest(view.get(), c.url), c.loadsInside);
        EXPECT_EQ(opened, c.opens ? Calls{c.url} : Calls{});
        // The links were compared before this call, so whatever the icon strip's check opens does
        // not mix with the slot's. The strip admits the maker's page alone, not the network's.
        EXPECT_EQ(webViewIconShouldStartLoadWithRequest(view.get(), c.url), c.url == server.url("/page"));
        ads().resume();
    }
    // A page held back because loading is paused leaves a retry action on its view; refusing a
    // foreign page must not.
    EXPECT_EQ(view->getNumberOfRunningActions(), 0u);
}

TEST_F(DisplayAdsTest, WhilePausedASlotRetriesItsPage30SecondsLaterAndTheIconStripDoesNot) {
    server.route("/slot", {200, "slot"});
    ads().setDisplayAdsEnabled(true);
    ads().mayPause();
    EXPECT_EQ(bridgeCalls(), Calls{"pauseAdsLoading"});
    ads().createWebViewAds(0, server.url("/slot"), {300, 250}, {320, 480});
    // The strip shares the slot's URL, so a retry by the strip would show up as a second request
    // for the same path.
    ads().createWebViewIcon(server.url("/slot"));
    engine::WebView* slot = ads().getWebViewAds()[0]->getWebView();
    scene->addChild(slot);
    ads().showWebViewIcon(scene.get(), AdsManager::Bottom);
    ASSERT_TRUE(driver().stepUntil([&] { return slot->getNumberOfRunningActions() == 1; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(asked("/slot"), 0);
    // The retry runs on its own clock: resume() at 29.5 seconds loads nothing, and the page is
    // asked for once 30 seconds are over, which the next step of 1 second passes.
    stepSeconds(29.5);
    ads().resume();
    EXPECT_EQ(bridgeCalls(), Calls{"resumeAdsLoading"});
    EXPECT_EQ(asked("/slot"), 0);
    stepSeconds(1);
    ASSERT_TRUE(driver().stepUntil([&] { return asked("/slot") == 1; }));
    ASSERT_TRUE(settle());
    stepSeconds(31);
    EXPECT_EQ(asked("/slot"), 1) << "the strip gave its page up";
}

TEST_F(DisplayAdsTest, AFailedPageOfTheMakerIsHiddenAndTriedAgainAndAnotherFailureChangesNothing) {
    server.route("/down", {503, ""});
    ads().setDisplayAdsEnabled(true);
    ads().createWebViewAds(0, server.url("/down"), {300, 250}, {320, 480});
    AdsWebView& slot = *ads().getWebViewAds()[0];
    slot.show(scene.get(), true);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(driver().stepUntil([&] { return !slot.getWebView()->isVisible(); }));
    EXPECT_EQ(asked("/down"), 1);
    // Just past the 30 second delay, after which the hidden slot asks for its page a second time.
    stepSeconds(30.1);
    ASSERT_TRUE(driver().stepUntil([&] { return asked("/down") == 2; }));

    // The failing URL is not on the maker's domain, so the view is neither hidden nor given a
    // retry.
    engine::RefPtr<engine::WebView> other = engine::WebView::create();
    other->setVisible(true);
    webViewAdsDidFailLoad(other.get(), "https://elsewhere.example/ad");
    EXPECT_TRUE(other->isVisible());
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(DisplayAdsTest, TheIconStripLiesAcrossTheTopOrTheBottomWhileShown) {
    ads().setDisplayAdsEnabled(true);
    ads().createWebViewIcon(server.url("/icons"));
    engine::WebView* strip = ads().getIconView();
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(strip->getURL(), server.url("/icons"));
    ads().showWebViewIcon(scene.get(), AdsManager::Bottom);
    step();
    EXPECT_TRUE(ads().isIconViewShown());
    EXPECT_TRUE(recordHas(strip, "visible true"));
    // The record measures from the top edge: 960 high less the strip's 100 gives 860 for the
    // bottom.
    EXPECT_TRUE(recordHas(strip, "rect 0,860 640x100")) << record(strip);
    ads().showWebViewIcon(scene.get(), AdsManager::Top);
    step();
    EXPECT_TRUE(recordHas(strip, "rect 0,0 640x100")) << record(strip);
    ads().hideWebViewIcon();
    EXPECT_FALSE(ads().isIconViewShown());
    EXPECT_EQ(strip->getParent(), nullptr);
    EXPECT_TRUE(recordHas(strip, "visible false"));
}

}  // namespace
