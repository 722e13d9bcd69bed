#pragma once
// One finger on the screen, from the moment it goes down until it lifts or the
// system cancels it. Locations come in two spaces: GL (design points, origin bottom
// left, y up: what node conversions take) and view (window pixels, origin top left,
// y down: what the host reported). Director::convertToGL maps the second to the first.
//
// A Touch object stands for one finger press only: a new press makes a new object,
// even when the host reuses the finger id.

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Touch : public Ref {
  public:
    Touch() = default;

    int getID() const { return id_; }

    // GL (design) space.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previousLocation_; }
    Vec2 getStartLocation() const { return startLocation_; }
    // Current minus previous location.
    Vec2 getDelta() const { return location_ - previousLocation_; }

    // View (window pixel) space.
    Vec2 getLocationInView() const { return locationInView_; }
    Vec2 getPreviousLocationInView() const { return previousLocationInView_; }
    Vec2 getStartLocationInView() const { return startLocationInView_; }

    // The finger went down: every location (current, previous, start) is this one.
    void setTouchInfo(int id, const Vec2& location, const Vec2& locationInView);
    // The finger is now here: the current location becomes the previous one.
    void moveTo(const Vec2& location, const Vec2& locationInView);

  private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previousLocation_;
    Vec2 startLocation_;
    Vec2 locationInView_;
    Vec2 previousLocationInView_;
    Vec2 startLocationInView_;
};

}  // namespace engine
