#pragma once
// The application base class: the game derives from it and overrides the hooks;
// the host (desktop window or headless runner) drives it.
//
// Host sequence:
//   1. attrs = app.prepareGLContextAttrs();   // runs initGLContextAttrs()
//   2. create the GL context with attrs
//   3. app.launch();                          // runs applicationDidFinishLaunching() once
//   4. every frame: the director's loop; on focus loss / gain:
//      app.enterBackground() / app.enterForeground()
// Background and foreground always alternate: a repeated notice is ignored, so the
// game's hooks see background, foreground, background, ... and nothing before the
// launch. Entering the background also flushes the settings store, since a
// backgrounded process may be killed without notice. All of it runs on the engine
// thread.
//
// There is one application object per process: the last one constructed is
// getInstance() until it is destroyed (destroying an older one leaves it alone).

// The GL context description is a plain struct shared with the context creator.
#include "engine/platform/GLContextAttrs.hpp"

#include <string>

namespace engine {

class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // ---- hooks the game overrides ----
    // Chooses the GL context's bit depths by calling setGLContextAttrs(); without it
    // the context creator's defaults stand.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // What the next GL context is created with (read by the host's context creator).
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // ---- called by the host ----
    GLContextAttrs prepareGLContextAttrs();
    // Runs the launch hook the first time; later calls log a line and return the
    // first result.
    bool launch();
    void enterBackground();
    void enterForeground();
    bool isLaunched() const { return launched_; }
    bool isInBackground() const { return inBackground_; }

    // ---- URL opening ----
    // Records the link (trace "url" {url, opened}) and logs one line. Only when
    // opening is switched on (setURLOpening, or BRIDAL_OPEN_URLS=1 in the
    // environment) is an http or https link handed to the opener program, started
    // directly with the link as its single argument (no shell). Other schemes and
    // links with spaces or control bytes are refused. True when the link was
    // accepted (recorded, and opened if opening is on).
    bool openURL(const std::string& url);
    static void setURLOpening(bool enabled, std::string program = "xdg-open");
    static bool isURLOpeningEnabled();
    // Collects opener processes that have ended; with `wait`, waits for all of them.
    // The host calls it at exit; openURL() reaps finished ones on each call.
    static void reapURLOpeners(bool wait);

  private:
    bool launched_ = false;
    bool launchResult_ = false;
    bool inBackground_ = false;
};

}  // namespace engine
