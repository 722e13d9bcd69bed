/*
 * Applies one immediate change per action, made in update(), which ignores its progress argument.
 * Settings given to create() are kept in the object, so clone() can build an equal action from
 * them. Actions that work on the target do nothing without one, while CallFunc needs no target at
 * all. Place and RemoveSelf define no reverse() of their own.
 */
#include "engine/action/InstantActions.hpp"

#include "engine/scene/Node.hpp"
#include "engine/scene/Sprite.hpp"

namespace engine {

Show* Show::create() { return createAutoreleased<Show>(); }
void Show::update(float)
{
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return create(); }
// Hide is a sibling of Show, not a subclass, so the return type has to be their common base.
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }
void Hide::update(float)
{
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }
void ToggleVisibility::update(float)
{
    // Depends on the current state, so a second update() would undo the first; the other
    // visibility actions can repeat without harm.
    if (target_) target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling is its own inverse.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

Place* Place::create(const Vec2& position) { return createAutoreleased<Place>(position); }
bool Place::init(const Vec2& position)
{
    position_ = position;
    return true;
}
void Place::update(float)
{
    if (target_) target_->setPosition(position_);
}
Place* Place::clone() const { return create(position_); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }
bool RemoveSelf::init(bool cleanup)
{
    cleanup_ = cleanup;
    return true;
}
void RemoveSelf::update(float)
{
    // The removal comes last, so nothing here reads target_ after it.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

FlipX* FlipX::create(bool flipped) { return createAutoreleased<FlipX>(flipped); }
bool FlipX::init(bool flipped)
{
    flipped_ = flipped;
    return true;
}
void FlipX::update(float)
{
    // The cast gives null both for a missing target and for a node that is not a sprite, so one
    // test covers both.
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlippedX(flipped_);
}
FlipX* FlipX::clone() const { return create(flipped_); }
// Sets the opposite flag; it does not recall the flip the sprite had before this action ran.
FlipX* FlipX::reverse() const { return create(!flipped_); }

FlipY* FlipY::create(bool flipped) { return createAutoreleased<FlipY>(flipped); }
bool FlipY::init(bool flipped)
{
    flipped_ = flipped;
    return true;
}
void FlipY::update(float)
{
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlippedY(flipped_);
}
FlipY* FlipY::clone() const { return create(flipped_); }
FlipY* FlipY::reverse() const { return create(!flipped_); }

CallFunc* CallFunc::create(std::function<void()> function)
{
    return createAutoreleased<CallFunc>(std::move(function));
}
bool CallFunc::init(std::function<void()> function)
{
    function_ = std::move(function);
    return true;
}
void CallFunc::update(float)
{
    // Calling an empty std::function would throw, so an action without a function does nothing.
    if (function_) function_();
}
// Copies the function object, so values captured by copy are duplicated, while captured pointers
// and references still lead to the same objects.
CallFunc* CallFunc::clone() const { return create(function_); }
// A function has no known inverse, so the reverse calls the same one again.
CallFunc* CallFunc::reverse() const { return create(function_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    return createAutoreleased<CallFuncN>(std::move(function));
}
bool CallFuncN::init(std::function<void(Node*)> function)
{
    function_ = std::move(function);
    return true;
}
void CallFuncN::update(float)
{
    // Unlike CallFunc, this also skips the call when there is no target, so the function is not
    // handed a null node.
    if (function_ && target_) function_(target_);
}
CallFuncN* CallFuncN::clone() const { return create(function_); }
CallFuncN* CallFuncN::reverse() const { return create(function_); }

}  // namespace engine
