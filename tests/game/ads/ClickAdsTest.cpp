#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/ads/AdsClick.h"
#include "game/ads/AdsWebView.h"
#include "tests/game/ads/AdsTestSupport.h"

using game_test::bridgeCalls;
using Calls = std::vector<std::string>;

namespace {

class Listener : public AdsClickListener {
public:
    void onAdsClickOK() override { events.push_back("OK"); }
    void onAdsClickNG() override { events.push_back("NG"); }
    std::vector<std::string> events;
};

class ClickAdsTest : public ads_test::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // A skip in the base set-up ends only that call, so it has to be checked again here before
        // the manager is used.
        if (IsSkipped()) return;
        setenv("IDLEBATTLE_CLICK_REWARD_HOST", "127.0.0.1", 1);
        ads().setAdsClickListener(&listener);
    }
    void TearDown() override {
        unsetenv("IDLEBATTLE_CLICK_REWARD_HOST");
        AdsFixture::TearDown();
    }

    Listener listener;
};

TEST_F(ClickAdsTest, OnlyTheClickRewardHostsMarkersCountAndOnlyItsPagesLoadInside) {
    struct Case {
        std::string url;
        bool rewardOpen;
        bool loadsInside;
        Calls events;
        bool rewardAfter;
        bool opens;
    };
    const std::string host = server.url("");
    const Case cases[] = {
        {host + "/done_OK", true, false, {"OK"}, false, false},
        {host + "/done_OK", false, false, {}, false, false},
        {host + "/done_NG", false, false, {"NG"}, false, false},
        {host + "/done_NG", true, false, {"NG"}, false, false},
        {host + "/x_OK_NG", true, false, {"OK"}, false, false},
        {host + "/click-reward_OK", true, false, {"OK"}, false, false},
        {host + "/click-reward/page2", true, true, {}, true, false},
        {"https://other.example/win_OK", true, false, {}, true, true},
        {"https://other.example/click-reward", true, false, {}, true, true},
        {"https://127.0.0.1.other.example/x_NG", true, false, {}, true, true},
        {"javascript:reward('_OK')", true, false, {}, true, false},
    };
    engine::RefPtr<engine::WebView> view = engine::WebView::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        listener.events.clear();
        opened.clear();
        ads().setClickAdReward(c.rewardOpen);
        EXPECT_EQ(clickAdsShouldStartLoadWithRequest(view.get(), c.url), c.loadsInside);
        EXPECT_EQ(listener.events, c.events);
        EXPECT_EQ(ads().getClickAdReward(), c.rewardAfter);
        EXPECT_EQ(opened, c.opens ? Calls{c.url} : Calls{});
    }
    ads().setAdsClickListener(nullptr);
    ads().setClickAdReward(true);
    clickAdsShouldStartLoadWithRequest(view.get(), host + "/done_OK");
    EXPECT_FALSE(ads().getClickAdReward()) << "the reward ends without a listener too";
}

TEST_F(ClickAdsTest, APageThatReportsItsRewardReachesTheListenerAndTheMarkerIsNeverFetched) {
    server.route("/click-reward", {200, R"(<meta http-equiv="refresh" content="0;url=/result_OK">)"});
    ads().createClickAd(2, server.url("/click-reward"), {400, 600}, {320, 480});
    ads().showClickAd(scene.get(), 2);
    EXPECT_TRUE(ads().getClickAdReward());
    ASSERT_TRUE(driver().stepUntil([&] { return !listener.events.empty(); }));
    EXPECT_EQ(listener.events, Calls{"OK"});
    EXPECT_FALSE(ads().getClickAdReward());
    EXPECT_EQ(asked("/result_OK"), 0);
    // Reporting the reward does not close the ad: its view is still in the scene.
    EXPECT_EQ(ads().getClickAds()[0]->getWebView()->getParent(), scene.get());
}

TEST_F(ClickAdsTest, APageOfAnotherHostNeverLoadsInsideTheClickAd) {
    // The same port under another host name, so the page would reach this server if the click ad
    // fetched it; the empty request list below therefore shows the refusal.
    std::string foreign =
        "http://localhost:" + server.url("").substr(server.url("").rfind(':') + 1) + "/click-reward";
    ads().createClickAd(1, foreign, {400, 600}, {320, 480});
    ASSERT_TRUE(driver().stepUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, Calls{foreign});
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ClickAdsTest, OpeningTheRewardSetsTheOthersAsideEvenWithoutAnAdAndClosingBringsThemBack) {
    server.route("/click", {200, "click"});
    ads().setDisplayAdsEnabled(true);
    ads().createBannerAdmob(0, "unit", 0, 0, 320, 50, 640, 960, 640, 960, false);
    ads().showBanner(true);
    ads().createWebViewIcon(server.url("/icons"));
    ads().showWebViewIcon(scene.get(), AdsManager::Top);
    ads().createWebViewAds(0, server.url("/slot"), {300, 250}, {320, 480});
    ads().showWebViewAds(scene.get(), true);
    ads().createClickAd(5, server.url("/click"), {400, 600}, {320, 480});
    // bridgeCalls() hands over the calls made since it was last asked, so this one discards those
    // of the set-up.
    bridgeCalls();

    // No ad has id 9, yet the reward opens and the banner, the icon strip and the slot are hidden.
    ads().showClickAd(scene.get(), 9);
    EXPECT_TRUE(ads().getClickAdReward());
    EXPECT_EQ(bridgeCalls(), Calls{"hideAdmobBanner|0"});
    EXPECT_FALSE(ads().getIconView()->isVisible());
    EXPECT_FALSE(ads().getWebViewAds()[0]->getWebView()->isVisible());
    ads().showClickAd(scene.get(), 5);
    EXPECT_FALSE(ads().getClickAds()[0]->isVisible()) << "a reward already open blocks the next";

    ads().setClickAdReward(false);
    ads().showClickAd(scene.get(), 5);
    AdsClick& click = *ads().getClickAds()[0];
    EXPECT_TRUE(click.isVisible());
    EXPECT_EQ(click.getWebView()->getParent(), scene.get());
    ASSERT_TRUE(driver().stepUntil([&] { return asked("/click") == 1; }));

    bridgeCalls();
    ads().hideClickAd();
    EXPECT_EQ(click.getWebView()->getParent(), nullptr);
    EXPECT_EQ(bridgeCalls(), Calls{"showAdmobBanner|0"});
    EXPECT_TRUE(ads().getIconView()->isVisible());
    EXPECT_TRUE(ads().getWebViewAds()[0]->getWebView()->isVisible());
    EXPECT_TRUE(ads().getClickAdReward()) << "closed before its page reported";
    ASSERT_TRUE(driver().stepUntil([&] { return asked("/click") == 2; }))
        << "a hidden click ad starts afresh";

    // Hiding with false keeps the view in the scene but still reloads the page: fetch 1 came from
    // creating the ad, 2 from hideClickAd() and 3 from this.
    click.show(scene.get(), true);
    click.hide(false);
    EXPECT_EQ(click.getWebView()->getParent(), scene.get());
    ASSERT_TRUE(driver().stepUntil([&] { return asked("/click") == 3; }));
}

}  // namespace
