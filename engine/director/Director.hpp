#pragma once
// The director: owns the scheduler, the action manager and the renderer, runs the
// frame loop on a virtual clock and swaps the running scene.
//
// One frame (stepFrame), in this order:
//   1. Drain the cross-thread task queue (TaskQueue), paused or not.
//      Then, unless paused, advance a running transition; when its time is up it
//      hands over to its incoming scene here, so that scene hears this frame's input.
//   2. Dispatch the queued input, paused or not: the input dispatch hook runs
//      first (a host may push this frame's input there), then the InputQueue is
//      delivered to the event dispatcher.
//   3. Apply a pending scene replacement: the frame boundary where scenes change.
//   4. Unless paused, run the scheduler: the action manager first (system
//      priority), then the per-frame updates by priority, then the timers.
//   5. Drain the autorelease pool.
//   6. Render: visit the running scene into the renderer and end the frame.
// Steps 1 to 5 run inside a texture-cache batch: the pictures they ask for decode on
// worker threads and are all uploaded, in the order asked for, before step 6.
// The virtual clock advances by the frame's time step at the start of the frame,
// so everything a frame does happens at its time (getTotalTime()).
//
// Scenes: runWithScene sets the first scene; replaceScene asks for a new one, which
// becomes running at the next step 3 (of several asked for before then, the last
// wins; one asked for while a transition runs is dropped with a log line). The
// outgoing scene leaves (onExit) and is cleaned up, then released; the incoming
// one enters (onEnter). A transition scene keeps the outgoing scene running
// while it plays and hands over through setNextScene when it ends (Transition.hpp);
// event dispatch is off while it runs. A scene that loses its place (an earlier
// one of a frame, or one dropped during a transition) is cleaned up, so that what
// it had started does not keep it alive.
//
// Trace events: "replace" {"class", "transition", "duration"} when a replacement is
// asked for, and "scene" {"class"} when a scene (not a transition) becomes running.

#include "engine/action/ActionManager.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/director/GLView.hpp"
#include "engine/director/Scheduler.hpp"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class EventDispatcher;
class Renderer;
class Scene;

class Director {
  public:
    static constexpr double kDefaultAnimationInterval = 1.0 / 60.0;

    // The engine thread's director. It lives until the process ends.
    static Director* getInstance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actionManager_; }
    Renderer* getRenderer() { return renderer_.get(); }
    // Delivers input to the listeners; node listeners go when their node is cleaned up.
    EventDispatcher* getEventDispatcher() { return eventDispatcher_.get(); }
    // Hosts hand over their GL renderer; nullptr goes back to the logic-only one.
    void setRenderer(std::unique_ptr<Renderer> renderer);

    // --- Window and design space ---
    // nullptr until a host or the game sets one (or the design resolution is set).
    GLView* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(GLView* view);
    // Both create a default view when there is none.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    void setFrameSize(float width, float height);
    // The design size (1024 x 768 with no view).
    Size getWinSize() const;
    // The frame (window) size in pixels.
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // View points (window pixels, origin top left) to design points and back.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    // --- Scenes ---
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Makes `scene` the running one at the next frame boundary, with no "replace"
    // trace and no transition check: how a transition hands over to its incoming scene.
    void setNextScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    Scene* getNextScene() const { return nextScene_.get(); }
    // Called at every change of the running scene with the outgoing scene (nullptr
    // for the first) and the incoming one (a transition's incoming scene, once,
    // when the transition starts).
    using SceneChangeHook = std::function<void(Scene* outgoing, Scene* incoming)>;
    void setSceneChangeHook(SceneChangeHook hook) { sceneChangeHook_ = std::move(hook); }

    // --- Frame loop ---
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // One frame of the animation interval.
    void mainLoop() { stepFrame(animationInterval_); }
    // One frame of dt seconds of virtual time (see the order above).
    void stepFrame(double dt);
    // Step 2: runs just before the InputQueue is delivered (nullptr for none).
    using FrameHook = std::function<void()>;
    void setInputDispatchHook(FrameHook hook) { inputDispatchHook_ = std::move(hook); }

    // Seconds of virtual time and frames since start (or the last reset).
    double getTotalTime() const { return totalTime_; }
    std::uint64_t getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return static_cast<float>(deltaTime_); }

    // Freezes the scheduler and the actions; tasks, input and rendering go on.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    void setClearColor(const Color4F& color) { clearColor_ = color; }

    // For tests and headless runs: drops the running and pending scenes (they exit and
    // are cleaned up), every action, timer and listener, pending input and fingers
    // down, the view and the scene-change hook, switches dispatch on and multiple
    // touches off, and restarts the clock; the renderer and the input hook stay.
    void reset();

  private:
    Director();
    ~Director();

    GLView& ensureView();
    void applyNextScene();
    void advanceTransition(double dt);
    // Stops what a scene that will never run has started.
    static void discard(Scene* scene);
    void render();

    Scheduler scheduler_;
    ActionManager actionManager_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    RefPtr<GLView> view_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    SceneChangeHook sceneChangeHook_;
    FrameHook inputDispatchHook_;
    Color4F clearColor_ = Color4F::BLACK;
    double animationInterval_ = kDefaultAnimationInterval;
    double totalTime_ = 0.0;
    double deltaTime_ = 0.0;
    std::uint64_t totalFrames_ = 0;
    bool paused_ = false;
    bool displayStats_ = false;
    bool inFrame_ = false;
};

}  // namespace engine
