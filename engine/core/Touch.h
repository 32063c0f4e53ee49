#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger. Locations are design points; "in view" means y grows downwards from the top.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& viewPoint);

    int getId() const { return id_; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }
    const Vec2& getLocationInView() const { return point_; }
    const Vec2& getPreviousLocationInView() const { return previousPoint_; }
    const Vec2& getStartLocationInView() const { return startPoint_; }

    // The view moves the finger.
    void moveTo(const Vec2& viewPoint);

private:
    Touch() = default;
    int id_ = 0;
    Vec2 startPoint_;
    Vec2 previousPoint_;
    Vec2 point_;
};

}  // namespace engine
