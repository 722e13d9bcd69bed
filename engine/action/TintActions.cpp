/*
 * Blends a target's colour channel by channel in float and rounds only when writing it. Starting
 * reads the target's colour once and asks the virtual endFor for each channel's end value, and
 * update works from those stored floats, so rounding does not add up from frame to frame. TintBy
 * supplies its own end values and shares the rest of the run.
 */
#include "engine/action/TintActions.hpp"

#include "engine/action/Lerp.hpp"
#include "engine/scene/Node.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

std::uint8_t channel(float value)
{
    // Rounds first and clamps while the value is still a long, because narrowing 300 straight to 8
    // bits would wrap to 44. The L suffixes match lround's type, as std::clamp needs one common
    // type.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Red, green and blue as floats.
std::array<float, 3> channels(const Color3B& c)
{
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

}  // namespace

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return create(duration, Color3B{red, green, blue});
}

TintTo* TintTo::create(float duration, const Color3B& color)
{
    return createAutoreleased<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color)
{
    to_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    const std::array<float, 3> start = channels(target->getColor());
    for (int i = 0; i < 3; ++i) {
        from_[i] = start[static_cast<std::size_t>(i)];
        // TintBy's end may lie outside 0..255: a start of 200 plus 100 gives 300, so the channel
        // reaches 250 halfway and then stays at 255.
        end_[i] = endFor(i, from_[i]);
    }
}

float TintTo::endFor(int i, float) const { return channels(to_)[static_cast<std::size_t>(i)]; }

void TintTo::update(float t)
{
    if (!target_) return;
    target_->setColor(Color3B{channel(lerp(from_[0], end_[0], t)), channel(lerp(from_[1], end_[1], t)),
                              channel(lerp(from_[2], end_[2], t))});
}

TintTo* TintTo::clone() const { return create(getDuration(), to_); }

TintTo* TintTo::reverse() const
{
    logMissing("reverse");
    return nullptr;
}

TintBy* TintBy::create(float duration, std::int16_t deltaRed, std::int16_t deltaGreen, std::int16_t deltaBlue)
{
    return createAutoreleased<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

// Leaves to_ at its default, since TintBy's endFor reads delta_ in its place.
bool TintBy::init(float duration, std::int16_t deltaRed, std::int16_t deltaGreen, std::int16_t deltaBlue)
{
    delta_[0] = deltaRed;
    delta_[1] = deltaGreen;
    delta_[2] = deltaBlue;
    return initWithDuration(duration);
}

TintBy* TintBy::clone() const { return create(getDuration(), delta_[0], delta_[1], delta_[2]); }

TintBy* TintBy::reverse() const
{
    return create(getDuration(), static_cast<std::int16_t>(-delta_[0]), static_cast<std::int16_t>(-delta_[1]),
                  static_cast<std::int16_t>(-delta_[2]));
}

}  // namespace engine
