#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// A picture, or a rectangle of one. A sprite without a texture but with a texture rect draws a
// rectangle of its colour. A missing picture gives a sprite of size 0 (the miss is logged).
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Loads the file and shows all of it.
    void setTexture(const std::string& filename);
    // Swaps the picture and keeps the rect (a sprite that had none shows all of the new one).
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // A frame of what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    Sprite();

protected:
private:
    void updateUV(int pixelsWide, int pixelsHigh);

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rectRotated_ = false;
    // Where the (trimmed) rect sits inside the content box.
    Vec2 offsetPosition_;
    Vec2 frameOffset_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool hasRect_ = false;
    // The corners' texture coordinates, kept until the rect, the flips or the texture's size change:
    // most sprites draw the same picture frame after frame.
    Vec2 uv_[4];
    int uvWidth_ = 0, uvHeight_ = 0;
    bool uvDirty_ = true;
};

}  // namespace engine
