/*
 * Drives a paged scroll view with simulated touches and checks how it counts pages, when a swipe
 * turns one, where the view comes to rest and which layers hear the touches. The fixture puts the
 * view in a running scene, and its swipe helper plays a drag frame by frame, since both the speed
 * of the last step and the total distance decide the page. Offsets run negative as pages advance:
 * page 1 rests at -320.
 */
#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"
#include "game/ui/PagedScrollView.h"

using engine::Size;
using engine::Vec2;

namespace {

constexpr float kFrame = 1.0f / 60;

// Writes down the touch calls forwarded to it, in order.
class RecordingLayer : public TouchableLayer {
public:
    static RecordingLayer* create() { return engine::createAutoreleased<RecordingLayer>(); }
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        heard.push_back("began");
        // Refusing the touch here does not stop the view from forwarding the later calls, which
        // the last test relies on.
        return false;
    }
    void onTouchMoved(engine::Touch*, engine::Event*) override { heard.push_back("moved"); }
    void onTouchEnded(engine::Touch*, engine::Event*) override { heard.push_back("ended"); }
    void onTouchCancelled(engine::Touch*, engine::Event*) override { heard.push_back("cancelled"); }
    std::vector<std::string> heard;
};

// A horizontal view 320 wide at the origin over a container 1000 x 400: four pages.
class PagedScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = engine::Scene::create();
        driver_.runScene(scene_);
        view_ = PagedScrollView::create(Size(320, 400), nullptr);
        // The size comes before the direction because the pages are counted when the direction is
        // set.
        view_->setContentSize(Size(1000, 400));
        view_->setDirection(engine::ScrollView::Direction::HORIZONTAL);
        scene_->addChild(view_);
    }
    void step(int frames = 1) { driver_.step(frames, kFrame); }
    // A drag of the finger from x 200, one move a frame, then the release and the snap.
    void swipe(const std::vector<float>& moves) {
        Vec2 at(200, 200);
        driver_.touchDown(at);
        for (float dx : moves) {
            at.x += dx;
            driver_.touchMove(at);
            // One frame per move, so a move's length is also its speed in points per frame.
            step();
        }
        driver_.touchUp(at);
        // Twenty frames are a third of a second, enough for the snap to finish before the offset
        // is read.
        step(20);
    }
    float offsetX() const { return view_->getContentOffset().x; }

    engine::testing::Driver driver_;
    engine::Scene* scene_ = nullptr;
    PagedScrollView* view_ = nullptr;
};

TEST_F(PagedScrollViewTest, CountsPagesAlongItsDirectionOnlyWhenTheDirectionIsSet) {
    EXPECT_EQ(view_->getPageCount(), 4) << "1000 / 320 rounded up";
    // A fresh count would give 7, as 2000 / 320 is 6.25.
    view_->setContentSize(Size(2000, 400));
    EXPECT_EQ(view_->getPageCount(), 4) << "a resize keeps the count";
    view_->setContentSize(Size(320, 1300));
    view_->setDirection(engine::ScrollView::Direction::VERTICAL);
    EXPECT_EQ(view_->getPageCount(), 4) << "1300 / 400 rounded up";
    EXPECT_EQ(view_->getPage(), 0);
    view_->setDirection(engine::ScrollView::Direction::BOTH);
    EXPECT_EQ(view_->getPageCount(), 4) << "both only stores the direction";
}

TEST_F(PagedScrollViewTest, AViewWithoutExtentHasNoPagesAndAHugeContentNoOverflow) {
    struct Case {
        Size view;
        Size content;
        int pages;
    };
    // A zero width on either side gives no pages, including 0 / 0. In the last case both widths
    // are positive but their quotient, about 1e60, is beyond float and int alike, so the count
    // stops at INT_MAX.
    const Case cases[] = {
        {{0, 400}, {1000, 400}, 0},
        {{0, 400}, {0, 400}, 0},
        {{320, 400}, {0, 400}, 0},
        {{1e-30f, 400}, {1e30f, 400}, INT_MAX},
    };
    for (const Case& c : cases) {
        auto* view = PagedScrollView::create(c.view, nullptr);
        view->setContentSize(c.content);
        view->setDirection(engine::ScrollView::Direction::HORIZONTAL);
        EXPECT_EQ(view->getPageCount(), c.pages) << c.view.width << " over " << c.content.width;
    }
}

