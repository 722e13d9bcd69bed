#pragma once
// The desktop game's window: SDL2 with an OpenGL ES 2 context over EGL, and the
// mapping of its events to the game's input (see MouseFingers for the fingers):
// Escape and Backspace are the back key, losing focus or being minimised sends the
// app to the background, getting focus back or being restored brings it back, and
// closing the window ends the run.

#include "app/MouseFingers.hpp"
#include "app/Script.hpp"

#include "engine/core/Geometry.hpp"
#include "engine/platform/GLContextAttrs.hpp"

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {
class GLContext;
}

namespace host {

class SdlWindow {
  public:
    // A shown window of the size with its context made current; nullptr, with one log
    // line, when SDL has no video or no context to give.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height,
                                           const engine::GLContextAttrs& attrs);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    engine::GLContext& getContext() { return *context_; }
    // Hands the context over (the host destroys it after the renderer).
    std::unique_ptr<engine::GLContext> takeContext();
    void setTitle(const std::string& title);

    // Reads every pending window event; returns the input they make, in order.
    std::vector<ScriptEvent> poll();
    bool isCloseRequested() const { return closeRequested_; }

    // One SDL event's input (also what poll() does with each); public for tests.
    std::vector<ScriptEvent> translate(const SDL_Event& event);

  private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::GLContext> context_;
    MouseFingers fingers_;
    engine::Vec2 pointer_;  // where the mouse was last seen, in design points
    bool closeRequested_ = false;
};

}  // namespace host
