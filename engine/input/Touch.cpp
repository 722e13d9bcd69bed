/*
 * Records where a finger started, was last and is now, in both spaces.
 */
#include "engine/input/Touch.hpp"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& location, const Vec2& locationInView)
{
    id_ = id;
    location_ = previousLocation_ = startLocation_ = location;
    locationInView_ = previousLocationInView_ = startLocationInView_ = locationInView;
}

void Touch::moveTo(const Vec2& location, const Vec2& locationInView)
{
    // The previous location is saved before the current one is overwritten; otherwise getDelta
    // would give zero.
    previousLocation_ = location_;
    previousLocationInView_ = locationInView_;
    location_ = location;
    locationInView_ = locationInView;
}

}  // namespace engine
