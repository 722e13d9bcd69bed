#pragma once
// The root of what the director shows. A scene covers the window: its content size
// is the window's, its anchor the middle, and it ignores the anchor for its position.
//
// Transitions are scenes too (they hold an outgoing and an incoming scene); the
// director asks the virtuals below to tell them apart and to trace them.

#include "engine/scene/Node.hpp"

#include <string>

namespace engine {

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

    // A transition draws two scenes for a while and then hands over to its incoming one.
    virtual bool isTransition() const { return false; }
    // The scene that runs once this one has done its work: itself for a plain scene.
    virtual Scene* getIncomingScene() { return this; }
    // "none" for a plain scene; a transition's kind ("fade", "roundFade") otherwise.
    virtual const char* getTransitionName() const { return "none"; }
    virtual float getTransitionDuration() const { return 0.0f; }

    // The class the trace reports: the scene's name when set, otherwise the class of
    // its first child that is a layer, otherwise the scene's own class.
    std::string getTraceName() const;
};

}  // namespace engine
