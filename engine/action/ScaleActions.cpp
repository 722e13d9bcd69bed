/*
 * Moves a target's x and y scale from the values read at the start to end values worked out once.
 * ScaleTo holds the whole course of the action, and its startWithTarget asks the virtual endFor
 * for the end values; ScaleBy changes that one step, along with its copies and its reverse.
 */
#include "engine/action/ScaleActions.hpp"

#include "engine/action/Lerp.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY)
{
    paramX_ = scaleX;
    paramY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Comes after both reads, because ScaleBy multiplies these starting scales.
    endFor(startX_, startY_);
}

void ScaleTo::endFor(float, float)
{
    endX_ = paramX_;
    endY_ = paramY_;
}

void ScaleTo::update(float t)
{
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::clone() const { return create(getDuration(), paramX_, paramY_); }

// The scale to go back to belongs to the target and is not known before a start, so callers must
// expect null.
ScaleTo* ScaleTo::reverse() const
{
    logMissing("reverse");
    return nullptr;
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    return createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

// A target at (2, 3) scaled by (1.5, 2) ends at (3, 6).
void ScaleBy::endFor(float startX, float startY)
{
    endX_ = startX * paramX_;
    endY_ = startY * paramY_;
}

ScaleBy* ScaleBy::clone() const { return create(getDuration(), paramX_, paramY_); }

// The opposite of a factor is its reciprocal: scaling by 4 is undone by scaling by 0.25.
ScaleBy* ScaleBy::reverse() const { return create(getDuration(), 1.0f / paramX_, 1.0f / paramY_); }

}  // namespace engine
