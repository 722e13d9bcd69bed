/*
 * Turns linear progress into eased progress through ease(), a stateless switch over the kinds. For
 * bounce and elastic the Out shape is the basic one and In is its mirror, 1 - f(1 - t); for back
 * it is the other way round. Only the power and elastic kinds read the parameter, and Out and the
 * elastic kinds divide by it, so there it must not be 0.
 */
#include "engine/action/EaseCurves.hpp"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

// A power that keeps the sign, so that overshooting inner values stay finite.
float signedPow(float t, float rate) { return t < 0.0f ? -std::pow(-t, rate) : std::pow(t, rate); }

// Four pieces of one parabola, each shifted so that neighbours meet at 1. For t = 0.5 the second
// piece applies: t becomes about -0.04545, and the result is 0.015625 + 0.75 = 0.765625.
float bounceOut(float t)
{
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Negative while t is below s / (s + 1), about 0.63 for kBackOvershoot, and exactly 1 at t = 1.
float backIn(float t, float s) { return t * t * ((s + 1.0f) * t - s); }

// A sine that decays around 1. The quarter-period shift makes the sine -1 at t = 0, so the curve
// starts at 0.
float elasticOut(float t, float period)
{
    const float shift = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * 2.0f * kPi / period) + 1.0f;
}

float elasticIn(float t, float period) { return 1.0f - elasticOut(1.0f - t, period); }

}  // namespace

float defaultEaseParameter(EaseKind kind)
{
    switch (kind) {
    case EaseKind::ElasticIn:
    case EaseKind::ElasticOut:
        return 0.3f;
    case EaseKind::ElasticInOut:
        return 0.45f;
    // Sine, back and bounce kinds land here too, but ease() ignores the value for them.
    default:
        return 2.0f;
    }
}

EaseKind reverseEase(EaseKind kind)
{
    switch (kind) {
    case EaseKind::In:
        return EaseKind::Out;
    case EaseKind::Out:
        return EaseKind::In;
    case EaseKind::SineIn:
        return EaseKind::SineOut;
    case EaseKind::SineOut:
        return EaseKind::SineIn;
    case EaseKind::BackIn:
        return EaseKind::BackOut;
    case EaseKind::BackOut:
        return EaseKind::BackIn;
    case EaseKind::BounceIn:
        return EaseKind::BounceOut;
    case EaseKind::BounceOut:
        return EaseKind::BounceIn;
    case EaseKind::ElasticIn:
        return EaseKind::ElasticOut;
    case EaseKind::ElasticOut:
        return EaseKind::ElasticIn;
    // The InOut kinds are symmetric about their midpoint, so they are their own reverse.
    default:
        return kind;
    }
}

float ease(EaseKind kind, float parameter, float t)
{
    switch (kind) {
    case EaseKind::In:
        return signedPow(t, parameter);
    case EaseKind::Out:
        return signedPow(t, 1.0f / parameter);
    case EaseKind::InOut:
        // Doubling t gives each half its own 0..1 range. At rate 2, t = 0.25 gives 0.125 and t =
        // 0.75 gives 0.875.
        t *= 2.0f;
        return t < 1.0f ? 0.5f * signedPow(t, parameter) : 1.0f - 0.5f * signedPow(2.0f - t, parameter);
    case EaseKind::SineIn:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case EaseKind::SineOut:
        return std::sin(t * kPi / 2.0f);
    case EaseKind::SineInOut:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    case EaseKind::BackIn:
        return backIn(t, kBackOvershoot);
    case EaseKind::BackOut:
        return 1.0f - backIn(1.0f - t, kBackOvershoot);
    case EaseKind::BackInOut: {
        const float s = kBackOvershoot * 1.525f;
        t *= 2.0f;
        return t < 1.0f ? backIn(t, s) / 2.0f : 1.0f - backIn(2.0f - t, s) / 2.0f;
    }
    case EaseKind::BounceIn:
        return 1.0f - bounceOut(1.0f - t);
    case EaseKind::BounceOut:
        return bounceOut(t);
    case EaseKind::BounceInOut:
        return t < 0.5f ? (1.0f - bounceOut(1.0f - 2.0f * t)) * 0.5f
                        : bounceOut(2.0f * t - 1.0f) * 0.5f + 0.5f;
    case EaseKind::ElasticIn:
    case EaseKind::ElasticOut:
    case EaseKind::ElasticInOut:
        // The decaying sine has not died out at t = 1: with period 0.3 it would give about 1.0005.
        // Returning t keeps both ends exact.
        if (t == 0.0f || t == 1.0f) return t;
        if (kind == EaseKind::ElasticIn) return elasticIn(t, parameter);
        if (kind == EaseKind::ElasticOut) return elasticOut(t, parameter);
        return t < 0.5f ? elasticIn(2.0f * t, parameter) / 2.0f
                        : 0.5f + elasticOut(2.0f * t - 1.0f, parameter) / 2.0f;
    }
    return t;
}

}  // namespace engine
