#pragma once
// An action of no duration that sets an animation on track 1 of its skeleton character.

#include "game/toolkit/CCSkeletonAnimationChange.hpp"

class CCSetAnimation : public CCSkeletonAnimationChange<CCSetAnimation> {
  public:
    static void apply(engine::SkeletonAnimation* skeleton, const std::string& name, bool loop);
};
