/*
 * Drives the engine frame by frame and decides which scene runs. Scene requests only fill
 * `nextScene_`; the switch happens inside stepFrame, where applyNextScene makes the exit and enter
 * calls. A frame runs queued tasks, the transition, input, a pending scene change and the
 * scheduler, then drains the autorelease pool and draws. While a transition runs, it is itself the
 * running scene, and it gives way to its incoming scene at the end. The view is optional: size and
 * coordinate queries fall back to default dimensions without one.
 */
#include "engine/director/Director.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/director/Transition.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/input/InputQueue.hpp"
#include "engine/platform/TaskQueue.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Scene.hpp"

#include <cmath>

namespace engine {
namespace {

// Durations go into the trace in whole milliseconds, so 0.1 reads 0.1.
double traceSeconds(float seconds) { return std::round(static_cast<double>(seconds) * 1000.0) / 1000.0; }

}  // namespace

Director* Director::getInstance()
{
    // Never destroyed: nodes released at exit may still ask for it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : renderer_(std::make_unique<Renderer>()), eventDispatcher_(std::make_unique<EventDispatcher>())
{
    // Actions advance as a scheduler entry, so they stand still whenever stepFrame skips the
    // scheduler during a pause.
    scheduler_.scheduleUpdate(&actionManager_, Scheduler::kPrioritySystem, false,
                              [this](float dt) { actionManager_.update(dt); });
    // Ties listeners to their node: cleaning up a node also removes what was registered for it, so
    // no event goes to a dead target.
    Node::setCleanupHook([this](Node* node) { eventDispatcher_->removeEventListenersForTarget(node); });
}

Director::~Director() = default;

void Director::setRenderer(std::unique_ptr<Renderer> renderer)
{
    // Null puts a plain Renderer back, so `renderer_` is never null and can be used unchecked.
    renderer_ = renderer ? std::move(renderer) : std::make_unique<Renderer>();
}

// --- Window and design space ---

void Director::setOpenGLView(GLView* view) { view_.reset(view); }

// Only the setters create a view on demand; the const getters leave it absent and answer with
// defaults.
GLView& Director::ensureView()
{
    if (!view_) view_.reset(GLView::create("engine"));
    return *view_;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    ensureView().setDesignResolutionSize(width, height, policy);
}

void Director::setFrameSize(float width, float height) { ensureView().setFrameSize(width, height); }

Size Director::getWinSize() const
{
    return view_ ? view_->getDesignResolutionSize() : Size(GLView::kDefaultWidth, GLView::kDefaultHeight);
}

Size Director::getWinSizeInPixels() const
{
    return view_ ? view_->getFrameSize() : Size(GLView::kDefaultWidth, GLView::kDefaultHeight);
}

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2::ZERO; }

Vec2 Director::convertToGL(const Vec2& viewPoint) const
{
    if (view_) return view_->convertToGL(viewPoint);
    // Flips the y axis about the default height, so a y of 0 becomes kDefaultHeight. The same
    // formula serves convertToUI, as it is its own inverse.
    return Vec2(viewPoint.x, GLView::kDefaultHeight - viewPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const
{
    if (view_) return view_->convertToUI(glPoint);
    return Vec2(glPoint.x, GLView::kDefaultHeight - glPoint.y);
}

// --- Scenes ---

void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        log("runWithScene: no scene given; ignored");
        return;
    }
    if (runningScene_ || nextScene_) {
        log("runWithScene: a scene runs already; replacing it");
        replaceScene(scene);
        return;
    }
    // Nothing enters yet; the scene starts in the next stepFrame.
    nextScene_.reset(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        log("replaceScene: no scene given; ignored");
        return;
    }
    if (runningScene_ && runningScene_->isTransition()) {
        logf(LogLevel::Warning, "director", "replaceScene with %s dropped: a transition is running",
             scene->getIncomingScene()->getTraceName().c_str());
        // The dropped scene will never run, so it is cleaned up here, unless it is running
        // already.
        discard(scene);
        return;
    }
    Trace::emit("replace", {{"class", scene->getIncomingScene()->getTraceName()},
                            {"transition", scene->getTransitionName()},
                            {"duration", traceSeconds(scene->getTransitionDuration())}});
    // Of several replacements in one frame the last wins.
    RefPtr<Scene> earlier = std::move(nextScene_);
    nextScene_.reset(scene);
    // Asking twice for the same scene must not clean up the one that is about to run.
    if (earlier && earlier.get() != scene) discard(earlier.get());
}

void Director::discard(Scene* scene)
{
    // Never a scene that runs (the in-scene of the running transition, say).
    if (scene && !scene->isRunning()) scene->cleanup();
}

// Unlike replaceScene, this works during a transition and emits no event. If a transition sets the
// scene while it advances and reports its end, advanceTransition applies it in the same frame.
void Director::setNextScene(Scene* scene)
{
    if (scene) nextScene_.reset(scene);
}

// Needs a non-null `nextScene_`, which both callers check.
void Director::applyNextScene()
{
    RefPtr<Scene> incoming = std::move(nextScene_);
    // Emptied before any scene callback runs, so a scene requested from onExit or onEnter stays
    // pending instead of being lost.
    nextScene_ = nullptr;
    // This reference keeps the old scene alive after `runningScene_` changes, since the hook still
    // receives it.
    RefPtr<Scene> outgoing = runningScene_;
    const bool outgoingIsTransition = outgoing && outgoing->isTransition();
    const bool incomingIsTransition = incoming->isTransition();
    // A transition keeps the outgoing scene running; it lets it go when it ends.
    if (outgoing && !incomingIsTransition) {
        // The old scene exits completely before the new one enters, and it is still the running
        // scene during these calls.
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
    }
    runningScene_ = incoming;
    if (!incomingIsTransition) Trace::emit("scene", {{"class", incoming->getTraceName()}});
    // Avoids calling the hook twice for one change. Going from A to B through a transition, the
    // hook gets A and B when the transition starts; when the transition gives way to B, this is
    // true and the hook stays silent.
    const bool handOver = outgoingIsTransition && outgoing->getIncomingScene() == incoming.get();
    if (sceneChangeHook_ && !handOver) sceneChangeHook_(outgoing.get(), incoming->getIncomingScene());
    // A transition's incoming scene entered when the transition did.
    if (!outgoingIsTransition) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
}

// --- Frame loop ---

void Director::setAnimationInterval(double seconds)
{
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0.0)) {
        logf(LogLevel::Warning, "director", "animation interval %g ignored: it must be positive", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::stepFrame(double dt)
{
    if (inFrame_) {
        log("stepFrame called from inside a frame; ignored");
        return;
    }
    inFrame_ = true;
    ++totalFrames_;
    totalTime_ += dt;
    deltaTime_ = dt;
    scheduler_.beginFrame();
    actionManager_.beginFrame();

    // The pictures the frame asks for decode side by side and are all in before it is drawn.
    TextureCache* textures = TextureCache::getInstance();
    // Opened before the tasks and the scene change, so pictures requested by either belong to this
    // frame's batch.
    textures->beginBatch();
    struct BatchEnd {  // closes the batch if an exception leaves the frame early
        TextureCache* textures;
        bool open = true;
        ~BatchEnd()
        {
            if (open) textures->endBatch();
        }
    } batchEnd{textures};
    TaskQueue::getInstance()->drain();
    advanceTransition(dt);
    // Runs just before the queue is dispatched, so input that the hook adds there can still be
    // delivered in this frame.
    if (inputDispatchHook_) inputDispatchHook_();
    InputQueue::getInstance()->dispatch(*eventDispatcher_);
    // A scene requested by a task or by input enters now and gets this frame's update. One
    // requested during the scheduler's update waits for the next frame.
    if (nextScene_) applyNextScene();
    // Pausing stops the scheduler and, in advanceTransition, the transition; tasks, input, scene
    // changes and drawing go on.
    if (!paused_) scheduler_.update(static_cast<float>(dt));
    // Objects autoreleased in this frame and retained by nobody are deleted here, before drawing,
    // so a raw pointer to one must not be kept beyond this point.
    AutoreleasePool::current().drain();
    // Cleared before the call so that the guard does not end the batch a second time.
    batchEnd.open = false;
    textures->endBatch();
    render();
    inFrame_ = false;
}

void Director::advanceTransition(double dt)
{
    if (paused_ || !runningScene_ || !runningScene_->isTransition()) return;
    // A scene that calls itself a transition but has another type gives null and is left alone.
    auto* transition = dynamic_cast<TransitionScene*>(runningScene_.get());
    if (transition && transition->advance(dt) && nextScene_) applyNextScene();
}

void Director::render()
{
    // Set on every frame, so a changed design resolution takes effect with the next drawing.
    renderer_->setDesignSize(getWinSize());
    renderer_->beginFrame(clearColor_);
    if (runningScene_) runningScene_->visit(*renderer_, AffineTransform::IDENTITY, false);
    renderer_->endFrame();
}

void Director::reset()
{
    // The pending scene goes first. If it is already running inside the current transition,
    // discard leaves it alone.
    if (RefPtr<Scene> pending = std::move(nextScene_)) {
        nextScene_ = nullptr;
        discard(pending.get());
    }
    if (RefPtr<Scene> scene = std::move(runningScene_)) {
        // Cleared before the exit calls, so code they run finds no running scene.
        runningScene_ = nullptr;
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
    }
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    InputQueue::getInstance()->clear();
    InputQueue::getInstance()->getTouchTracker().reset();
    InputQueue::getInstance()->setMultipleTouchEnabled(false);
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();
    scheduler_.setTimeScale(1.0f);
    // Drained after scenes, listeners and actions have let go of their objects, and while the view
    // still exists.
    AutoreleasePool::current().drain();
    // From here the size queries give the defaults again, until a setter or setOpenGLView supplies
    // a view. The renderer stays in place.
    view_ = nullptr;
    sceneChangeHook_ = nullptr;
    clearColor_ = Color4F::BLACK;
    animationInterval_ = kDefaultAnimationInterval;
    totalTime_ = 0.0;
    deltaTime_ = 0.0;
    totalFrames_ = 0;
    paused_ = false;
    displayStats_ = false;
}

}  // namespace engine
