#pragma once
// Drives input the way a host does, for tests and headless runs: every call pushes
// raw events into the InputQueue (design coordinates), which the director delivers
// at the start of its next frame. Each event is also reported as the trace event
// "input" {"kind", and "id", "x", "y" for fingers or "key" for keys}.
//
// Gestures (tap, drag, pressBack) push several events. By default they all wait for
// the same frame; with setFramesBetweenEvents(n) the driver steps n director frames
// after each of them but the last, so that every event lands in a frame of its own.

#include "engine/core/Geometry.hpp"
#include "engine/input/EventKeyboard.hpp"
#include "engine/input/InputQueue.hpp"

namespace engine {

class InputDriver {
  public:
    // Pushes into the director's input queue.
    InputDriver();
    explicit InputDriver(InputQueue& queue);

    void setFramesBetweenEvents(int frames) { framesBetween_ = frames < 0 ? 0 : frames; }

    // Fingers, in design coordinates.
    void touchDown(int id, float x, float y);
    void touchMove(int id, float x, float y);
    void touchUp(int id, float x, float y);
    void cancel(int id);

    // Finger 0 down and up at one point.
    void tap(float x, float y);
    void tap(const Vec2& point) { tap(point.x, point.y); }
    // Finger 0 down at `from`, `steps` moves evenly spaced up to `to`, up at `to`.
    void drag(const Vec2& from, const Vec2& to, int steps);

    void keyDown(EventKeyboard::KeyCode key);
    void keyUp(EventKeyboard::KeyCode key);
    // The back key down and up.
    void pressBack();

    // The application leaves for the background / comes back.
    void background();
    void foreground();

  private:
    void touch(InputQueue::Kind kind, const char* name, int id, float x, float y);
    void key(InputQueue::Kind kind, const char* name, EventKeyboard::KeyCode code);
    // Between two events of a gesture.
    void pause() const;

    InputQueue& queue_;
    int framesBetween_ = 0;
};

}  // namespace engine
