/*
 * Builds the hint sprites once in init and reuses them for every show and hide operation. A show
 * stops the sprite's old actions, resets its state and runs a sequence that usually opens with the
 * delay; until then the sprite is kept unseen by zero scale, zero opacity, the visible flag or a
 * far position, depending on the indicator. The slides and the blinks share hintHand, and both
 * round hints share roundRing, so the latest call on a sprite replaces the one before. The delayed
 * scaling effect runs in two halves joined by effectTarget, which onExit clears.
 */
#include "game/toolkit/HintAnimation.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/FadeActions.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/Repeat.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/RotateActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

using engine::DelayTime;
using engine::Node;
using engine::ScaleTo;
using engine::Sequence;
using engine::Sprite;
using engine::Vec2;

namespace {

// Long enough to run until the hint is hidden.
constexpr unsigned kUntilHidden = 4294967294u;

// Where unused indicators wait.
const Vec2 kArrowPark{10000.0f, 10000.0f};
const Vec2 kHandPark{10000.0f, 100000.0f};
const Vec2 kFarPark{1000000.0f, 1000000.0f};

// Above the z-order 0 at which init adds the sprites. The ring is raised when first shown and
// hiding does not lower it.
constexpr int kRingOnTopZ = 100000;

// Fade in 0.5 s, wait 0.5 s, fade out 0.3 s, wait 0.2 s, for ever; inverted swaps the fades.
engine::RepeatForever* blinkForever(bool inverted)
{
    // Opacity is the only thing animated here, so a blink can run beside an action that changes
    // scale. One cycle lasts 0.5 + 0.5 + 0.3 + 0.2 = 1.5 s.
    const std::uint8_t first = inverted ? 0 : 255;
    const std::uint8_t second = inverted ? 255 : 0;
    return engine::RepeatForever::create(
        Sequence::create(engine::FadeTo::create(0.5f, first), DelayTime::create(0.5f),
                         engine::FadeTo::create(0.3f, second), DelayTime::create(0.2f)));
}

// To 1.1 x the design ratios in 0.3 s and back, for ever.
engine::RepeatForever* scalingPulse()
{
    // The ratios are read once, when the pulse is built; a pulse already running keeps its old
    // targets.
    const float x = DesignScaleX(), y = DesignScaleY();
    return engine::RepeatForever::create(
        Sequence::create(ScaleTo::create(0.3f, 1.1f * x, 1.1f * y), ScaleTo::create(0.3f, x, y)));
}

// After `delay`, scale at once to `scale`.
Sequence* scaleAfter(float delay, float scaleX, float scaleY)
{
    // The zero-length ScaleTo acts as a plain assignment that can take its place in a sequence.
    return Sequence::create(DelayTime::create(delay), ScaleTo::create(0.0f, scaleX, scaleY));
}

// A repeat count as given; a negative one runs nothing.
unsigned times(int count) { return count > 0 ? static_cast<unsigned>(count) : 0u; }

void park(Sprite* sprite, const Vec2& where)
{
    // Stopping comes first, since a move still running would carry the sprite away from its
    // parking place.
    sprite->stopAllActions();
    sprite->setPosition(where);
}

void designScale(Node* node) { node->setScale(DesignScaleX(), DesignScaleY()); }

// The ring of the blink hints: "Indication2.png", design-scaled, far off and transparent.
Sprite* makeBlinkRing()
{
    Sprite* ring = Sprite::create("Indication2.png");
    designScale(ring);
    ring->setPosition(OffscreenPosition);
    ring->setOpacity(0);
    return ring;
}

}  // namespace

HintAnimation* HintAnimation::create() { return engine::createAutoreleased<HintAnimation>(); }

engine::Scene* HintAnimation::createScene() { return sceneWithLayer<HintAnimation>(); }

HintAnimation::~HintAnimation() = default;

