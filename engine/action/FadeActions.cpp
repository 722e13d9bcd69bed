/*
 * Drives a node's opacity or visibility from progress t. FadeTo reads the starting opacity in
 * startWithTarget() and interpolates from it in update(); FadeIn and FadeOut only fix the end
 * value, so they too begin at the current opacity. Blink saves the visibility at the start and
 * puts it back on finishing or stopping.
 */
#include "engine/action/FadeActions.hpp"

#include "engine/action/Lerp.hpp"
#include "engine/scene/Node.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity)
{
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity)
{
    to_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!target_) return;
    const float value = lerp(static_cast<float>(from_), static_cast<float>(to_), t);
    // Eased t can overshoot, so the clamp comes before the narrowing cast: from 0 to 255 at t =
    // 1.1 rounds to 281, which would wrap to 25 in eight bits.
    target_->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

FadeTo* FadeTo::clone() const { return create(getDuration(), to_); }

// The opacity to return to is unknown until the action starts, so callers get nullptr.
FadeTo* FadeTo::reverse() const
{
    logMissing("reverse");
    return nullptr;
}

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration, std::uint8_t{255}); }

FadeIn* FadeIn::clone() const { return create(getDuration()); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration, std::uint8_t{0}); }

FadeOut* FadeOut::clone() const { return create(getDuration()); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

Blink* Blink::create(float duration, int blinks) { return createAutoreleased<Blink>(duration, blinks); }

bool Blink::init(float duration, int blinks)
{
    // At least one blink, as update() divides by this count.
    blinks_ = std::max(blinks, 1);
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t)
{
    if (!target_) return;
    const float slice = 1.0f / static_cast<float>(blinks_);
    const float phase = std::fmod(t, slice);
    // Each slice is hidden first, then visible. With 2 blinks, t = 0.3 shows the node and t = 0.6
    // hides it.
    target_->setVisible(t >= 1.0f ? originalVisible_ : phase > slice / 2.0f);
}

void Blink::stop()
{
    // A blink stopped midway may have left the target hidden.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

Blink* Blink::clone() const { return create(getDuration(), blinks_); }

Blink* Blink::reverse() const { return create(getDuration(), blinks_); }

}  // namespace engine
