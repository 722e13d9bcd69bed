#pragma once
// Scene transitions: a scene that shows the outgoing scene turning into the incoming
// one over a duration and then hands over to the incoming one.
//
// Life of a transition (the director drives it; see Director.hpp):
//   - Created with its incoming scene; the scene running at that moment is the
//     outgoing one. Passed to Director::replaceScene like any scene.
//   - When it becomes running (a frame boundary): the incoming scene enters, the
//     outgoing one keeps running, and event dispatch is switched off.
//   - Each unpaused frame advances it by the frame's time step; in the frame where
//     its time is up it finishes: the outgoing scene exits and is cleaned up, the
//     incoming one becomes the running scene (at the start of that frame, before its
//     input), and event dispatch is switched on again.
// So a transition of d seconds that becomes running at virtual time T hands over at
// T + d, and input reported in between reaches no one.

#include "engine/core/Color.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

class TransitionScene : public Scene {
  public:
    using Scene::init;
    bool init(float duration, Scene* scene);

    bool isTransition() const override { return true; }
    Scene* getIncomingScene() override { return inScene_.get(); }
    float getTransitionDuration() const override { return duration_; }

    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    // Seconds the transition has run, and that part of its duration (0 to 1).
    double getElapsed() const { return elapsed_; }
    float getProgress() const;
    bool isFinished() const { return finished_; }

    // One frame: true when the time is up and the transition has finished.
    bool advance(double dt);
    // Makes the incoming scene the one the director runs next (at once when the
    // director is advancing it).
    void finish();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

  protected:
    // What the kind draws over the scenes, at `progress`; the scenes are drawn first.
    virtual void drawCover(Renderer& renderer, float progress) = 0;

  private:
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_ = 0.0f;
    double elapsed_ = 0.0;
    bool started_ = false;
    bool finished_ = false;
};

// Fades the outgoing scene to a colour over the first half and the incoming one in
// from it over the second half.
class TransitionFade : public TransitionScene {
  public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    using TransitionScene::init;
    bool init(float duration, Scene* scene, const Color3B& color);

    const char* getTransitionName() const override { return "fade"; }

  protected:
    void drawCover(Renderer& renderer, float progress) override;

  private:
    Color3B color_ = Color3B::BLACK;
};

// Black closes in on the outgoing scene as a shrinking circle about the window's
// centre over the first half; over the second half the circle opens on the incoming one.
class TransitionRoundFade : public TransitionScene {
  public:
    static TransitionRoundFade* create(float duration, Scene* scene);

    const char* getTransitionName() const override { return "roundFade"; }

  protected:
    void drawCover(Renderer& renderer, float progress) override;
};

}  // namespace engine
