/*
 * Runs the change from one scene to another as a scene of its own. init() settles the pair of
 * scenes, onEnter() starts the incoming one beside the outgoing one, and advance() adds up frame
 * time until finish() names the incoming scene as the director's next. onExit() then retires the
 * outgoing scene, or both if the transition never finished. Drawing depends only on getProgress():
 * visit() picks one of the two scenes and has the subclass draw its cover on top.
 */
#include "engine/director/Transition.hpp"

#include "engine/core/FrameStamp.hpp"
#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// The dispatcher keeps a plain flag, not a count, so the latest call decides.
void setDispatchEnabled(bool enabled) { Director::getInstance()->getEventDispatcher()->setEnabled(enabled); }

// How much of the cover shows: 0 at the start and the end, 1 at the middle.
float coverAmount(float progress) { return progress < 0.5f ? progress * 2.0f : (1.0f - progress) * 2.0f; }

}  // namespace

// --- TransitionScene ---

bool TransitionScene::init(float duration, Scene* scene)
{
    if (!Scene::init()) return false;
    if (!scene) {
        log("transition: no incoming scene given");
        return false;
    }
    Scene* running = Director::getInstance()->getRunningScene();
    // One scene in both roles would be entered while already running, then exited and cleaned up
    // as the outgoing one.
    if (scene == running) {
        log("transition: the incoming scene is the running one; no transition made");
        return false;
    }
    // The negated test also catches NaN, which would fail the comparison in advance() on every
    // frame and never finish.
    if (!(duration >= 0.0f)) {
        logf(LogLevel::Warning, "director", "transition duration %g taken as 0",
             static_cast<double>(duration));
        duration = 0.0f;
    }
    duration_ = duration;
    inScene_.reset(scene);
    // A transition of a transition would chain scenes that never run: start from what it shows.
    outScene_.reset(running && running->isTransition() ? running->getIncomingScene() : running);
    return true;
}

float TransitionScene::getProgress() const
{
    // Avoids dividing by zero: with no duration, progress jumps from 0 to 1 when finish() runs.
    if (duration_ <= 0.0f) return finished_ ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp(elapsed_ / static_cast<double>(duration_), 0.0, 1.0));
}

bool TransitionScene::advance(double dt)
{
    // Time before onEnter() is not counted, and calls after the finish keep answering true.
    if (!started_ || finished_) return finished_;
    elapsed_ += dt;
    // Summed frame steps can land a hair under the duration through rounding; the tolerance saves
    // an extra frame.
    if (elapsed_ + kTimeEpsilon >= static_cast<double>(duration_)) finish();
    return finished_;
}

void TransitionScene::finish()
{
    if (finished_) return;
    // Set before the director is called, because the handover may happen inside that call and
    // onExit() reads this flag to tell a handover from a drop.
    finished_ = true;
    // An early finish() lifts the elapsed time to the full duration, so progress reads 1.
    elapsed_ = std::max(elapsed_, static_cast<double>(duration_));
    Director::getInstance()->setNextScene(inScene_.get());
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    started_ = true;
    setDispatchEnabled(false);
    // The outgoing scene may have left while the transition waited for its frame.
    if (outScene_ && !outScene_->isRunning()) outScene_ = nullptr;
    if (outScene_) outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
}

void TransitionScene::onExit()
{
    Scene::onExit();
    // The local reference holds the scene through its exit and cleanup, while the member is
    // already empty for anything those calls reach.
    if (RefPtr<Scene> out = std::move(outScene_)) {
        outScene_ = nullptr;
        out->onExit();
        out->cleanup();
    }
    if (started_) {
        // Handed over: the incoming scene is the running one now. Dropped (a director
        // reset): it leaves with the transition.
        if (finished_) {
            // Its onEnter() already ran when the transition entered, so only the closing notice is
            // due.
            inScene_->onEnterTransitionDidFinish();
        } else {
            inScene_->onExitTransitionDidStart();
            inScene_->onExit();
        }
    }
    setDispatchEnabled(true);
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    // A transition that will not hand over takes its incoming scene with it, unless
    // that scene is on its way to run by another road.
    if (!finished_ && inScene_ && inScene_.get() != Director::getInstance()->getNextScene())
        inScene_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty)
{
    const float progress = getProgress();
    // The swap falls at 0.5, where the cover is complete and hides it. Without an outgoing scene
    // the first half draws the cover alone.
    if (Scene* shown = progress < 0.5f ? outScene_.get() : inScene_.get()) {
        shown->visit(renderer, parentToWorld, parentDirty);
    }
    drawCover(renderer, progress);
}

