/*
 * Creates OpenGL ES 2 contexts, either on an EGL pbuffer or on an SDL window, and records which
 * one is current. Both factories give the new object its handles and a fresh generation number,
 * then call makeCurrent; if that fails, the destructor cleans up. The sdlWindow_ pointer decides
 * afterwards which of the two libraries each method talks to. For a window, applySdlAttributes has
 * to run before the window exists, and createForSdlWindow after it.
 */
#include "engine/render/GLContext.hpp"

#include "engine/core/Log.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>
#include <cstring>
#include <vector>

namespace engine {
namespace {

GLContext* g_current = nullptr;
// Incremented before use, so the first context gets generation 1 and 0 stays free to mean that no
// context was involved.
std::uint32_t g_generations = 0;

// Finds a whole word in a space-separated list. Searching for EGL_EXT_platform in a list holding
// EGL_EXT_platform_device finds the text, but the underscore after it is neither a space nor the
// end, so the search goes on. A null list contains nothing.
bool hasExtension(const char* list, const char* name)
{
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// The first display that initialises, in order of preference for a machine with no screen.
EGLDisplay openHeadlessDisplay()
{
    // Asking without a display gives the client extensions. The answer is null where EGL does not
    // support that query, which hasExtension takes as an empty list.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // A non-null pointer from eglGetProcAddress does not prove support, so the extension list is
    // consulted as well before each use.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    std::vector<EGLDisplay> candidates;
    if (getPlatformDisplay && hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        candidates.push_back(getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr));
    if (getPlatformDisplay && hasExtension(clientExtensions, "EGL_EXT_platform_device")) {
        auto queryDevices =
            reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
        EGLDeviceEXT devices[4];
        EGLint count = 0;
        // At most 4 devices are written to the array and count holds the number written, so the
        // loop stays inside it.
        if (queryDevices && queryDevices(4, devices, &count))
            for (EGLint i = 0; i < count; ++i)
                candidates.push_back(getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr));
    }
    candidates.push_back(eglGetDisplay(EGL_DEFAULT_DISPLAY));
    for (EGLDisplay display : candidates) {
        if (display == EGL_NO_DISPLAY) continue;
        EGLint major = 0, minor = 0;
        if (eglInitialize(display, &major, &minor)) return display;
    }
    return EGL_NO_DISPLAY;
}

// Builds the name and value pairs for eglChooseConfig. EGL treats the bit sizes and the sample
// count as minimums, so the chosen config may have more than was asked.
std::vector<EGLint> configAttributes(const GLContextAttrs& attrs)
{
    std::vector<EGLint> list = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                EGL_RED_SIZE,     attrs.redBits,   EGL_GREEN_SIZE,      attrs.greenBits,
                                EGL_BLUE_SIZE,    attrs.blueBits,  EGL_ALPHA_SIZE,      attrs.alphaBits,
                                EGL_DEPTH_SIZE,   attrs.depthBits, EGL_STENCIL_SIZE,    attrs.stencilBits};
    if (attrs.multisamplingCount > 0) {
        list.insert(list.end(), {EGL_SAMPLE_BUFFERS, 1, EGL_SAMPLES, attrs.multisamplingCount});
    }
    // EGL reads the list up to this mark, so it has to stay last, after the optional sampling
    // pairs.
    list.push_back(EGL_NONE);
    return list;
}

}  // namespace

