/*
 * Draws nodes into render textures and captures the screen, then checks the results both in stored
 * images and on the frame. A target is filled between begin() or beginWithClear() and end(),
 * either before a scene runs or from inside a node's draw(). Row order is the recurring concern:
 * the texture keeps its bottom row first, while the captured file starts with the top. The 100 x
 * 100 targets are placed by their centre, so one at (320, 480) covers x 270 to 370 and y 430 to
 * 530.
 */
#include <gtest/gtest.h>

#include "GLSceneTest.h"
#include "engine/core/View.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/ScreenCapture.h"
#include "engine/storage/FileAccess.h"

using namespace engine;
using namespace render_test;

namespace {

using GLRenderTexture = GLSceneTest;

// Red over blue: the top half of a 100 x 100 area is red, the bottom half blue.
Node* redOverBlue() {
    auto* node = Node::create();
    node->addChild(colourRect({0, 50, 100, 50}, kRed));
    node->addChild(colourRect({0, 0, 100, 50}, kBlue));
    return node;
}

struct ShowCase {
    const char* name;
    bool ownSprite;  // the render texture's own sprite, else a plain sprite of its texture
    float scaleY;
    Color4B top, bottom;
};

TEST_F(GLRenderTexture, DrawsBackUprightThroughItsSpriteOrAPlainSpriteMirroredInY) {
    // A plain sprite takes the first stored row as its top, so it shows the texture upside down
    // unless its y scale is negative; the target's own sprite needs no such help.
    const ShowCase cases[] = {
        {"own sprite", true, 1, kRed, kBlue},
        {"plain sprite mirrored in y, as the victory screen shows it", false, -1, kRed, kBlue},
        {"plain sprite as it is", false, 1, kBlue, kRed},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* target = RenderTexture::create(100, 100);
        target->beginWithClear(0, 0, 0, 0);
        target->drawNode(redOverBlue());
        target->end();
        // The texture keeps the bottom row first.
        const Image* pixels = target->getTexture()->getImage();
        ASSERT_NE(pixels, nullptr);
        // pixelAt() assumes the top row comes first, so y 90 reads stored row 100 - 1 - 90 = 9.
        // Blue there means the drawing's bottom was stored first.
        EXPECT_TRUE(near(pixelAt(*pixels, 10, 90), kBlue));

        auto* scene = Scene::create();
        Node* shown = target;
        if (!c.ownSprite) shown = Sprite::createWithTexture(target->getTexture());
        shown->setPosition(320, 480);
        shown->setScaleY(c.scaleY);
        scene->addChild(shown);
        Image frame = draw(scene);
        EXPECT_TRUE(near(pixelAt(frame, 300, 520), c.top)) << "top";
        EXPECT_TRUE(near(pixelAt(frame, 300, 440), c.bottom)) << "bottom";
        EXPECT_TRUE(near(pixelAt(frame, 300, 531), kBlack)) << "outside";
    }
}

TEST_F(GLRenderTexture, KeepsItsPixelsUnlessClearedAndClipsWithItsOwnStencil) {
    auto* target = RenderTexture::create(100, 100);
    // Holds the target while no parent does; the matching release() comes only after the scene has
    // taken it.
    target->retain();
    target->clear(0, 1, 0, 1);
    // Unlike beginWithClear(), this keeps the green from the clear above, which the last two
    // checks rely on.
    target->begin();
    auto* clip = ClippingNode::create(colourRect({0, 0, 50, 100}, kBlack));  // the left half
    clip->addChild(colourRect({0, 0, 100, 20}, kRed));
    target->drawNode(clip);
    target->end();

    auto* scene = Scene::create();
    target->setPosition(320, 480);
    scene->addChild(target);
    target->release();
    Image frame = draw(scene);
    // Screen (280, 440) is (10, 10) in the target, inside both the stencil and the red strip,
    // which is 20 high.
    EXPECT_TRUE(near(pixelAt(frame, 280, 440), kRed)) << "inside the clip";
    EXPECT_TRUE(near(pixelAt(frame, 360, 440), kGreen)) << "clipped away: the earlier clear shows";
    // This is (10, 70) in the target: inside the stencil but above the strip. Green here shows
    // that the black stencil itself leaves no colour behind.
    EXPECT_TRUE(near(pixelAt(frame, 280, 500), kGreen));
}

TEST_F(GLRenderTexture, DrawsIntoTheTargetInTheMiddleOfAFrame) {
    // A node that renders its sibling into a texture while the frame is drawn, as a snapshot would.
    struct Snapshot : Node {
        // Plain pointers that own nothing. Both nodes are added to the same scene below, which
        // keeps them alive while the snapshot draws.
        RenderTexture* target = nullptr;
        Node* source = nullptr;
        void draw(Renderer&, const AffineTransform&) override {
            target->beginWithClear(0, 0, 0, 1);
            target->drawNode(source);
            target->end();
        }
    };
    auto* scene = Scene::create();
    auto* target = RenderTexture::create(100, 100);
    auto* snapshot = new Snapshot();
    snapshot->autorelease();
    snapshot->target = target;
    snapshot->source = redOverBlue();
    // All four children have equal z and draw in the order they are added: the green ground, the
    // snapshot that fills the texture, the target that shows it, then the source. Putting the
    // target before the snapshot would show it before it was filled.
    scene->addChild(colourRect({0, 0, 640, 480}, kGreen));
    scene->addChild(snapshot);
    target->setPosition(320, 800);
    scene->addChild(target);
    scene->addChild(snapshot->source);  // drawn on screen too, at the bottom-left
    Image frame = draw(scene);
    EXPECT_TRUE(near(pixelAt(frame, 320, 830), kRed));
    EXPECT_TRUE(near(pixelAt(frame, 320, 770), kBlue));
    // The source is drawn to the screen after the target has ended, so red here shows that drawing
    // returned to the frame.
    EXPECT_TRUE(near(pixelAt(frame, 50, 75), kRed));
    // The ground was drawn before the snapshot cleared its target to black; a clear that reached
    // the frame would have wiped it.
    EXPECT_TRUE(near(pixelAt(frame, 300, 300), kGreen)) << "the frame around the target is intact";
}

struct CaptureCase {
    const char* name;
    Size frame;
};

TEST_F(GLRenderTexture, CapturesTheScreenToAPngOfTheFramesSize) {
    const CaptureCase cases[] = {
        {"design size", {640, 960}}, {"half size", {320, 480}}, {"wide", {960, 640}}};
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(open(c.frame));
        if (IsSkipped()) return;
        auto* scene = Scene::create();
        // The rectangle is sized in design units, which need not equal the frame's pixels, so its
        // halves come from here and not from the case.
        Size win = driver().director()->getWinSize();
        scene->addChild(colourRect({0, win.height / 2, win.width / 2, win.height / 2}, kRed));  // top-left
        int calls = 0;
        bool succeeded = false;
        std::string path;
        // The request is made before the scene runs, and the callback comes during that frame. It
        // captures the loop's locals by reference, so it must not run after this iteration ends.
        captureScreen(
            [&](bool ok, const std::string& fullPath) {
                ++calls;
                succeeded = ok;
                path = fullPath;
            },
            "capture.png");
        driver().runScene(scene);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(succeeded);
        EXPECT_EQ(path, FileAccess::getWritablePath() + "capture.png");
        Image png;
        ASSERT_TRUE(loadImageFile(path, png));
        EXPECT_EQ(png.width, static_cast<int>(c.frame.width));
        EXPECT_EQ(png.height, static_cast<int>(c.frame.height));
        // Counted from the bottom, height - 5 is near the top. A file written upside down would
        // have its red at the bottom-left, which the last check expects to be black.
        EXPECT_TRUE(near(pixelAt(png, 5, png.height - 5), kRed)) << "the file's first rows are the top";
        EXPECT_TRUE(near(pixelAt(png, png.width - 5, png.height - 5), kBlack));
        EXPECT_TRUE(near(pixelAt(png, 5, 5), kBlack));
    }
}

}  // namespace
