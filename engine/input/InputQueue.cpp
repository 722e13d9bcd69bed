/*
 * Buffers raw input under a mutex and replays it in push order on the engine thread. The push
 * calls only append a record; dispatch takes the whole batch and sends fingers to the tracker,
 * keys to the dispatcher and application changes to the lifecycle hooks. The lock guards just the
 * pending list, so the tracker has to stay on the engine thread.
 */
#include "engine/input/InputQueue.hpp"

#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/platform/Application.hpp"

#include <algorithm>

namespace engine {
namespace {

// When there is no Application the change is logged and dropped, so a queue can be dispatched
// without one.
void runLifecycleHook(bool background)
{
    Application* app = Application::getInstance();
    if (!app) {
        log("%s: no application to tell", background ? "background" : "foreground");
        return;
    }
    if (background)
        app->enterBackground();
    else
        app->enterForeground();
}

}  // namespace

InputQueue* InputQueue::getInstance()
{
    static InputQueue instance;
    return &instance;
}

void InputQueue::push(const RawEvent& event)
{
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(event);
}

void InputQueue::touchDown(int id, const Vec2& point, Space space)
{
    push({Kind::TouchDown, id, point, space, {}});
}

void InputQueue::touchMove(int id, const Vec2& point, Space space)
{
    push({Kind::TouchMove, id, point, space, {}});
}

void InputQueue::touchUp(int id, const Vec2& point, Space space)
{
    push({Kind::TouchUp, id, point, space, {}});
}

void InputQueue::touchCancel(int id) { push({Kind::TouchCancel, id, {}, Space::View, {}}); }

void InputQueue::keyDown(EventKeyboard::KeyCode key) { push({Kind::KeyDown, 0, {}, Space::View, key}); }

void InputQueue::keyUp(EventKeyboard::KeyCode key) { push({Kind::KeyUp, 0, {}, Space::View, key}); }

void InputQueue::enterBackground() { push({Kind::Background, 0, {}, Space::View, {}}); }

void InputQueue::enterForeground() { push({Kind::Foreground, 0, {}, Space::View, {}}); }

std::size_t InputQueue::size() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

void InputQueue::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
}

// Fills in both spaces whichever one was reported, because a touch stores both. This runs at
// delivery, so pushing threads never call the director.
TouchTracker::Point InputQueue::toPoint(const RawEvent& event)
{
    const Director* director = Director::getInstance();
    if (event.space == Space::Design) return {event.id, event.point, director->convertToUI(event.point)};
    return {event.id, director->convertToGL(event.point), event.point};
}

void InputQueue::dispatch(EventDispatcher& dispatcher)
{
    std::vector<RawEvent> events;
    {
        // The swap empties pending_ and the lock is freed before any handler runs. A handler can
        // therefore push without deadlocking on the mutex, and what it pushes waits for the next
        // dispatch.
        std::lock_guard<std::mutex> lock(mutex_);
        events.swap(pending_);
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        const RawEvent& event = events[i];
        switch (event.kind) {
        case Kind::TouchDown:
            tracker_.touchBegan(dispatcher, toPoint(event));
            break;
        case Kind::TouchMove: {
            // The run of moves up to the next report of a finger already in it.
            std::vector<TouchTracker::Point> moves{toPoint(event)};
            // Moves for fingers 1, 2, 1 give one event for 1 and 2 and a second for the last 1, so
            // no reported position is lost. The loop advances `i` itself, so the outer loop
            // resumes after the run.
            while (i + 1 < events.size() && events[i + 1].kind == Kind::TouchMove &&
                   std::none_of(
                       moves.begin(), moves.end(),
                       [&next = events[i + 1]](const TouchTracker::Point& p) { return p.id == next.id; })) {
                moves.push_back(toPoint(events[++i]));
            }
            tracker_.touchesMoved(dispatcher, moves);
            break;
        }
        case Kind::TouchUp:
            tracker_.touchEnded(dispatcher, toPoint(event));
            break;
        case Kind::TouchCancel:
            tracker_.touchCancelled(dispatcher, event.id);
            break;
        case Kind::KeyDown:
        case Kind::KeyUp: {
            // The event lives on the stack, so a handler must not keep its pointer after the
            // dispatch.
            EventKeyboard key(event.key, event.kind == Kind::KeyDown);
            dispatcher.dispatchEvent(&key);
            break;
        }
        case Kind::Background:
            // A lift that arrives later for one of these fingers finds no active touch and is
            // ignored.
            tracker_.cancelAll(dispatcher);
            runLifecycleHook(true);
            break;
        case Kind::Foreground:
            runLifecycleHook(false);
            break;
        }
    }
}

}  // namespace engine
