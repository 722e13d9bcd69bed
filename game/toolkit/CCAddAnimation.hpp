#pragma once
// An action of no duration that queues an animation, without delay, on track 1 of its
// skeleton character.

#include "game/toolkit/CCSkeletonAnimationChange.hpp"

class CCAddAnimation : public CCSkeletonAnimationChange<CCAddAnimation> {
  public:
    static void apply(engine::SkeletonAnimation* skeleton, const std::string& name, bool loop);
};
