/*
 * Moves a target's rotation between two angles that are fixed at the start. RotateBy shares
 * RotateTo's init, update and fields and replaces only the choice of those angles, so param_ is a
 * goal in one and an amount in the other.
 */
#include "engine/action/RotateActions.hpp"

#include "engine/action/Lerp.hpp"
#include "engine/scene/Node.hpp"

#include <cmath>

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees)
{
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees)
{
    param_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    // From 10 to 350 the difference of 340 becomes -20, so the target ends at -10, which looks the
    // same as 350. A difference of exactly 180 either way is kept.
    float turn = std::fmod(param_ - start_, 360.0f);
    if (turn > 180.0f) turn -= 360.0f;
    if (turn < -180.0f) turn += 360.0f;
    end_ = start_ + turn;
}

void RotateTo::update(float t)
{
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

RotateTo* RotateTo::clone() const { return create(getDuration(), param_); }

RotateTo* RotateTo::reverse() const
{
    logMissing("reverse");
    return nullptr;
}

RotateBy* RotateBy::create(float duration, float degrees)
{
    return createAutoreleased<RotateBy>(duration, degrees);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The angle is not reduced by 360 here, so a turn of 720 makes two full rounds.
    start_ = target->getRotation();
    end_ = start_ + param_;
}

RotateBy* RotateBy::clone() const { return create(getDuration(), param_); }

RotateBy* RotateBy::reverse() const { return create(getDuration(), -param_); }

}  // namespace engine
