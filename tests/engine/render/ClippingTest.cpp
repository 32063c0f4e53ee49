/*
 * Renders scenes with clipping nodes through the GL renderer and samples single pixels to see
 * where the clipped content shows. The fixture supplies the driver and the frame: draw() runs a
 * scene and reads the frame back, and redraw() steps the same scene once more. Content is red on a
 * black clear colour, so a probe tells shown from clipped. The cases go from one stencil with its
 * alpha threshold and inversion, through a clip inside a clip, to what is left once a clipping
 * node has gone.
 */
#include <gtest/gtest.h>

#include "GLSceneTest.h"
#include "engine/nodes/ClippingNode.h"

using namespace engine;
using namespace render_test;

namespace {

using GLClipping = GLSceneTest;

// A 200 x 200 stencil centred on (320, 480): opaque on its left half, fully transparent on the right.
Sprite* halfOpaqueStencil() {
    // One row of two colours splits the quad at its middle. It spans x 220 to 420 and y 380 to
    // 580, so the opaque half ends at x 320.
    auto* stencil = Sprite::createWithTexture(Texture2D::createWithImage(blocks(200, 200, {{kRed, kClear}})));
    stencil->setPosition(320, 480);
    return stencil;
}

struct ClipCase {
    const char* name;
    bool inverted;
    float alphaThreshold;
    // Red content shows (true) or the black clear colour does, at the stencil's opaque half, its
    // transparent half, and outside it.
    bool opaqueHalf, transparentHalf, outside;
};

TEST_F(GLClipping, ShowsContentOnlyWhereTheStencilDrawsOrOnlyWhereItDoesNotWhenInverted) {
    // A threshold of 1 lets the fully transparent half count as stencil too; at 0.5 alpha 255
    // passes and alpha 0 does not. Inverting swaps the answer at all three places.
    const ClipCase cases[] = {
        {"whole quad", false, 1, true, true, false},
        {"alpha above the threshold", false, 0.5f, true, false, false},
        {"inverted whole quad", true, 1, false, false, true},
        {"inverted alpha above the threshold", true, 0.5f, false, true, true},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* scene = Scene::create();
        auto* clip = ClippingNode::create(halfOpaqueStencil());
        clip->setInverted(c.inverted);
        clip->setAlphaThreshold(c.alphaThreshold);
        clip->addChild(LayerColor::create(kRed));
        scene->addChild(clip);
        Image frame = draw(scene);
        auto expect = [](bool content) { return content ? kRed : kBlack; };
        EXPECT_TRUE(near(pixelAt(frame, 250, 480), expect(c.opaqueHalf))) << "opaque half";
        EXPECT_TRUE(near(pixelAt(frame, 390, 480), expect(c.transparentHalf))) << "transparent half";
        EXPECT_TRUE(near(pixelAt(frame, 100, 100), expect(c.outside))) << "outside";
        // The quad's top edge is at y 580, so this probe catches a stencil drawn slightly too
        // tall, which the far corner would miss.
        EXPECT_TRUE(near(pixelAt(frame, 320, 581), expect(c.outside))) << "just above";
    }
}

struct NestedCase {
    const char* name;
    bool innerInverted;
    // Which quarter of the screen shows the content.
    bool topLeft, topRight, bottomLeft, bottomRight;
};

TEST_F(GLClipping, NestedClipsIntersect) {
    const NestedCase cases[] = {
        {"inside both", false, true, false, false, false},
        {"inside the outer, outside the inner", true, false, false, true, false},
    };
    for (const NestedCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* scene = Scene::create();
        auto* outer = ClippingNode::create(colourRect({0, 0, 320, 960}, kGreen));    // the left half
        auto* inner = ClippingNode::create(colourRect({0, 480, 640, 480}, kGreen));  // the top half
        // With the inner clip inverted, what remains is the left half minus the top half: the
        // bottom-left quarter, not the whole area outside the inner stencil.
        inner->setInverted(c.innerInverted);
        inner->addChild(LayerColor::create(kRed));
        outer->addChild(inner);
        // Content of the outer clip after the inner one has ended still clips to the outer only.
        outer->addChild(colourRect({300, 0, 40, 40}, kBlue));
        scene->addChild(outer);
        Image frame = draw(scene);
        auto expect = [](bool content) { return content ? kRed : kBlack; };
        EXPECT_TRUE(near(pixelAt(frame, 160, 720), expect(c.topLeft))) << "top-left";
        EXPECT_TRUE(near(pixelAt(frame, 480, 720), expect(c.topRight))) << "top-right";
        EXPECT_TRUE(near(pixelAt(frame, 160, 240), expect(c.bottomLeft))) << "bottom-left";
        EXPECT_TRUE(near(pixelAt(frame, 480, 240), expect(c.bottomRight))) << "bottom-right";
        // The blue square spans x 300 to 340 across the outer stencil's edge at 320, so x 310
        // shows and x 330 is cut. It lies in the bottom half, where the inner clip of the first
        // case would have hidden it.
        EXPECT_TRUE(near(pixelAt(frame, 310, 20), kBlue));
        EXPECT_TRUE(near(pixelAt(frame, 330, 20), kBlack));
    }
}

TEST_F(GLClipping, ClipsEndWithTheirNodeAndNeverLeakIntoTheNextFrame) {
    auto* scene = Scene::create();
    auto* clip = ClippingNode::create(colourRect({0, 0, 100, 100}, kGreen));
    clip->addChild(LayerColor::create(kRed));
    scene->addChild(clip);
    scene->addChild(colourRect({500, 500, 50, 50}, kBlue));  // after the clip: not clipped
    Image frame = draw(scene);
    EXPECT_TRUE(near(pixelAt(frame, 50, 50), kRed));
    EXPECT_TRUE(near(pixelAt(frame, 200, 200), kBlack));
    EXPECT_TRUE(near(pixelAt(frame, 525, 525), kBlue));

    clip->removeFromParent();
    scene->addChild(LayerColor::create(kGreen), -1);
    frame = redraw();
    // This point was outside the clip in the first frame, so stencil state left over from that
    // frame would keep it from turning green.
    EXPECT_TRUE(near(pixelAt(frame, 200, 200), kGreen));
}

}  // namespace