bool HintAnimation::init()
{
    if (!Layer::init()) return false;
    const float scale = DesignScale();

    arrowSprite = createSprite(this, "Common_ArrowIndication.png", kArrowPark);
    // Replaces the design scale that createSprite gave the arrow because its parent is a layer;
    // the arrow is 0.7 on any screen.
    arrowSprite->setScale(0.7f);

    hintHand = Sprite::create("Indication Hand.png");
    hintHand->setScale(scale);
    hintHand->setPosition(kFarPark);
    hintHand->setOpacity(0);
    addChild(hintHand, 0);

    roundRing = Sprite::create("Indication2.png");
    roundRing->setScale(scale);
    roundRing->setPosition(kFarPark);
    roundRing->setOpacity(0);
    addChild(roundRing, 0);

    // Shares the texture of hintHand, which therefore has to be created first.
    tapHand = Sprite::createWithTexture(hintHand->getTexture());
    // With the anchor at the top left corner, that corner stays on the spot while the hand shrinks
    // and grows in a tap.
    tapHand->setAnchorPoint({0.0f, 1.0f});
    tapHand->setScale(scale);
    tapHand->setVisible(false);
    addChild(tapHand, 0);

    blinkRing = makeBlinkRing();
    addChild(blinkRing, 0);
    // The counter-phase ring of RoundBlinkHint, made like the first.
    counterBlinkRing = makeBlinkRing();
    addChild(counterBlinkRing, 0);
    return true;
}

void HintAnimation::RoundHint(const Vec2& pos, float delay)
{
    const float scale = DesignScale();
    // Scale 0 hides the ring during the delay even if an earlier hint left it opaque. The sequence
    // then makes it opaque while still at scale 0 and only afterwards sets the size, so it appears
    // in one step: a design scale of 0.8 gives 0.4.
    roundRing->setScale(0.0f);
    roundRing->stopAllActions();
    roundRing->setLocalZOrder(kRingOnTopZ);
    roundRing->runAction(Sequence::create(DelayTime::create(delay), engine::FadeTo::create(0.01f, 255),
                                          ScaleTo::create(0.0f, 0.5f * scale)));
    roundRing->setRotation(static_cast<float>(handRotation));
    roundRing->setVisible(true);
    roundRing->setPosition(pos);
}

void HintAnimation::RoundHint_small(const Vec2& pos, float delay)
{
    const float scale = DesignScale();
    roundRing->setScale(0.5f * scale);
    roundRing->stopAllActions();
    roundRing->setLocalZOrder(kRingOnTopZ);
    // Two actions share the ring from here. This one raises the opacity after the delay, while the
    // endless pulse below changes the scale from the call on, so the ring appears in mid-pulse. A
    // full pulse takes 0.5 + 0.01 + 0.5 + 0.01 = 1.02 s.
    roundRing->runAction(Sequence::create(DelayTime::create(delay), engine::FadeTo::create(0.01f, 255),
                                          ScaleTo::create(0.0f, 0.4f * scale)));
    roundRing->setRotation(static_cast<float>(handRotation));
    roundRing->setVisible(true);
    roundRing->setPosition(pos);
    roundRing->runAction(engine::RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 0.1f * scale), DelayTime::create(0.01f),
                         ScaleTo::create(0.5f, 0.4f * scale), DelayTime::create(0.01f))));
}

void HintAnimation::HideRoundHint()
{
    park(roundRing, kHandPark);
    // RoundHint_small relies on this zero opacity to keep the ring unseen during its delay;
    // parking alone would not do, as the next show moves the ring back at once.
    roundRing->setOpacity(0);
}

void HintAnimation::ShowArrowHint(const Vec2& pos, float rotation, float delay, int direction)
{
    arrowSprite->stopAllActions();
    // The range is checked before the cast to an unsigned index. A direction outside 0 to 7 gets a
    // zero offset, so the arrow moves from pos to pos and stands still.
    const Vec2 offset = direction >= 0 && direction < static_cast<int>(kArrowHintOffsets.size())
                            ? kArrowHintOffsets[static_cast<std::size_t>(direction)]
                            : Vec2();
    arrowSprite->setRotation(rotation);
    // Both targets are absolute, so the repeats do not drift. Direction 4 at (100, 200) moves to
    // (80, 180) and back.
    auto* nudge = Sequence::create(engine::MoveTo::create(0.8f, Vec2(pos.x + offset.x, pos.y + offset.y)),
                                   engine::MoveTo::create(0.8f, pos));
    // Place comes after the delay, so until then the arrow waits wherever it was, which is its
    // parking place if it had been hidden.
    arrowSprite->runAction(Sequence::create(DelayTime::create(delay), engine::Place::create(pos),
                                            engine::Repeat::create(nudge, kUntilHidden)));
}

