/*
 * Sets the animation on track 1, so track 0 is left alone.
 */
#include "game/toolkit/CCSetAnimation.hpp"

void CCSetAnimation::apply(engine::SkeletonAnimation* skeleton, const std::string& name, bool loop)
{
    skeleton->setAnimation(1, name, loop);
}
