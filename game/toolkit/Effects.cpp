/*
 * Builds short scale and move animations out of engine actions and runs them on a node, ignoring a
 * null node. The pulses share helpers that chain two ScaleTo steps, resting either at the node's
 * current scale or at the design ratios. Each effect only queues actions and returns at once; the
 * node's action system plays them over the following frames.
 */
#include "game/toolkit/Effects.hpp"

#include "engine/action/ActionEase.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/Repeat.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/scene/Node.hpp"

#include "game/toolkit/DesignScale.hpp"

using engine::ScaleTo;
using engine::Sequence;

namespace {

// Scale to (x1, y1), then to (x2, y2), each over `half` seconds.
Sequence* scaleThere(float half, float x1, float y1, float x2, float y2)
{
    return Sequence::create(ScaleTo::create(half, x1, y1), ScaleTo::create(half, x2, y2));
}

// Returns the action with its own type, so that tagging can be nested inside a create or runAction
// call.
template <class A> A* tagged(A* action, int tag)
{
    action->setTag(tag);
    return action;
}

// The pulse of the ScaleInOutEffect family: from the node's current scales, 0.1 up and back.
Sequence* currentScalePulse(const engine::Node* node)
{
    // The scales are read once, when the effect is built, and become the resting size: 0.8 goes to
    // 0.9 and back to 0.8.
    const float sx = node->getScaleX(), sy = node->getScaleY();
    return scaleThere(0.5f, sx + 0.1f, sy + 0.1f, sx, sy);
}

// To 1.1 x the design ratios and back.
Sequence* designScalePulse(float half)
{
    // The node's own scale plays no part in the target: at a ratio of 2 the pulse rises to 2.2 and
    // settles at 2.
    const float x = DesignScaleX(), y = DesignScaleY();
    return scaleThere(half, 1.1f * x, 1.1f * y, x, y);
}

// A finite repeat count, because a RepeatForever cannot be a step of a Sequence. At 1 s a pulse it
// lasts more than a century.
constexpr unsigned kAlmostForever = 4294967294u;

}  // namespace

void TapEffect(engine::Node* node)
{
    if (!node) return;
    // The end scale is an absolute 1.0, so a node that rested at another scale does not return to
    // it. The easing wraps the whole 0.3 s, not each step.
    node->runAction(engine::EaseBounceOut::create(
        Sequence::create(ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.1f, 1.0f))));
}

void TapEffectHelpr(engine::Node* node)
{
    if (!node) return;
    // One mean ratio serves both axes, so the node ends up scaled evenly: at 1.5 it rises to 1.65
    // and returns to 1.5.
    const float scale = DesignScale();
    auto* bounce = Sequence::create(ScaleTo::create(0.2f, 1.1f * scale), ScaleTo::create(0.2f, scale));
    node->runAction(engine::EaseBackOut::create(tagged(bounce, kTapEffectHelprTag)));
}

void ScaleContinueousEffects(engine::Node* node)
{
    if (!node) return;
    node->runAction(engine::RepeatForever::create(
        engine::EaseBounceInOut::create(scaleThere(0.5f, 0.9f, 0.9f, 1.0f, 1.0f))));
}

void ScaleInOutEffect(engine::Node* node)
{
    if (!node) return;
    node->runAction(tagged(engine::RepeatForever::create(currentScalePulse(node)), kScaleInOutTag));
}

void ScaleInOutEffect(engine::Node* node, float delay)
{
    // Does nothing while the node runs an action with this tag, such as the one started by the
    // overload without a delay.
    if (!node || node->getActionByTag(kScaleInOutTag)) return;
    auto* pulse = tagged(currentScalePulse(node), kScaleInOutTag);
    node->runAction(
        Sequence::create(engine::DelayTime::create(delay), engine::Repeat::create(pulse, kAlmostForever)));
}

void ScaleInOutEffect1(engine::Node* node)
{
    if (!node) return;
    node->runAction(tagged(engine::RepeatForever::create(designScalePulse(0.5f)), kScaleInOutTag));
}

void ScaleInOutEffectOnce(engine::Node* node)
{
    if (!node) return;
    const float sx = node->getScaleX(), sy = node->getScaleY();
    // This pulse dips instead of growing: 1.0 goes to 0.9 and back, in 0.4 s altogether.
    node->runAction(tagged(scaleThere(0.2f, sx - 0.1f, sy - 0.1f, sx, sy), kScaleInOutTag));
}

void ScaleInOutEffectOnce1(engine::Node* node)
{
    if (!node) return;
    node->runAction(tagged(designScalePulse(0.2f), kScaleInOutTag));
}

void MoveToPositionEffect(engine::Node* node, const engine::Vec2& pos, float delay)
{
    if (!node) return;
    // The back easing carries the node a little past pos before it settles there.
    auto* move = tagged(engine::EaseBackOut::create(engine::MoveTo::create(1.0f, pos)), kMoveEffectTag);
    node->runAction(Sequence::create(engine::DelayTime::create(delay), move));
}

void ToolBackToPositionEffect(engine::Node* tool, engine::Node* restingNode, const engine::Vec2& pos,
                              float delay)
{
    if (tool) {
        // Place runs only after the glide has reached pos, and takes the tool far out of view
        // without changing its visibility.
        auto* glide = tagged(engine::EaseSineOut::create(engine::MoveTo::create(1.0f, pos)), kMoveEffectTag);
        tool->runAction(Sequence::create(engine::DelayTime::create(delay), glide,
                                         engine::Place::create({200000.0f, 200000.0f})));
    }
    // The extra 1.0 matches the length of the tool's glide and must change with it: with a delay
    // of 0.5, the tool leaves and this node appears at 1.5 s. The two nodes are tested separately,
    // so either may be null.
    if (restingNode)
        restingNode->runAction(
            Sequence::create(engine::DelayTime::create(delay + 1.0f), engine::Show::create()));
}