void HintAnimation::HideArrowHint() { park(arrowSprite, kArrowPark); }

void HintAnimation::ShowTapHintHand(const Vec2& pos, float rotation, float delay)
{
    const float scale = DesignScale();
    tapHand->stopAllActions();
    // HideHint parks this hand without clearing its visible flag, so the flag is cleared here
    // before the hand moves back on screen; Show sets it again after the delay.
    tapHand->setVisible(false);
    tapHand->setAnchorPoint({0.0f, 1.0f});
    tapHand->setRotation(rotation);
    tapHand->setPosition(pos);
    // The targets are absolute: at a design scale of 0.5 the hand goes to 0.4 and back to 0.5. The
    // closing wait separates one tap from the next.
    auto* tap = Sequence::create(ScaleTo::create(0.3f, 0.8f * scale), DelayTime::create(0.1f),
                                 ScaleTo::create(0.3f, scale), DelayTime::create(0.3f));
    tapHand->runAction(Sequence::create(DelayTime::create(delay), engine::Show::create(),
                                        engine::Repeat::create(tap, kUntilHidden)));
}

void HintAnimation::OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeats,
                                        int moveTime)
{
    // The shift scales with the screen: at a horizontal ratio of 0.5 it is 25, so a slide from x
    // 100 to x 300 runs from 125 to 325.
    const float shift = 50.0f * DesignScaleX();
    const Vec2 start{x1 + shift, y1};
    const Vec2 end{x2 + shift, y2};
    hintHand->stopAllActions();
    hintHand->setRotation(static_cast<float>(handRotation));
    hintHand->setPosition(start);
    // An earlier slide may have been stopped between its Hide and its Show, leaving the hand
    // invisible; this action makes sure that it shows again.
    hintHand->runAction(Sequence::create(DelayTime::create(delay), engine::Show::create()));
    // The hand is hidden before it jumps back, so the return is not seen. Show closes the pass,
    // which leaves the hand visible at the start after the last one.
    auto* slide =
        Sequence::create(engine::MoveTo::create(static_cast<float>(moveTime), end), engine::Hide::create(),
                         engine::Place::create(start), DelayTime::create(0.2f), engine::Show::create());
    // The zero-length fade makes the hand opaque once the delay is over; init and HideHint leave
    // it transparent, which is what hides it until then.
    hintHand->runAction(Sequence::create(DelayTime::create(delay), engine::FadeTo::create(0.0f, 255),
                                         engine::Repeat::create(slide, times(repeats))));
}

void HintAnimation::TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeats,
                                        int moveTime)
{
    const float duration = static_cast<float>(moveTime);
    hintHand->stopAllActions();
    hintHand->setRotation(static_cast<float>(handRotation));
    hintHand->setVisible(true);
    hintHand->setPosition(x1, y1);
    // The duration applies to one leg, so 3 repeats with a moveTime of 2 keep the hand moving for
    // 12 s after the delay.
    auto* slide = Sequence::create(engine::MoveTo::create(duration, Vec2(x2, y2)),
                                   engine::MoveTo::create(duration, Vec2(x1, y1)));
    hintHand->runAction(Sequence::create(DelayTime::create(delay), engine::FadeTo::create(0.0f, 255),
                                         engine::Repeat::create(slide, times(repeats))));
}

void HintAnimation::HideHint()
{
    park(hintHand, kHandPark);
    // The hand's show operations move it into place at once, so a delayed slide needs this opacity
    // of 0 to stay unseen while it waits.
    hintHand->setOpacity(0);
    park(arrowSprite, kArrowPark);
    // The arrow sprite is public, so an anchor changed from outside is put back to the centre
    // here.
    arrowSprite->setAnchorPoint({0.5f, 0.5f});
    park(tapHand, kArrowPark);
}

void HintAnimation::BlinkHint(const Vec2& pos)
{
    hintHand->stopAllActions();
    hintHand->setRotation(static_cast<float>(handRotation));
    hintHand->setVisible(true);
    hintHand->setPosition(pos);
    // The first fade starts from the present opacity; after HideHint that is 0, so the hand fades
    // in.
    hintHand->runAction(blinkForever(false));
}

