/*
 * Builds window-sized nodes and draws the coloured one as a single untextured quad. The window
 * size is read from the director during initialisation and copied into the node, so the code here
 * does not follow a later change of it. LayerColor stores its colour in the node's own colour and
 * opacity, and draw() reads back the displayed values, so cascades from parents reach the fill.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"

namespace engine {
namespace {
void fillWindow(Node* node) {
    // With the anchor ignored for placement, the middle anchor set next serves only as the pivot
    // for scale and rotation.
    node->setIgnoreAnchorPointForPosition(true);
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node->setContentSize(Director::getInstance()->getWinSize());
}
}  // namespace

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    fillWindow(this);
    return true;
}

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    fillWindow(this);
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWithInit<LayerColor>(&LayerColor::initWithColor, color, width, height);
}

bool LayerColor::init() {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B{0, 0, 0, 0}, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must come first: it sets the window size, which would otherwise overwrite the requested one.
    Layer::init();
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const Size& size = getContentSize();
    // The texture stays null, which makes the renderer fill the quad with plain colour.
    Quad quad;
    quad.corners[0] = transform.apply(Vec2{0, 0});
    quad.corners[1] = transform.apply(Vec2{size.width, 0});
    quad.corners[2] = transform.apply(Vec2{0, size.height});
    quad.corners[3] = transform.apply(Vec2{size.width, size.height});
    quad.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    renderer.drawQuad(quad);
}

}  // namespace engine
