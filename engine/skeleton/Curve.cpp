#include "engine/skeleton/Curve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// One coordinate of a cubic bezier from 0 to 1 with control values p1, p2.
float bezierAt(float t, float p1, float p2)
{
    const float u = 1.0f - t;
    return 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t;
}

float bezierSlope(float t, float p1, float p2)
{
    const float u = 1.0f - t;
    return 3.0f * u * u * p1 + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (1.0f - p2);
}

}  // namespace

Curve Curve::bezier(float x1, float y1, float x2, float y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return linear();
    return {Kind::Bezier, std::clamp(x1, 0.0f, 1.0f), y1, std::clamp(x2, 0.0f, 1.0f), y2};
}

float Curve::apply(float percent) const
{
    if (kind == Kind::Linear) return percent;
    if (kind == Kind::Stepped) return percent >= 1.0f ? 1.0f : 0.0f;
    if (percent <= 0.0f) return 0.0f;
    if (percent >= 1.0f) return 1.0f;
    // x(t) is monotonic for control x values in 0..1: Newton steps, falling back to
    // bisection wherever a step would leave the bracket.
    float lo = 0.0f, hi = 1.0f, t = percent;
    for (int i = 0; i < 12; ++i) {
        const float x = bezierAt(t, cx1, cx2) - percent;
        if (std::fabs(x) < 1e-6f) break;
        if (x > 0.0f)
            hi = t;
        else
            lo = t;
        const float slope = bezierSlope(t, cx1, cx2);
        float next = slope > 1e-6f ? t - x / slope : -1.0f;
        if (next <= lo || next >= hi) next = 0.5f * (lo + hi);
        t = next;
    }
    return bezierAt(t, cy1, cy2);
}

}  // namespace engine
