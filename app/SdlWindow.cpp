/*
 * Opens an SDL window with its GL context and turns SDL events into ScriptEvents, the type a
 * parsed script also yields. poll() drains the queue through translate(), which converts mouse
 * positions to design points, keeps the latest in pointer_ and asks fingers_ which touches result.
 * A request to close makes no event: it sets a flag for the caller to read.
 */
#include "app/SdlWindow.hpp"

#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/render/GLContext.hpp"

#include <SDL.h>

namespace host {
namespace {

bool modifierHeld(SDL_Keymod mods) { return (mods & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT)) != 0; }

bool isModifierKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
        return true;
    default:
        return false;
    }
}

// SDL counts from the window's top left, design points from the bottom left.
engine::Vec2 toDesign(int x, int y)
{
    return engine::Director::getInstance()->convertToGL(
        engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           const engine::GLContextAttrs& attrs)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::logf(engine::LogLevel::Error, "host", "no window: SDL video does not start: %s",
                     SDL_GetError());
        return nullptr;
    }
    // SDL takes context attributes only once its video runs.
    engine::GLContext::applySdlAttributes(attrs);
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window->window_) {
        engine::logf(engine::LogLevel::Error, "host", "no window: %s", SDL_GetError());
        // With window_ null the destructor skips its cleanup, so the video start is undone here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    window->context_ = engine::GLContext::createForSdlWindow(window->window_, attrs);
    if (!window->context_) return nullptr;  // logged; the destructor closes the window
    window->context_->setSwapInterval(1);
    return window;
}

SdlWindow::~SdlWindow()
{
    // The context was made for this window, so it goes first. After takeContext() this does
    // nothing, and the order is up to the new owner.
    context_.reset();
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// getContext() dereferences context_, so it must not be called after this.
std::unique_ptr<engine::GLContext> SdlWindow::takeContext() { return std::move(context_); }

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

std::vector<ScriptEvent> SdlWindow::poll()
{
    std::vector<ScriptEvent> out;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        std::vector<ScriptEvent> input = translate(event);
        out.insert(out.end(), input.begin(), input.end());
    }
    return out;
}

std::vector<ScriptEvent> SdlWindow::translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        closeRequested_ = true;
        return {};
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) return {};
        pointer_ = toDesign(event.button.x, event.button.y);
        // Mouse events carry no modifier state, so the keyboard's current one is asked for.
        return fingers_.press(pointer_.x, pointer_.y, modifierHeld(SDL_GetModState()));
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) return {};
        pointer_ = toDesign(event.button.x, event.button.y);
        return fingers_.release(pointer_.x, pointer_.y);
    case SDL_MOUSEMOTION:
        pointer_ = toDesign(event.motion.x, event.motion.y);
        return fingers_.motion(pointer_.x, pointer_.y, modifierHeld(SDL_GetModState()));
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keycode key = event.key.keysym.sym;
        // The event's modifier state already counts this key going down or up.
        if (isModifierKey(key))
            return fingers_.motion(pointer_.x, pointer_.y,
                                   modifierHeld(static_cast<SDL_Keymod>(event.key.keysym.mod)));
        // The back key acts when it is let go, as the game's key listeners expect.
        if (event.type == SDL_KEYUP && (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK)) {
            return {ScriptEvent::backKey()};
        }
        // Other keys end here, and so do the presses and auto-repeats of the back keys.
        return {};
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            fingers_.forget();
            // Minimising can raise both of these events, so two Background events may follow each
            // other.
            return {ScriptEvent::appState(AppState::Background)};
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            return {ScriptEvent::appState(AppState::Foreground)};
        default:
            return {};
        }
    default:
        return {};
    }
}

}  // namespace host
