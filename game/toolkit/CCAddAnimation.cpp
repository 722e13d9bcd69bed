/*
 * Appends the named animation to track 1, behind what is queued there.
 */
#include "game/toolkit/CCAddAnimation.hpp"

void CCAddAnimation::apply(engine::SkeletonAnimation* skeleton, const std::string& name, bool loop)
{
    skeleton->addAnimation(1, name, loop, 0.0f);
}
