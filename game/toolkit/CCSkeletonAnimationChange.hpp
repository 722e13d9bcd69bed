#pragma once
// The shape shared by the actions that set or queue an animation on track 1 of a skeleton
// character: duration 0, acting in update() (so once, when a sequence reaches it) on the
// skeleton it was made with, not on the node that runs it. The action holds the skeleton
// while it exists, so one that outlives its scene never touches a freed character. `Derived`
// names the class and gives `static void apply(SkeletonAnimation*, const std::string&, bool)`.

#include "engine/action/ActionInterval.hpp"
#include "engine/core/Ref.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include <string>

template <class Derived> class CCSkeletonAnimationChange : public engine::ActionInterval {
  public:
    static Derived* create(engine::SkeletonAnimation* skeleton, const std::string& name, bool loop)
    {
        auto* action = new Derived();
        action->initWithAniamtion(skeleton, name, loop);
        action->autorelease();
        return action;
    }

    // Stores the three values; always true.
    bool initWithAniamtion(engine::SkeletonAnimation* skel, const std::string& name, bool loopFlag)
    {
        skeleton = skel;
        animationName = name;
        loop = loopFlag;
        return initWithDuration(0.0f);
    }

    void update(float) override
    {
        if (skeleton) Derived::apply(skeleton.get(), animationName, loop);
    }
    // A fresh action on the same skeleton, animation and loop; reversed, it is the same.
    engine::ActionInterval* clone() const override { return create(skeleton.get(), animationName, loop); }
    engine::ActionInterval* reverse() const override { return clone(); }

  protected:
    engine::RefPtr<engine::SkeletonAnimation> skeleton;
    std::string animationName;
    bool loop = false;
};
