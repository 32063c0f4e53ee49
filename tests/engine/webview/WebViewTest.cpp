/*
 * Tests WebView against a local HTTP server, checking both the callbacks it fires and the record
 * the bridge keeps under the view's id. begin() puts a scene on a fresh driver and wires one
 * view's three callbacks to `events`. A test then loads a URL, lets settle() run frames until
 * enough events are in, and compares the whole list. `events` and `refused` belong to the fixture
 * and survive a second begin().
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "LocalHttpServer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"
#include "engine/webview/WebView.h"
#include "tests/java/JvmSupport.h"

using engine::RefPtr;
using engine::WebView;
using engine::testing::Driver;
using engine::testing::DriverOptions;

namespace {

// A view on a running scene whose callbacks note what came, as "start URL", "finish URL" and
// "fail URL".
class WebViewTest : public bridge_test::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // A skip raised inside the base SetUp() returns from that function only, so it is checked
        // here before a driver is made.
        if (IsSkipped()) return;
        begin({});
    }
    void TearDown() override {
        // The view goes first, while the driver it ran on still exists; after a skipped SetUp()
        // both are empty and the resets do nothing.
        view.reset();
        driver.reset();
        JvmTest::TearDown();
    }

    // Replaces view, driver and scene, so a test can call it again to run under other driver
    // options. As in TearDown(), the old view is released before its driver.
    void begin(const DriverOptions& options) {
        view.reset();
        driver.reset();
        driver.emplace(options);
        scene = engine::Scene::create();
        driver->runScene(scene.get());
        view = WebView::create();
        view->setOnShouldStartLoading([this](WebView*, const std::string& url) {
            events.push_back("start " + url);
            // find() with an empty needle returns 0, so without the empty() test an unset
            // `refused` would turn every URL down.
            return refused.empty() || url.find(refused) == std::string::npos;
        });
        view->setOnDidFinishLoading(
            [this](WebView*, const std::string& url) { events.push_back("finish " + url); });
        view->setOnDidFailLoading(
            [this](WebView*, const std::string& url) { events.push_back("fail " + url); });
    }

    // Steps until the view has reported `count` events in all.
    bool settle(std::size_t count) {
        // The count is a total, not a number of new events: after a load that gave two, the next
        // one waits for four.
        return driver->stepUntil([&] { return events.size() >= count; });
    }
    void step(int frames = 1) { driver->step(frames); }
    std::string record() const { return bridge_test::webViewRecord(view->getViewId()); }
    // The added newline ties the match to the end of a line, so a URL that is merely a prefix of
    // the recorded one does not count.
    bool recordHas(const std::string& line) const { return record().find(line + "\n") != std::string::npos; }

    LocalHttpServer server;
    std::optional<Driver> driver;
    RefPtr<engine::Scene> scene;
    RefPtr<WebView> view;
    std::vector<std::string> events;
    std::string refused;  // a URL holding this is refused
};

// A whole page gives start then finish; a 404, a cut body, a dropped connection and a file URL
// give start then fail; a refused URL gives start alone.
TEST_F(WebViewTest, EveryLoadIsAskedForFirstAndThenReportsHowItWent) {
    server.route("/page", {200, "<html>an ad</html>", false, false, 0, "text/html"});
    server.route("/missing", {404, "no"});
    server.route("/cut", LocalHttpServer::truncated("<html>a long page</html>"));
    server.route("/dropped", LocalHttpServer::dropped());
    struct Case {
        std::string url;
        bool allowed;
        std::vector<std::string> events;
    };
    const std::string page = server.url("/page");
    const Case cases[] = {
        {page, true, {"start " + page, "finish " + page}},
        {server.url("/missing"), true, {"start " + server.url("/missing"), "fail " + server.url("/missing")}},
        {server.url("/cut"), true, {"start " + server.url("/cut"), "fail " + server.url("/cut")}},
        {server.url("/dropped"), true, {"start " + server.url("/dropped"), "fail " + server.url("/dropped")}},
        {"file:///etc/passwd", true, {"start file:///etc/passwd", "fail file:///etc/passwd"}},
        {server.url("/refused"), false, {"start " + server.url("/refused")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        events.clear();
        refused = c.allowed ? "" : "/refused";
        std::size_t asked = server.requests().size();
        view->loadURL(c.url);
        EXPECT_EQ(view->getURL(), c.url);
        ASSERT_TRUE(settle(c.events.size()));
        EXPECT_EQ(events, c.events);
        // rfind at position 0 is a prefix test. The file URL is allowed and asked about but must
        // not reach the server, while the dropped connection still counts as a request.
        bool fetched = c.allowed && c.url.rfind("http", 0) == 0;
        EXPECT_EQ(server.requests().size() > asked, fetched);
        // The record notes a load once it is let through, even if it fails later, so the failing
        // rows have this line too.
        EXPECT_EQ(recordHas("loaded " + c.url), c.allowed);
    }
    EXPECT_FALSE(recordHas("loaded " + server.url("/refused")));
}

TEST_F(WebViewTest, APageThatMovesOnIsANavigationAskedForLikeAnyLoad) {
    server.route("/first", {200, R"(<meta http-equiv="refresh" content="0; url=/second_OK">)"});
    server.route("/second_OK", {200, "done"});
    const std::string first = server.url("/first"), second = server.url("/second_OK");
    view->loadURL(first);
    ASSERT_TRUE(settle(4));
    // The extra frames give a surplus event time to appear, so the comparison also shows that the
    // refresh navigates just once.
    step(30);
    EXPECT_EQ(events, (std::vector<std::string>{"start " + first, "finish " + first, "start " + second,
                                                "finish " + second}));
    EXPECT_TRUE(recordHas("url " + second));
}

TEST_F(WebViewTest, ARefusedNavigationLeavesThePageWhereItWas) {
    server.route("/first",
                 {200, R"(<META HTTP-EQUIV=refresh CONTENT="2;URL=http://localhost:1/elsewhere">)"});
    refused = "elsewhere";
    const std::string first = server.url("/first");
    view->loadURL(first);
    // Three events and not four: the refused navigation is asked about, then gives neither finish
    // nor fail.
    ASSERT_TRUE(settle(3));
    step(30);
    EXPECT_EQ(events, (std::vector<std::string>{"start " + first, "finish " + first,
                                                "start http://localhost:1/elsewhere"}));
    EXPECT_TRUE(recordHas("url " + first));
}

TEST_F(WebViewTest, AReloadAsksForThePageAgainAndScriptsAreKeptInOrder) {
    server.route("/page", {200, "page"});
    const std::string page = server.url("/page");
    // Nothing has been loaded yet, so this reload must add no event and no request; the lists
    // compared below would show either.
    view->reload();
    view->loadURL(page);
    ASSERT_TRUE(settle(2));
    view->reload();
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(events, (std::vector<std::string>{"start " + page, "finish " + page, "start " + page,
                                                "finish " + page}));
    EXPECT_EQ(server.paths(), (std::vector<std::string>{"/page", "/page"}));
    view->evaluateJS("javascript:one()");
    view->evaluateJS("javascript:two()");
    EXPECT_NE(record().find("script javascript:one()\nscript javascript:two()\n"), std::string::npos)
        << record();
}

// The view is centred on (320,480), so at 300x250 it starts at 320-150=170 and 480-125=355 in a
// 640x960 frame. A 1280x1920 frame doubles all four numbers, giving 340,710 and 600x500.
TEST_F(WebViewTest, ItShowsOnlyOnStageUnderVisibleParentsAtItsPlaceInFramePixels) {
    struct Case {
        engine::Size frame;
        const char* rect;
    };
    const Case cases[] = {
        {{640, 960}, "rect 170,355 300x250"},
        {{1280, 1920}, "rect 340,710 600x500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect);
        begin({.frameSize = c.frame});
        auto* parent = engine::Node::create();
        scene->addChild(parent);
        view->setContentSize({300, 250});
        view->setPosition({320, 480});
        EXPECT_TRUE(recordHas("visible false"));
        parent->addChild(view.get(), 10000);
        EXPECT_TRUE(recordHas("visible true"));
        step();
        EXPECT_TRUE(recordHas(c.rect)) << record();
        view->setVisible(false);
        EXPECT_TRUE(recordHas("visible false"));
        // The view's own flag is on again, so the hidden parent alone must account for the next
        // "visible false".
        view->setVisible(true);
        parent->setVisible(false);
        step();
        EXPECT_TRUE(recordHas("visible false"));
        parent->setVisible(true);
        step();
        EXPECT_TRUE(recordHas("visible true"));
        view->removeFromParent();
        EXPECT_TRUE(recordHas("visible false"));
        EXPECT_FALSE(view->isShownOnScreen());
    }
}

TEST_F(WebViewTest, AnAnswerForAViewThatIsGoneReachesNothing) {
    server.route("/page", LocalHttpServer::slow("page", 100));
    view->loadURL(server.url("/page"));
    ASSERT_TRUE(settle(1));
    int id = view->getViewId();
    view.reset();
    // The delayed reply comes in with no view left, and the frame after it is its chance to be
    // delivered; the one event expected is the start from before.
    ASSERT_TRUE(Driver::waitForAnswer());
    step();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(bridge_test::webViewRecord(id), "");
}

}  // namespace
