/*
 * Bends the progress of an inner interval action: the wrapper keeps the time and passes each
 * progress value through a curve. The inner action is not stepped here; it only gets start, update
 * and stop. Copies and reversals go through make, which turns the stored kind back into its own
 * class.
 */
#include "engine/action/ActionEase.hpp"

#include "engine/core/Log.hpp"

namespace engine {
namespace {

bool isElastic(EaseKind kind)
{
    return kind == EaseKind::ElasticIn || kind == EaseKind::ElasticOut || kind == EaseKind::ElasticInOut;
}

template <EaseKind... Kinds> ActionEase* makeOf(ActionInterval* action, EaseKind kind, float parameter)
{
    // The kind is known only at run time, so the fold tries each listed one and creates the match;
    // an unlisted kind leaves nullptr.
    ActionEase* result = nullptr;
    ((kind == Kinds ? void(result = Ease<Kinds>::create(action, parameter)) : void()), ...);
    return result;
}

}  // namespace

bool ActionEase::initWithAction(ActionInterval* action, EaseKind kind, float parameter)
{
    if (!action) return false;
    // Written as a negation so that a NaN period is replaced too.
    if (isElastic(kind) && !(parameter > 0.0f)) {
        logf(LogLevel::Warning, "actions", "elastic easing period %g is not positive; using %g",
             static_cast<double>(parameter), static_cast<double>(defaultEaseParameter(kind)));
        parameter = defaultEaseParameter(kind);
    }
    inner_.reset(action);
    kind_ = kind;
    parameter_ = parameter;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop()
{
    // An inner action that was never started, or has already stopped, has no target and is left
    // alone.
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    if (target_) inner_->update(ease(kind_, parameter_, t));
}

ActionEase* ActionEase::make(ActionInterval* action, EaseKind kind, float parameter)
{
    if (!action) return nullptr;
    using K = EaseKind;
    return makeOf<K::In, K::Out, K::InOut, K::SineIn, K::SineOut, K::SineInOut, K::BackIn, K::BackOut,
                  K::BackInOut, K::BounceIn, K::BounceOut, K::BounceInOut, K::ElasticIn, K::ElasticOut,
                  K::ElasticInOut>(action, kind, parameter);
}

ActionEase* ActionEase::clone() const { return make(inner_->clone(), kind_, parameter_); }

// The parameter is kept: an In of rate 3 reverses to an Out of rate 3.
ActionEase* ActionEase::reverse() const { return make(inner_->reverse(), reverseEase(kind_), parameter_); }

}  // namespace engine