TEST_F(PagedScrollViewTest, AFastMoveOrALongDragTurnsThePage) {
    struct Case {
        const char* what;
        int startPage;
        std::vector<float> moves;
        int page;
    };
    // The first accepted move only arms the drag; the last step is the speed.
    for (const Case& c :
         {Case{"fling on", 0, {-10, -6}, 1}, Case{"fling back", 2, {10, 6}, 1},
          Case{"speed of exactly 5 falls to the drag rule", 1, {-10, -5}, 1},
          Case{"slow drag past half a page",
               1,
               {-10, -5, -5, -5, -5, -5, -5, -5, -5, -5, -5, -5, -5, -5, -5, -5, -5, -5,
                -5,  -5, -5, -5, -5, -5, -5, -5, -5, -5, -5, -5, -5, -5, -5, -5, -2},
               2},
          Case{"fling back on page 0", 0, {10, 6}, 0}, Case{"fling on on the last page", 3, {-10, -6}, 3}}) {
        // Each fling turns one page, so this many flings from page 0 reach the starting page.
        for (int i = 0; i < c.startPage; ++i)
            swipe({-10, -6});
        ASSERT_EQ(view_->getPage(), c.startPage) << c.what;
        swipe(c.moves);
        EXPECT_EQ(view_->getPage(), c.page) << c.what;
        // Page 1 has to rest at -320 and page 2 at -640; the offset is compared only where the
        // page turned.
        if (c.page != c.startPage) {
            EXPECT_EQ(offsetX(), -320.0f * static_cast<float>(c.page)) << c.what << ": snapped";
        }
        // The cases share one view. Four flings back return it to page 0 from any of the four
        // pages, since a fling back on page 0 stays there.
        for (int i = 0; i < 4; ++i)
            swipe({10, 6});
    }
}

TEST_F(PagedScrollViewTest, ADragOfExactlyHalfAPageReturnsToThePage) {
    swipe({-10, -6});
    ASSERT_EQ(view_->getPage(), 1);
    // 10 to arm, then 150 at 5 a frame: the finger ends 160 points left of where it began.
    std::vector<float> moves{-10};
    // The last step of 5 is not above the fling speed, so the distance alone decides. It is
    // exactly half of 320, and a page turns only beyond half.
    for (int i = 0; i < 30; ++i)
        moves.push_back(-5);
    swipe(moves);
    EXPECT_EQ(view_->getPage(), 1);
    EXPECT_EQ(offsetX(), -320);
}

TEST_F(PagedScrollViewTest, WithSnappingOffNothingScrollsByItself) {
    view_->setSnapEnable(false);
    view_->setBounceable(false);
    // The first 10 points arm the drag without scrolling, so the finger itself accounts for 20
    // points of offset. Anything below -20 was added by the glide, and a snap would have ended at
    // -320.
    swipe({-10, -20});
    EXPECT_EQ(view_->getPage(), 1) << "the counter still moves";
    EXPECT_LT(offsetX(), -20) << "the glide went on";
    EXPECT_GT(offsetX(), -320) << "and no snap took it to the page";
}

TEST_F(PagedScrollViewTest, AViewScrollingBothWaysReturnsToTheOrigin) {
    view_->setDirection(engine::ScrollView::Direction::BOTH);
    view_->setContentOffset(Vec2(-100, 0));
    // The release of a plain tap is enough to start the return; with both directions there is no
    // page to rest on, so the target is the origin.
    driver_.tap(Vec2(200, 200));
    step(20);
    EXPECT_EQ(view_->getContentOffset(), Vec2::ZERO);
}

TEST_F(PagedScrollViewTest, TouchableLayersHearEveryTouchTheViewTakes) {
    auto* layer = RecordingLayer::create();
    scene_->addChild(layer);
    view_->addTouchableLayer(layer);
    // Added a second time on purpose: the list does not drop duplicates, so each call below is
    // heard twice.
    view_->addTouchableLayer(layer);
    driver_.touchDown(Vec2(200, 200));
    driver_.touchMove(Vec2(180, 200));
    driver_.touchUp(Vec2(180, 200));
    // A second touch that ends in a cancel, to show that cancels are forwarded as well as
    // releases.
    driver_.touchDown(Vec2(200, 200));
    driver_.touchCancel(Vec2(200, 200));
    EXPECT_EQ(layer->heard, (std::vector<std::string>{"began", "began", "moved", "moved", "ended", "ended",
                                                      "began", "began", "cancelled", "cancelled"}));
    layer->heard.clear();
    // The view is 400 high from the origin, so y 500 lies above it.
    driver_.tap(Vec2(200, 500));
    EXPECT_TRUE(layer->heard.empty()) << "outside the view: refused, forwarded to nobody";
}

}  // namespace
