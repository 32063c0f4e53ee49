/*
 * Keeps a touch's start, previous and current points in view coordinates and converts them through
 * the director each time a location is asked for.
 */
#include "engine/core/Touch.h"

#include "engine/core/Director.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& viewPoint) {
    auto* touch = new Touch();
    touch->id_ = id;
    // All three start equal, so the delta is zero until the first move.
    touch->startPoint_ = touch->previousPoint_ = touch->point_ = viewPoint;
    touch->autorelease();
    return touch;
}

Vec2 Touch::getLocation() const {
    return Director::getInstance()->convertToGL(point_);
}
Vec2 Touch::getPreviousLocation() const {
    return Director::getInstance()->convertToGL(previousPoint_);
}
Vec2 Touch::getStartLocation() const {
    return Director::getInstance()->convertToGL(startPoint_);
}

void Touch::moveTo(const Vec2& viewPoint) {
    // The old point must be saved before it is overwritten, or getDelta would always be zero.
    previousPoint_ = point_;
    point_ = viewPoint;
}

}  // namespace engine
