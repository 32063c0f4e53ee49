/*
 * Tests what the game fetches from its maker's own server: house ads, the cross-promotion popup,
 * the ad ratios and reload time, and the more-apps page. The tests route replies on the local
 * server, ask the manager to fetch, let the requests settle and then read the manager's state. A
 * promotion takes two requests, first the JSON document, from which a stored count selects an
 * entry, then that entry's picture. The manager is a singleton that takes up the stored count when
 * it is made, so the count has to be stored before the manager is created and configured.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "game/ads/AdsCrossPromotion.h"
#include "game/ads/AdsHttp.h"
#include "tests/game/ads/AdsTestSupport.h"

using bridge_test::answer;
using game_test::LogCapture;

namespace {

class HouseAdsTest : public ads_test::AdsFixture {
protected:
    // A promotion document of the entries given, as "AppN": {"img": ..., "URL": ...}.
    std::string promotion(const std::vector<std::pair<int, std::string>>& pictures) {
        std::string body = "{";
        for (const auto& [n, picture] : pictures) {
            // The body is one character long until the first entry is in, so a comma goes between
            // entries but not before the first. The entry {1, "/a.png"} gets the key App1 and a
            // link ending in /app1.
            if (body.size() > 1) body += ",";
            body += "\"App" + std::to_string(n) + "\":{\"img\":\"" + server.url(picture) +
                    "\",\"URL\":\"https://maker.example/app" + std::to_string(n) + "\"}";
        }
        return body + "}";
    }
    void storeCount(int count) {
        data().saveData("KEY_ADS_CROSSPROMOTION_LC", count);
        // The manager is dropped so that the next ads() call makes one that reads the stored
        // count; settings made on the old one are lost, so they have to follow this call.
        AdsManager::destroyInstance();
    }
};

TEST(PromotionEntries, TheCountPicksAnEntryCyclicallyAmongThosePresent) {
    const std::string three =
        R"({"App1":{"img":"i1","URL":"u1"},"App2":{"img":"i2","URL":"u2"},"App3":{"img":"i3","URL":"u3"}})";
    struct Case {
        const char* what;
        std::string body;
        int count;
        std::optional<std::string> url;  // the selected entry's link
    };
    // The index is count - 1 modulo the number of entries present, kept from going negative: for
    // three entries 4 gives 0, 0 gives 2, and -1 gives -2, which wraps to 1, the second. Entries
    // are counted after the absent ones are skipped, so 2 picks App3 when App2 is missing. App4
    // lies outside the names looked for.
    const Case cases[] = {
        {"1 is the first", three, 1, "u1"},
        {"2 the second", three, 2, "u2"},
        {"4 the first again", three, 4, "u1"},
        {"0 the last", three, 0, "u3"},
        {"-1 the second of three", three, -1, "u2"},
        {"-1 the first of one", R"({"App2":{"img":"i2","URL":"u2"}})", -1, "u2"},
        {"App1 and App3 only: 2 is App3",
         R"({"App1":{"img":"i1","URL":"u1"},"App3":{"img":"i3","URL":"u3"}})", 2, "u3"},
        {"an entry that is no object is left out", R"({"App1":7,"App2":{"img":"i2","URL":"u2"}})", 1, "u2"},
        {"a link of another type is empty", R"({"App1":{"img":"i1","URL":5}})", 1, ""},
        {"no entry", R"({"App4":{"img":"i4","URL":"u4"}})", 1, std::nullopt},
        {"an array", "[1,2]", 1, std::nullopt},
        {"not JSON", "<html>", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        std::optional<PromotionEntry> entry = selectPromotionEntry(c.body, c.count, "house ads");
        ASSERT_EQ(entry.has_value(), c.url.has_value());
        if (entry) {
            EXPECT_EQ(entry->url, *c.url);
        } else {
            EXPECT_EQ(log.count("house ads"), 1);
        }
    }
}

TEST_F(HouseAdsTest, APictureJoinsTheHouseAdsWithItsOwnLinkOnlyOnceItDecodes) {
    server.route("/good.png", {200, game_test::pngOf(30, 20)});
    server.route("/second.png", {200, game_test::pngOf(12, 8)});
    server.route("/missing.png", {404, ""});
    server.route("/broken.png", {200, "not a picture"});
    server.route("/cut.png", LocalHttpServer::truncated(game_test::pngOf(30, 20)));
    struct Case {
        const char* picture;
        bool kept;
    };
    // Kept pictures pile up over the rows, so the expected total runs 0, 1, 1, 1, 2: a failed
    // picture neither adds an ad nor removes an earlier one.
    const Case cases[] = {
        {"/missing.png", false}, {"/good.png", true},   {"/broken.png", false},
        {"/cut.png", false},     {"/second.png", true},
    };
    storeCount(1);
    std::vector<std::string> links;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        LogCapture log;
        server.route("/promo", {200, promotion({{1, c.picture}})});
        ads().fetchHomeAd(server.url("/promo"));
        ASSERT_TRUE(settle());
        // The picture is asked for with POST, and its being the last request shows that nothing
        // followed it, such as a second try at a failed picture.
        EXPECT_EQ(server.requests().back().rfind(std::string("POST ") + c.picture + " HTTP/1.1\r\n", 0), 0u);
        if (c.kept) links.push_back("https://maker.example/app1");
        ASSERT_EQ(ads().getHouseAds().size(), links.size());
        EXPECT_TRUE(log.saw("onHttpRequestCompleted In the request"));
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find("\x89PNG"), std::string::npos) << "a picture's bytes in the log";
    }
    EXPECT_EQ(ads().getHouseAds()[0].image.width, 30);
    EXPECT_EQ(ads().getHouseAds()[1].image.width, 12);
}

TEST_F(HouseAdsTest, APromotionReplyThatIsNoDocumentAsksForNoPicture) {
    // Shortens the wait so that the slow reply in the last row ends as a failed request, though
    // its document would be valid.
    engine::HttpClient::getInstance()->setTimeoutForRead(1);
    // The 500, the truncated and the slow reply carry a promotion that names /a.png, so a request
    // for that path would give away a reply wrongly accepted.
    const LocalHttpServer::Reply replies[] = {
        {500, promotion({{1, "/a.png"}})},
        {200, "not json"},
        {200, "[{\"img\":\"/a.png\"}]"},
        {200, "{}"},
        LocalHttpServer::truncated(promotion({{1, "/a.png"}})),
        LocalHttpServer::dropped(),
        LocalHttpServer::slow(promotion({{1, "/a.png"}}), 1500),
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.body);
        LogCapture log;
        server.route("/promo", reply);
        std::size_t before = server.requests().size();
        ads().fetchHomeAd(server.url("/promo"));
        ASSERT_TRUE(settle());
        EXPECT_GE(server.requests().size(), before + 1);
        for (const std::string& path : server.paths())
            EXPECT_EQ(path, "/promo");
        EXPECT_TRUE(ads().getHouseAds().empty());
        EXPECT_FALSE(log.lines().empty());
    }
}

TEST_F(HouseAdsTest, TheRatiosAndTheReloadTimeComeFromA200ObjectAndFallBackMemberByMember) {
    struct Case {
        LocalHttpServer::Reply reply;
        int nend, imobile;
        float reload;
    };
    // The reload time comes in whole minutes and is kept in seconds: 5 gives 300, and a missing or
    // fractional value gives 420. 2147483647 times 60 is 128849018820, beyond a 32-bit int, so the
    // product has to be formed in a wider type. A member left out returns to its default and does
    // not keep the former row's value: after nend 70 the second row gives 50.
    const Case cases[] = {
        {{200, R"({"nend": 70, "adfuriInterval": 5})"}, 70, 50, 300.0f},
        {{200, R"({"imobile": 10})"}, 50, 10, 420.0f},
        {{200, R"({"nend": "70", "adfuriInterval": 1.5})"}, 50, 50, 420.0f},
        {{200, R"({"adfuriInterval": 2147483647})"}, 50, 50, 128849018820.0f},
        {{404, R"({"nend": 70, "adfuriInterval": 5})"}, 50, 50, 420.0f},
        {{200, "[70]"}, 50, 50, 420.0f},
        {{200, ""}, 50, 50, 420.0f},
    };
    struct Kept {
        // What the manager holds before a document is read: 60 seconds, not the 420 that a
        // document without the member gives.
        int nend = 50, imobile = 50;
        float reload = 60.0f;
    } kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body);
        server.route("/ratio", c.reply);
        server.route("/reload", c.reply);
        ads().fetchInterstitialRatio(server.url("/ratio"));
        ads().setVideoAdfurikunNativeReloadTime(server.url("/reload"));
        ASSERT_TRUE(settle());
        bool read = c.reply.status == 200 && c.reply.body.front() == '{';
        // A reply that is no 200 object changes nothing, so the numbers in its row are passed
        // over. The last three rows therefore still expect a reload time of 128849018820, from the
        // row before them.
        if (read) kept = {c.nend, c.imobile, c.reload};
        EXPECT_EQ(ads().getNendRatio(), kept.nend);
        EXPECT_EQ(ads().getImobileRatio(), kept.imobile);
        EXPECT_FLOAT_EQ(ads().getAdfurikunNativeReloadTime(), kept.reload);
    }
}

TEST_F(HouseAdsTest, TheCrossPromotionIsAskedForOnlyWithDialogAdsAndANonZeroCount) {
    struct Case {
        bool dialogAds;
        int count;
        bool china;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {false, 1, false, std::nullopt},
        {true, 0, false, std::nullopt},
        {true, 1, false, "/cross?a=1"},
        {true, -1, true, "/cross?a=1&s=taptap"},
    };
    for (const Case& c : cases) {
        start({});
        // Has to come before setHasDialogAds(), which would otherwise be set on the manager that
        // is destroyed here.
        storeCount(c.count);
        answer("isChinaRelease", c.china ? "true" : "false");
        ads().setHasDialogAds(c.dialogAds);
        std::size_t before = server.requests().size();
        ads().createCrossPromotionAd(server.url("/cross?a=1"));
        ASSERT_TRUE(settle());
        std::vector<std::string> paths = server.paths();
        EXPECT_EQ(paths.size(), before + (c.path ? 1 : 0));
        if (c.path) {
            EXPECT_EQ(paths.back(), *c.path);
        }
    }
}

TEST_F(HouseAdsTest, TheCrossPromotionPopupOpensItsWebLinkAndClosesWithItsCross) {
    struct Case {
        const char* link;
        bool opens;
    };
    const Case cases[] = {
        {"https://maker.example/app2", true},
        {"javascript:alert(1)", false},
        {"file:///data/app.apk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        start({});
        opened.clear();
        server.route("/ad.png", {200, game_test::pngOf(200, 100)});
        ads().setHasDialogAds(true);
        server.route("/cross", {200, R"({"App2":{"img":")" + server.url("/ad.png") + R"(","URL":")" + c.link +
                                         R"("}})"});
        ads().createCrossPromotionAd(server.url("/cross"));
        ASSERT_TRUE(settle());
        AdsCrossPromotion* popup = ads().getCrossPromotionAd();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->isShowing());
        EXPECT_EQ(popup->getRootNode()->getParent(), scene.get());
        EXPECT_EQ(popup->getRootNode()->getLocalZOrder(), 10000);
        stepSeconds(0.5);
        EXPECT_FLOAT_EQ(popup->getRootNode()->getScale(), 1);
        EXPECT_EQ(server.requests().back().rfind("GET /ad.png HTTP/1.1\r\n", 0), 0u);

        // Pressing the advert hides the popup even when its link is refused, so the second press
        // must find it inactive. The callbacks are given no sender and may not rely on one.
        popup->adsBtnCallback(nullptr);
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        popup->adsBtnCallback(nullptr);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << "a hidden popup's advert opens nothing";
        stepSeconds(0.5);
        EXPECT_EQ(popup->getRootNode()->getParent(), nullptr);
        popup->show();
        stepSeconds(0.5);
        popup->closeBtnCallback(nullptr);
        stepSeconds(0.5);
        EXPECT_FALSE(popup->isShowing());
        EXPECT_EQ(popup->getRootNode()->getParent(), nullptr);
    }
}

TEST_F(HouseAdsTest, APopupWhosePictureDoesNotDecodeHasNoAdvertAndAReplacedOneLeavesTheScene) {
    ads().setHasDialogAds(true);
    server.route("/broken.png", {200, "not a picture"});
    server.route("/cross", {200, R"({"App1":{"img":")" + server.url("/broken.png") +
                                     R"(","URL":"https://m.example"}})"});
    ads().createCrossPromotionAd(server.url("/cross"));
    ASSERT_TRUE(settle());
    AdsCrossPromotion* first = ads().getCrossPromotionAd();
    ASSERT_NE(first, nullptr);
    // Held by a counted reference, as the second promotion replaces the popup and the root's
    // parent is read after that.
    engine::RefPtr<engine::Node> firstRoot = first->getRootNode();
    ASSERT_TRUE(firstRoot);
    // The blocker and the background only: no advert picture on the background.
    ASSERT_EQ(firstRoot->getChildrenCount(), 2u);
    EXPECT_EQ(firstRoot->getChildren()[1]->getChildrenCount(), 1u);

    ads().createCrossPromotionAd(server.url("/cross"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(firstRoot->getParent(), nullptr) << "the replaced popup's buttons must not outlive it";
}

TEST_F(HouseAdsTest, AReplyArrivingAfterTheManagerIsGoneIsDropped) {
    server.route("/ratio", {200, R"({"nend": 70})"});
    ads().fetchInterstitialRatio(server.url("/ratio"));
    ASSERT_TRUE(engine::testing::Driver::waitForAnswer());
    // The answer is in but not yet delivered, since delivery takes a frame; the manager goes in
    // between, and step() then has nobody to deliver to. A reply that reached the next manager
    // would show as 70.
    AdsManager::destroyInstance();
    step();
    EXPECT_EQ(ads().getNendRatio(), 50);
}

TEST_F(HouseAdsTest, TheMoreAppsPageIsAHiddenViewOverTheScreenUntilShown) {
    ads().hideMoreApp();
    ads().showMoreApp(scene.get());
    EXPECT_EQ(ads().getMoreAppView(), nullptr);
    EXPECT_EQ(AdsManager::moreAppPageUrl("ja", "com.app"),
              "https://ad.zentravio.example/app/apps2.php?l=ja&os=android&pn=com.app");

    ads().createMoreApp(server.url("/apps"));
    engine::WebView* view = ads().getMoreAppView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isVisible());
    // The view stands centred on the bottom edge: 320 is half of its 640 width, and its height of
    // 910 leaves 50 free at the top of a 960 high screen.
    EXPECT_EQ(view->getContentSize(), engine::Size(640, 910));
    EXPECT_EQ(view->getAnchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(view->getPosition(), engine::Vec2(320, 0));
    EXPECT_EQ(view->getURL(), server.url("/apps"));
    ads().showMoreApp(scene.get());
    EXPECT_EQ(view->getParent(), scene.get());
    EXPECT_EQ(view->getLocalZOrder(), 10000);
    EXPECT_TRUE(view->isShownOnScreen());
    ads().hideMoreApp();
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_FALSE(view->isShownOnScreen());
}

}  // namespace
