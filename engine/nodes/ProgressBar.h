#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace engine {

class Sprite;

// Shows part of a sprite as a bar that grows with the percentage (0..100). The midpoint (0..1 of
// the sprite on each axis) is where the bar grows from; the change rate says how much each axis
// follows the percentage: (1, 0) grows sideways only, (0, 1) upwards only. The sprite is drawn by
// the bar, with its tint and opacity times the bar's, and is not a child. Anchor (0.5, 0.5).
class ProgressBar : public Node {
public:
    static ProgressBar* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Each coordinate clamped to 0..1.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    ProgressBar();

private:
    RefPtr<Sprite> sprite_;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
};

}  // namespace engine