// --- TransitionFade ---

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color)
{
    if (!TransitionScene::init(duration, scene)) return false;
    color_ = color;
    return true;
}

void TransitionFade::drawCover(Renderer& renderer, float progress)
{
    // At progress 0.25 the cover amount is 0.5, and 127.5 rounds to 128.
    const auto opacity = static_cast<std::uint8_t>(std::lround(coverAmount(progress) * 255.0f));
    if (opacity == 0) return;
    const Size window = Director::getInstance()->getWinSize();
    const Color4B color = premultipliedColor(color_, opacity);
    const V2F_C4B_T2F_Quad quad = {{Vec2(0, 0), color, {}},
                                   {Vec2(window.width, 0), color, {}},
                                   {Vec2(0, window.height), color, {}},
                                   {Vec2(window.width, window.height), color, {}}};
    renderer.drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
}

// --- TransitionRoundFade ---

TransitionRoundFade* TransitionRoundFade::create(float duration, Scene* scene)
{
    return createAutoreleased<TransitionRoundFade>(duration, scene);
}

void TransitionRoundFade::drawCover(Renderer& renderer, float progress)
{
    // A black ring from the circle's edge out past the window's corners, in triangles.
    constexpr std::size_t kSegments = 64;
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 centre(window.width * 0.5f, window.height * 0.5f);
    // The centre's length is the distance to a corner. For an 800 by 600 window it is 500, so the
    // outer radius is 525 and the inner one goes from 500 through 250 at progress 0.25 to 0 at the
    // middle. The extra 5% makes up for the straight outer edges, which run slightly inside the
    // true circle.
    const float outer = centre.length() * 1.05f;
    const float inner = centre.length() * (1.0f - coverAmount(progress));
    const Color4B black = premultipliedColor(Color3B::BLACK, 255);

    // One pair of vertices more than there are segments: the last pair repeats the first angle, so
    // the closing segment needs no wrap-around.
    std::array<V2F_C4B_T2F, 2 * (kSegments + 1)> vertices{};
    std::array<std::uint16_t, 6 * kSegments> indices{};
    for (std::size_t i = 0; i <= kSegments; ++i) {
        const float angle = 6.28318530718f * static_cast<float>(i) / static_cast<float>(kSegments);
        const Vec2 direction(std::cos(angle), std::sin(angle));
        // Even indices lie on the inner edge, odd ones on the outer; the triangles below rely on
        // this.
        vertices[2 * i] = {centre + direction * inner, black, {}};
        vertices[2 * i + 1] = {centre + direction * outer, black, {}};
    }
    for (std::size_t i = 0; i < kSegments; ++i) {
        const auto first = static_cast<std::uint16_t>(2 * i);
        // Two triangles per segment, sharing a diagonal and wound the same way: segment 0 gives 0,
        // 1, 2 and 1, 3, 2. The last segment starts at 126 and reaches 129, the final vertex.
        const std::array<std::uint16_t, 6> quad = {first,
                                                   static_cast<std::uint16_t>(first + 1),
                                                   static_cast<std::uint16_t>(first + 2),
                                                   static_cast<std::uint16_t>(first + 1),
                                                   static_cast<std::uint16_t>(first + 3),
                                                   static_cast<std::uint16_t>(first + 2)};
        std::copy(quad.begin(), quad.end(), indices.begin() + static_cast<std::ptrdiff_t>(6 * i));
    }
    renderer.drawTriangles(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, vertices.data(), vertices.size(),
                           indices.data(), indices.size());
}

}  // namespace engine
