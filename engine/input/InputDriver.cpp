/*
 * Turns scripted touches, keys and application changes into raw queue events, tracing each one
 * before it is pushed. Nothing is delivered directly: events wait in the queue until it is
 * dispatched. Between the events of a gesture, pause can step director frames, which lets the
 * earlier event take effect before the next is pushed.
 */
#include "engine/input/InputDriver.hpp"

#include "engine/core/Trace.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/InputQueue.hpp"

namespace engine {

InputDriver::InputDriver() : queue_(*InputQueue::getInstance()) {}

// Frames stepped by pause drain the queue from InputQueue::getInstance(), so events pushed into
// another queue wait for a dispatch call on that queue.
InputDriver::InputDriver(InputQueue& queue) : queue_(queue) {}

void InputDriver::touch(InputQueue::Kind kind, const char* name, int id, float x, float y)
{
    Trace::emit("input", {{"kind", name}, {"id", id}, {"x", x}, {"y", y}});
    queue_.push({kind, id, Vec2(x, y), InputQueue::Space::Design, EventKeyboard::KeyCode::KEY_NONE});
}

void InputDriver::touchDown(int id, float x, float y)
{
    touch(InputQueue::Kind::TouchDown, "down", id, x, y);
}

void InputDriver::touchMove(int id, float x, float y)
{
    touch(InputQueue::Kind::TouchMove, "move", id, x, y);
}

void InputDriver::touchUp(int id, float x, float y) { touch(InputQueue::Kind::TouchUp, "up", id, x, y); }

void InputDriver::cancel(int id)
{
    Trace::emit("input", {{"kind", "cancel"}, {"id", id}});
    queue_.touchCancel(id);
}

void InputDriver::pause() const
{
    Director* director = Director::getInstance();
    for (int i = 0; i < framesBetween_; ++i)
        director->stepFrame(director->getAnimationInterval());
}

void InputDriver::tap(float x, float y)
{
    touchDown(0, x, y);
    pause();
    touchUp(0, x, y);
}

void InputDriver::drag(const Vec2& from, const Vec2& to, int steps)
{
    touchDown(0, from.x, from.y);
    // With steps of 0 or less there are no moves, just the down and the up.
    for (int i = 1; i <= steps; ++i) {
        pause();
        // The division is done in float, since integer division would give 0 until the last step.
        // From x = 0 to x = 100 in 4 steps the moves land at 25, 50, 75 and 100, so the lift at
        // `to` adds no distance.
        const Vec2 point = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        touchMove(0, point.x, point.y);
    }
    pause();
    touchUp(0, to.x, to.y);
}

void InputDriver::key(InputQueue::Kind kind, const char* name, EventKeyboard::KeyCode code)
{
    Trace::emit("input", {{"kind", name}, {"key", toString(code)}});
    queue_.push({kind, 0, Vec2::ZERO, InputQueue::Space::View, code});
}

void InputDriver::keyDown(EventKeyboard::KeyCode code) { key(InputQueue::Kind::KeyDown, "keyDown", code); }

void InputDriver::keyUp(EventKeyboard::KeyCode code) { key(InputQueue::Kind::KeyUp, "keyUp", code); }

void InputDriver::pressBack()
{
    keyDown(EventKeyboard::KeyCode::KEY_BACK);
    pause();
    keyUp(EventKeyboard::KeyCode::KEY_BACK);
}

void InputDriver::background()
{
    Trace::emit("input", {{"kind", "background"}});
    queue_.enterBackground();
}

void InputDriver::foreground()
{
    Trace::emit("input", {{"kind", "foreground"}});
    queue_.enterForeground();
}

}  // namespace engine
