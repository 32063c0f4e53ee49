#pragma once

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace engine {

class Sprite;
class Texture2D;

// An offscreen picture to draw nodes into: RGBA 8888 with depth 24 and stencil 8, so clipping works
// inside it. Between begin() (or beginWithClear) and end(), drawNode() draws nodes into it through
// the director's renderer, design point (x, y) on pixel (x, y). The texture keeps its rows bottom
// first, as GL does: the render texture's own sprite (its child, flipped) shows it upright, while
// a plain sprite of the texture needs a y scale of -1.
class RenderTexture : public Node {
public:
    // Sides of 1..8192 pixels; anything else logs and gives null. Starts fully transparent.
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);

    void begin();
    // Colour components 0..1.
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Draws `node` and its children as they would draw at the top of a scene.
    void drawNode(Node* node);
    // Fills the texture with one colour, outside of begin and end.
    void clear(float r, float g, float b, float a);

    Texture2D* getTexture() const { return texture_.get(); }
    Sprite* getSprite() const { return sprite_; }

private:
    void start(const Color4B* clear);

    RefPtr<Texture2D> texture_;
    Sprite* sprite_ = nullptr;      // a child
    Renderer* renderer_ = nullptr;  // between begin and end
};

}  // namespace engine