std::unique_ptr<GLContext> GLContext::createHeadless(int width, int height, const GLContextAttrs& attrs)
{
    if (width <= 0 || height <= 0) {
        logf(LogLevel::Error, "gl", "headless context needs a positive size, not %dx%d", width, height);
        return nullptr;
    }
    EGLDisplay display = openHeadlessDisplay();
    if (display == EGL_NO_DISPLAY) {
        logf(LogLevel::Error, "gl", "EGL cannot be initialised (error 0x%x); running without GL",
             eglGetError());
        return nullptr;
    }
    const std::vector<EGLint> wanted = configAttributes(attrs);
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call also succeeds when nothing matches, so the count is tested too. Only the first
    // match is taken.
    if (!eglChooseConfig(display, wanted.data(), &config, 1, &count) || count < 1) {
        logf(LogLevel::Error, "gl", "no EGL config with RGBA %d%d%d%d, depth %d, stencil %d, %d samples",
             attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits, attrs.depthBits,
             attrs.stencilBits, attrs.multisamplingCount);
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound to the calling thread, so this has to
    // come first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        logf(LogLevel::Error, "gl", "eglCreateContext failed (error 0x%x)", eglGetError());
        return nullptr;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        logf(LogLevel::Error, "gl", "eglCreatePbufferSurface %dx%d failed (error 0x%x)", width, height,
             eglGetError());
        // No GLContext owns the handles yet, so the context is destroyed by hand here.
        eglDestroyContext(display, context);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique. Once the handles are stored,
    // returning nullptr below frees them through the destructor.
    std::unique_ptr<GLContext> result(new GLContext());
    result->attrs_ = attrs;
    result->generation_ = ++g_generations;
    result->display_ = display;
    result->surface_ = surface;
    result->context_ = context;
    result->width_ = width;
    result->height_ = height;
    if (!result->makeCurrent()) return nullptr;
    return result;
}

void GLContext::applySdlAttributes(const GLContextAttrs& attrs)
{
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Sampling needs both values: a count of 4 asks for 1 buffer with 4 samples, and 0 asks for 0
    // and 0.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
}

std::unique_ptr<GLContext> GLContext::createForSdlWindow(SDL_Window* window, const GLContextAttrs& attrs)
{
    if (!window) {
        logf(LogLevel::Error, "gl", "no SDL window to create a GL context for");
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        logf(LogLevel::Error, "gl", "SDL_GL_CreateContext failed: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<GLContext> result(new GLContext());
    result->attrs_ = attrs;
    result->generation_ = ++g_generations;
    result->sdlWindow_ = window;
    result->sdlContext_ = context;
    if (!result->makeCurrent()) return nullptr;
    return result;
}

GLContext::~GLContext()
{
    // Without this, getCurrent would go on returning a pointer to a destroyed object.
    if (g_current == this) g_current = nullptr;
    if (sdlContext_) {
        SDL_GL_MakeCurrent(sdlWindow_, nullptr);
        SDL_GL_DeleteContext(sdlContext_);
    }
    if (context_) {
        // The display is shared by every headless context of the process, so it stays initialised.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        // EGL puts off destroying a surface or context that is still current, hence the unbinding
        // before these calls.
        eglDestroySurface(display_, surface_);
        eglDestroyContext(display_, context_);
        eglReleaseThread();
    }
}

// SDL reports success as 0 and EGL as EGL_TRUE; both become one bool here. On failure g_current
// keeps its old value.
bool GLContext::makeCurrent()
{
    const bool ok = sdlWindow_ ? SDL_GL_MakeCurrent(sdlWindow_, sdlContext_) == 0
                               : eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
    if (!ok) {
        logf(LogLevel::Error, "gl", "cannot make the GL context current: %s",
             sdlWindow_ ? SDL_GetError() : "eglMakeCurrent failed");
        return false;
    }
    g_current = this;
    return true;
}

void GLContext::swapBuffers()
{
    if (sdlWindow_) SDL_GL_SwapWindow(sdlWindow_);
}

void GLContext::setSwapInterval(int interval)
{
    if (sdlWindow_) SDL_GL_SetSwapInterval(interval);
}

// A window is asked anew on each call because it can be resized, and on high-density screens its
// pixels can outnumber its window units. A pbuffer keeps the size it was created with.
int GLContext::getWidth() const
{
    if (!sdlWindow_) return width_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdlWindow_, &w, &h);
    return w;
}

int GLContext::getHeight() const
{
    if (!sdlWindow_) return height_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdlWindow_, &w, &h);
    return h;
}

GLContext* GLContext::getCurrent() { return g_current; }

}  // namespace engine
