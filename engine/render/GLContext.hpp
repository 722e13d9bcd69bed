#pragma once
// An OpenGL ES 2 context and its default framebuffer.
//
// Two kinds: an off-screen EGL pbuffer (headless runs and tests; works on Mesa's
// software rasteriser with no display) and the context of an SDL2 window. With no
// context at all the engine runs logic-only: textures know their sizes and nothing
// is drawn. The context that was made current last is GLContext::getCurrent();
// textures upload only while there is one. One thread (the engine's) uses it.

#include "engine/platform/GLContextAttrs.hpp"

#include <cstdint>
#include <memory>

struct SDL_Window;

namespace engine {

class GLContext {
  public:
    // An off-screen context whose default framebuffer is a width x height pbuffer,
    // made current. Tries Mesa's surfaceless platform, then the EGL device
    // platform, then the default display. nullptr, with one log line, when EGL
    // cannot give one.
    static std::unique_ptr<GLContext> createHeadless(int width, int height, const GLContextAttrs& attrs = {});

    // Asks SDL for an OpenGL ES 2 context over EGL with these sizes. Call before
    // SDL_CreateWindow(..., SDL_WINDOW_OPENGL).
    static void applySdlAttributes(const GLContextAttrs& attrs);
    // The context of an SDL window made with SDL_WINDOW_OPENGL, made current;
    // nullptr, with one log line, when SDL cannot create it.
    static std::unique_ptr<GLContext> createForSdlWindow(SDL_Window* window,
                                                         const GLContextAttrs& attrs = {});

    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    bool makeCurrent();
    // Shows the frame (a window swap; nothing for a pbuffer).
    void swapBuffers();
    // Waits for vertical blank between swaps (windows only): 1 on, 0 off.
    void setSwapInterval(int interval);
    // The default framebuffer's size in pixels.
    int getWidth() const;
    int getHeight() const;
    bool isHeadless() const { return sdlWindow_ == nullptr; }
    const GLContextAttrs& getAttrs() const { return attrs_; }
    // Grows with every context created; GL object names belong to one generation.
    std::uint32_t getGeneration() const { return generation_; }

    // The context made current last, or nullptr (logic-only mode).
    static GLContext* getCurrent();

  private:
    GLContext() = default;

    GLContextAttrs attrs_;
    std::uint32_t generation_ = 0;
    // EGL handles (headless).
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    // SDL handles (window).
    SDL_Window* sdlWindow_ = nullptr;
    void* sdlContext_ = nullptr;
};

}  // namespace engine
