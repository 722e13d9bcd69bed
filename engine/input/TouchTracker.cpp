/*
 * Keeps the list of fingers that are down and turns accepted reports into touch events. The public
 * calls look fingers up by id, update their Touch and hand over to finish, which drops ended
 * fingers from the list and then dispatches. A move or ending with no known id stops before
 * finish, so listeners hear nothing of it.
 */
#include "engine/input/TouchTracker.hpp"

#include "engine/core/Log.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/input/Touch.hpp"

#include <algorithm>

namespace engine {

TouchTracker::~TouchTracker() = default;

Touch* TouchTracker::find(int id) const
{
    for (const RefPtr<Touch>& touch : active_) {
        if (touch->getID() == id) return touch.get();
    }
    return nullptr;
}

void TouchTracker::touchBegan(EventDispatcher& dispatcher, const Point& point)
{
    if (find(point.id)) {
        logf(LogLevel::Warning, "input", "finger %d went down twice; its first press is cancelled", point.id);
        // Cancelling takes the old press out of active_ before the limit is checked, so a repeated
        // finger is not refused because of its own earlier press.
        touchCancelled(dispatcher, point.id);
    }
    const std::size_t limit = multipleTouchEnabled_ ? static_cast<std::size_t>(EventTouch::MAX_TOUCHES) : 1;
    // A refused finger gets no entry, which is why its later moves and lift find nothing and are
    // dropped as well.
    if (active_.size() >= limit) return;
    auto touch = RefPtr<Touch>::adopt(new Touch());
    touch->setTouchInfo(point.id, point.location, point.locationInView);
    active_.push_back(touch);
    finish(dispatcher, EventTouch::EventCode::BEGAN, {touch.get()});
}

void TouchTracker::touchesMoved(EventDispatcher& dispatcher, const std::vector<Point>& points)
{
    bool anyMoved = false;
    for (const Point& point : points) {
        if (find(point.id)) anyMoved = true;
    }
    if (!anyMoved) return;
    std::vector<Touch*> touches;
    for (const RefPtr<Touch>& touch : active_) {
        // A finger without a report is moved to where it already is, which clears the delta of its
        // last move. If it went from x = 10 to 15 and only another finger is reported now, its
        // previous x becomes 15 and its delta 0.
        auto it = std::find_if(points.begin(), points.end(),
                               [&touch](const Point& point) { return point.id == touch->getID(); });
        if (it != points.end())
            touch->moveTo(it->location, it->locationInView);
        else
            touch->moveTo(touch->getLocation(), touch->getLocationInView());
        touches.push_back(touch.get());
    }
    finish(dispatcher, EventTouch::EventCode::MOVED, std::move(touches));
}

void TouchTracker::touchEnded(EventDispatcher& dispatcher, const Point& point)
{
    Touch* touch = find(point.id);
    if (!touch) return;
    touch->moveTo(point.location, point.locationInView);
    finish(dispatcher, EventTouch::EventCode::ENDED, {touch});
}

void TouchTracker::touchCancelled(EventDispatcher& dispatcher, int id)
{
    if (Touch* touch = find(id)) finish(dispatcher, EventTouch::EventCode::CANCELLED, {touch});
}

void TouchTracker::cancelAll(EventDispatcher& dispatcher)
{
    std::vector<Touch*> touches;
    for (const RefPtr<Touch>& touch : active_)
        touches.push_back(touch.get());
    if (!touches.empty()) finish(dispatcher, EventTouch::EventCode::CANCELLED, std::move(touches));
}

void TouchTracker::finish(EventDispatcher& dispatcher, EventTouch::EventCode code,
                          std::vector<Touch*> touches)
{
    // The event's fingers stay alive through the dispatch, whatever the handlers do.
    std::vector<RefPtr<Touch>> keep(touches.begin(), touches.end());
    // Ended fingers leave active_ before the dispatch, so a handler that calls back into the
    // tracker cannot end them twice. This also has to come before `touches` is moved into the
    // event.
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        std::erase_if(active_, [&touches](const RefPtr<Touch>& touch) {
            return std::find(touches.begin(), touches.end(), touch.get()) != touches.end();
        });
    }
    EventTouch event(code, std::move(touches));
    dispatcher.dispatchEvent(&event);
}

void TouchTracker::reset() { active_.clear(); }

}  // namespace engine
