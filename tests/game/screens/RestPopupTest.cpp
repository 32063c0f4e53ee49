/*
 * Checks a popup that shows a house ad or a banner, from its creation through showPopup and
 * hidePopup to the taps on it. House ads come through the real fetch path from a local server, and
 * their sizes and links are numbered so that a test can tell which one was picked. Opened links
 * and close calls are recorded in vectors instead of acting on the system. Some tests call start()
 * again for another language or a fresh ad list, while the server and both vectors last for the
 * whole test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalHttpServer.h"
#include "engine/core/Application.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/image/Image.h"
#include "engine/net/HttpClient.h"
#include "game/ads/AdsBanner.h"
#include "game/ads/AdsManager.h"
#include "game/screens/UIDialogAdsRestNode.h"
#include "tests/game/GameTestSupport.h"

using engine::LanguageType;

namespace {

// The popup on a running scene, with as many house ads as a test asks for, fetched from a server on
// 127.0.0.1: the n-th is (100 + n) x (50 + n) and links to https://maker.example/app<n>.
class RestPopupTest : public game_test::GameFixture {
protected:
    void start(const engine::testing::DriverOptions& options) override {
        GameFixture::start(options);
        scene = engine::Scene::create();
        driver().runScene(scene.get());
        // Returning true reports the link as opened, though it is only noted down.
        engine::Application::setOpenURLHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The handler is static and captures this fixture, so it has to go before the fixture
        // does.
        engine::Application::setOpenURLHandler(nullptr);
        GameFixture::TearDown();
    }

    void addHouseAds(int count, const std::string& link = "") {
        // Ads are fetched one at a time: /promo is routed anew for each, and the wait for idle
        // requests keeps the next route from replacing one still being read. This also fixes the
        // list order, so ad n ends at index n - 1. The final count holds only if the list was
        // empty at the start.
        for (int n = 1; n <= count; ++n) {
            std::string picture = "/ad" + std::to_string(n) + ".png";
            server.route(picture, {200, game_test::pngOf(100 + n, 50 + n)});
            std::string url = link.empty() ? "https://maker.example/app" + std::to_string(n) : link;
            server.route("/promo", {200, R"({"App1":{"img":")" + server.url(picture) + R"(","URL":")" + url +
                                             R"("}})"});
            AdsManager::getInstance()->fetchHomeAd(server.url("/promo"));
            ASSERT_TRUE(
                driver().stepUntil([] { return engine::HttpClient::getInstance()->inFlight() == 0; }));
        }
        ASSERT_EQ(AdsManager::getInstance()->getHouseAds().size(), static_cast<std::size_t>(count));
    }
    // The scene takes the popup as a child, so the returned pointer is good while that scene
    // lives. Whatever sender the close callback gets, null included, is added to closes.
    UIDialogAdsRestNode* popup(int mode) {
        UIDialogAdsRestNode* made =
            UIDialogAdsRestNode::create([this](engine::Ref* sender) { closes.push_back(sender); }, mode);
        scene->addChild(made);
        return made;
    }
    static std::string framePicture(UIDialogAdsRestNode* page) {
        // Relies on the frame being the first child of the base node; the cast is unchecked, so
        // the order in which the popup adds its children matters here.
        auto* frame = static_cast<engine::Sprite*>(page->getBaseNode()->getChildren().at(0));
        return frame->getTexture() ? frame->getTexture()->getPath() : "";
    }

    LocalHttpServer server;
    engine::RefPtr<engine::Scene> scene;
    std::vector<std::string> opened;
    std::vector<engine::Ref*> closes;
};

TEST_F(RestPopupTest, TheFrameFollowsTheModeAndTheLanguage) {
    struct Case {
        int mode;
        LanguageType language;
        const char* picture;
    };
    const Case cases[] = {
        {0, LanguageType::ENGLISH, "UI/RestAd/frame_ad.png"},
        {0, LanguageType::JAPANESE, "UI/RestAd/frame_ad_jp.png"},
        {1, LanguageType::ENGLISH, "UI/RestAd/menu_newapp_ad.png"},
        {2, LanguageType::JAPANESE, "UI/RestAd/menu_newapp_ad_jp.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        start({.language = c.language});
        UIDialogAdsRestNode* page = popup(c.mode);
        // Searches within the path rather than comparing it whole, since the texture's path may
        // carry a folder in front.
        EXPECT_NE(framePicture(page).find(c.picture), std::string::npos) << framePicture(page);
        EXPECT_FALSE(page->isVisible()) << "made hidden";
        EXPECT_FALSE(page->getAdTapArea()->isVisible());
        EXPECT_FALSE(page->getAdTapAreaJp()->isVisible());
    }
}

TEST_F(RestPopupTest, TheLaunchCountPicksTheHouseAdAndItsTapAreaTakesThePicturesSize) {
    struct Case {
        int launches;
        int index;
    };
    // With three ads the index is (launches - 1) % 3 for counts from 1 up: 4 gives 0, 2 gives 1
    // and 3 gives 2. Counts of 0 and -5 fall back to the first ad.
    const Case cases[] = {{4, 0}, {2, 1}, {3, 2}, {1, 0}, {0, 0}, {-5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launches);
        start({});
        addHouseAds(3);
        data().saveData("LAUNCH_TIME", c.launches);
        UIDialogAdsRestNode* page = popup(1);
        EXPECT_EQ(page->getHouseAdIndex(), c.index);
        ASSERT_NE(page->getHouseAdSprite(), nullptr);
        // Index i is ad i + 1, so index 2 means a picture of 103 x 53 and the link ending in app3.
        engine::Size size(101 + c.index, 51 + c.index);
        EXPECT_EQ(page->getHouseAdSprite()->getContentSize(), size);
        EXPECT_EQ(page->getAdTapArea()->getContentSize(), size);
        page->showPopup(1);
        EXPECT_TRUE(page->getAdTapArea()->isVisible());
        // The picture starts fully transparent and fades in, being opaque within 1.1 seconds.
        EXPECT_EQ(page->getHouseAdSprite()->getOpacity(), 0);
        stepSeconds(1.1);
        EXPECT_EQ(page->getHouseAdSprite()->getOpacity(), 255);
        page->adBtnCallback(nullptr);
        EXPECT_EQ(opened,
                  std::vector<std::string>{"https://maker.example/app" + std::to_string(c.index + 1)});
        // The vector outlives the restart in the next round, so old links would spoil its
        // comparison.
        opened.clear();
        page->hidePopup(1);
        // Hiding lets go of the texture, yet the sprite and the popup itself stay in the scene.
        EXPECT_EQ(page->getHouseAdTexture(), nullptr);
        EXPECT_FALSE(page->getHouseAdSprite()->isVisible());
        EXPECT_EQ(page->getParent(), scene.get());
    }
}

TEST_F(RestPopupTest, WithoutAHouseAdThereIsNoPictureAndATapOpensNothing) {
    // A count of 3 would pick index 2, so this also covers a launch count with an empty list. The
    // tap area then keeps 300 x 250.
    data().saveData("LAUNCH_TIME", 3);
    UIDialogAdsRestNode* page = popup(1);
    EXPECT_EQ(page->getHouseAdSprite(), nullptr);
    EXPECT_EQ(page->getAdTapArea()->getContentSize(), engine::Size(300, 250));
    page->showPopup(1);
    page->adBtnCallback(nullptr);
    EXPECT_TRUE(opened.empty());
}

TEST_F(RestPopupTest, ALinkThatIsNoWebPageOpensNothing) {
    // The ad still enters the list, as addHouseAds checks, and its tap area shows; it is the link
    // alone that keeps the tap from opening anything.
    addHouseAds(1, "javascript:alert(1)");
    UIDialogAdsRestNode* page = popup(0);
    page->showPopup(0);
    EXPECT_TRUE(page->getAdTapArea()->isVisible()) << "mode 0 elsewhere: the slot's tap area, no banner";
    page->adBtnCallback(nullptr);
    EXPECT_TRUE(opened.empty());
}

TEST_F(RestPopupTest, ModeZeroInJapanShowsBannerOneHalfASecondLaterWithNoTapArea) {
    start({.language = LanguageType::JAPANESE});
    AdsManager& ads = *AdsManager::getInstance();
    ads.setDisplayAdsEnabled(true);
    // Banner 1 is the first one made and so sits at index 0 of getBanners().
    ads.createBannerAdstir(1, 0, 0, 300, 250, 640, 960, 640, 960, "middle");
    UIDialogAdsRestNode* page = popup(0);
    page->showPopup(0);
    EXPECT_FALSE(page->getAdTapAreaJp()->isVisible());
    EXPECT_FALSE(page->getAdTapArea()->isVisible());
    // The steps add up, so the banner is looked at 0.4 and 0.6 seconds after showing, on either
    // side of the half second.
    stepSeconds(0.4);
    EXPECT_FALSE(ads.getBanners()[0]->isVisible());
    stepSeconds(0.2);
    EXPECT_TRUE(ads.getBanners()[0]->isVisible());
    page->hidePopup(0);
    EXPECT_FALSE(ads.getBanners()[0]->isVisible()) << "hiding asks for banner 1 to go, whatever the mode";
}

TEST_F(RestPopupTest, TheCrossCallsTheCallbackWithNoSenderAndANullCallbackIsNotCalled) {
    // The scene goes in first as a marker, so the null sender shows up as a second entry of its
    // own.
    closes.push_back(scene.get());
    UIDialogAdsRestNode* page = popup(1);
    page->closeBtnCallback(page);
    EXPECT_EQ(closes, (std::vector<engine::Ref*>{scene.get(), nullptr}));
    UIDialogAdsRestNode* silent = UIDialogAdsRestNode::create(nullptr, 1);
    scene->addChild(silent);
    silent->closeBtnCallback(silent);
    EXPECT_EQ(closes.size(), 2u);
}

}  // namespace
