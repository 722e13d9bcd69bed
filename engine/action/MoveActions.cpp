/*
 * Moves a node along a path while keeping position changes made by others. startWithTarget()
 * records the origin and asks the virtual endFor() for the end point; each update() takes the path
 * point from the virtual offsetAt() and lets applyOffset() set it. Subclasses change the goal or
 * the path through these two hooks and share the rest.
 */
#include "engine/action/MoveActions.hpp"

#include "engine/action/Lerp.hpp"
#include "engine/scene/Node.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta)
{
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    origin_ = start_ = previous_ = target->getPosition();
    end_ = endFor(origin_);
}

Vec2 MoveBy::offsetAt(float t) const { return lerp(Vec2::ZERO, end_ - origin_, t); }

void MoveBy::applyOffset(float t)
{
    if (!target_) return;
    // Whatever moved the target since the last step goes into start_. Moving x from 0 to 100, the
    // step at t = 0.25 sets 25; if another action makes it 35, start_ becomes 10 and t = 0.5 sets
    // 60.
    start_ += target_->getPosition() - previous_;
    const Vec2 shift = start_ - origin_;
    // At the end: the exact end point, plus whatever others added.
    const Vec2 position = t == 1.0f ? end_ + shift : start_ + offsetAt(t);
    target_->setPosition(position);
    previous_ = position;
}

void MoveBy::update(float t) { applyOffset(t); }

MoveBy* MoveBy::clone() const { return create(getDuration(), delta_); }

MoveBy* MoveBy::reverse() const { return create(getDuration(), -delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position)
{
    // delta_ stays unset because endFor() returns position_ instead of using it.
    position_ = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const { return create(getDuration(), position_); }

MoveTo* MoveTo::reverse() const
{
    logMissing("reverse");
    return nullptr;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps)
{
    height_ = height;
    // Zero jumps leave the phase at 0, which makes the path a straight slide.
    jumps_ = std::max(jumps, 0);
    return MoveBy::init(duration, delta);
}

// The phase runs from 0 to 1 within each hop, and 4 * phase * (1 - phase) peaks at 1 halfway. With
// 2 jumps, t = 0.25 is at full height and t = 0.5 is back on the line.
Vec2 JumpBy::offsetAt(float t) const
{
    const Vec2 delta = end_ - origin_;
    const float phase = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    const float hop = height_ * 4.0f * phase * (1.0f - phase);
    return Vec2(delta.x * t, delta.y * t + hop);
}

JumpBy* JumpBy::clone() const { return create(getDuration(), delta_, height_, jumps_); }

// Only the delta is negated; the height keeps its sign, so the hops still go the same way.
JumpBy* JumpBy::reverse() const { return create(getDuration(), -delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps)
{
    position_ = position;
    // The zero delta is a placeholder: endFor() supplies the goal, and offsetAt() works from end_
    // - origin_.
    return JumpBy::init(duration, Vec2::ZERO, height, jumps);
}

JumpTo* JumpTo::clone() const { return create(getDuration(), position_, height_, jumps_); }

JumpTo* JumpTo::reverse() const
{
    logMissing("reverse");
    return nullptr;
}

}  // namespace engine
