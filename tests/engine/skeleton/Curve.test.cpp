/*
 * Checks the easing curves between two keys: known values, exact ends, clamped controls and a
 * steady rise.
 */
#include "engine/skeleton/Curve.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Curve;

struct CurveCase {
    const char* name;
    Curve curve;
    float percent;
    float expected;
};

TEST(Curve, EasesBetweenKeys)
{
    // For a bezier, percent is the x coordinate, so the curve parameter must be found first. In
    // the ease-in case x = 1.5t - 0.5t^3 = 0.5 gives t of about 0.3473, and y = 3t^2 - 2t^3 is
    // then 0.2781. Using 0.5 as t would give 0.5.
    const CurveCase cases[] = {
        {"linear midway", Curve::linear(), 0.25f, 0.25f},
        {"stepped holds the first key", Curve::stepped(), 0.99f, 0.0f},
        {"stepped reaches the next key at the end", Curve::stepped(), 1.0f, 1.0f},
        {"straight bezier is linear", Curve::bezier(0.25f, 0.25f, 0.75f, 0.75f), 0.4f, 0.4f},
        {"ease-in starts slow", Curve::bezier(0.5f, 0.0f, 1.0f, 1.0f), 0.5f, 0.278066f},
        {"bezier ends exactly", Curve::bezier(0.1f, 0.9f, 0.2f, 0.1f), 1.0f, 1.0f},
        {"bezier starts exactly", Curve::bezier(0.1f, 0.9f, 0.2f, 0.1f), 0.0f, 0.0f},
        {"control x beyond 1 is clamped", Curve::bezier(3.0f, 0.0f, 3.0f, 1.0f), 0.5f,
         Curve::bezier(1.0f, 0.0f, 1.0f, 1.0f).apply(0.5f)},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.apply(c.percent), c.expected, 1e-4f);
    }
}

TEST(Curve, BezierIsMonotonicForMonotonicControls)
{
    const Curve curve = Curve::bezier(0.42f, 0.0f, 0.58f, 1.0f);
    float last = 0.0f;
    for (int i = 1; i <= 100; ++i) {
        const float y = curve.apply(static_cast<float>(i) / 100.0f);
        EXPECT_GE(y, last - 1e-5f);
        last = y;
    }
    // The control points mirror each other about the centre, so the curve passes through (0.5,
    // 0.5).
    EXPECT_NEAR(curve.apply(0.5f), 0.5f, 1e-3f);
}

}  // namespace