void HintAnimation::BlinkHint(const Vec2& pos, float delay)
{
    // The blink below starts at the call, not after the delay; zero scale merely covers it. With a
    // delay of 2 s the hand appears 0.5 s into its second cycle of 1.5 s, just as it reaches full
    // opacity.
    hintHand->setScale(0.0f);
    hintHand->stopAllActions();
    hintHand->runAction(scaleAfter(delay, DesignScaleX(), DesignScaleY()));
    hintHand->setRotation(static_cast<float>(handRotation));
    hintHand->setVisible(true);
    hintHand->setPosition(pos);
    hintHand->runAction(blinkForever(false));
}

void HintAnimation::RoundBlinkHint(const Vec2& pos, float delay)
{
    // The rings differ only in this flag: while the first fades to 255 the second fades to 0. Both
    // start in the same pass with the same step times, which keeps them opposed.
    const bool inverted[] = {false, true};
    Sprite* rings[] = {blinkRing, counterBlinkRing};
    for (int i = 0; i < 2; ++i) {
        Sprite* ring = rings[i];
        ring->setScale(0.0f);
        ring->stopAllActions();
        ring->runAction(scaleAfter(delay, 0.7f * DesignScaleX(), 0.7f * DesignScaleY()));
        ring->setRotation(static_cast<float>(handRotation));
        ring->setVisible(true);
        ring->setPosition(pos);
        ring->runAction(blinkForever(inverted[i]));
    }
}

void HintAnimation::HideRoundBlinkHint()
{
    for (Sprite* ring : {blinkRing, counterBlinkRing}) {
        park(ring, kHandPark);
        ring->setOpacity(0);
    }
}

void HintAnimation::onExit()
{
    // Cleared before the base class runs its exit, so a pulse still waiting finds no target in
    // scale_start.
    effectTarget = nullptr;
    Layer::onExit();
}

void HintAnimation::setScalingEffect(Node* node)
{
    if (!node) return;
    node->stopAllActions();
    // Stopping an older pulse can leave the node between sizes, so the scale is reset before the
    // new one starts.
    designScale(node);
    node->runAction(scalingPulse());
}

void HintAnimation::setScalingEffect(Node* node, float delay)
{
    if (!node) return;
    // The callback captures only this layer and finds the node through effectTarget, whose
    // reference keeps the node alive during the wait.
    effectTarget = node;
    node->stopAllActions();
    designScale(node);
    scheduleOnce([this](float) { scale_start(); }, delay, "scale_start");
}

void HintAnimation::scale_start()
{
    // The target is null if the layer left the scene during the delay; nothing is started then.
    if (effectTarget) effectTarget->runAction(scalingPulse());
}

void HintAnimation::StopScalingEffect(Node* node)
{
    if (!node) return;
    node->stopAllActions();
    designScale(node);
}

void HintAnimation::setRotateEffect(Node* node, float)
{
    if (!node) return;
    effectTarget = node;
    node->setRotation(0.0f);
    // Unlike setScalingEffect, this leaves the node's other actions running. The first swing
    // covers 5 degrees, the later ones 10 in the same 0.4 s.
    node->runAction(engine::RepeatForever::create(
        Sequence::create(engine::RotateTo::create(0.4f, 5.0f), engine::RotateTo::create(0.4f, -5.0f))));
}

void HintAnimation::stopRotateEffect(Node* node, float)
{
    if (!node) return;
    node->stopAllActions();
    // Stopping leaves the node at whatever angle it had reached, so it is set upright again.
    node->setRotation(0.0f);
}

void HintAnimation::ToolPut(Node* node)
{
    if (!node) return;
    const float x = DesignScaleX(), y = DesignScaleY();
    node->stopAllActions();
    node->setScale(x, y);
    // From ratios of 1 the node goes to 1.1 by 0.9, then 0.9 by 1.1, then back to 1 by 1, in 0.3 s
    // altogether.
    node->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f * x, 0.9f * y),
                                     ScaleTo::create(0.1f, 0.9f * x, 1.1f * y), ScaleTo::create(0.1f, x, y)));
}
