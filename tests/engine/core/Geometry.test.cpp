/*
 * Pins down the edge rules of rectangles and the order, inverse and box mapping of affine
 * transforms, using small numbers that can be checked by hand.
 */
#include "engine/core/Geometry.hpp"

#include <gtest/gtest.h>

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

TEST(Rect, ContainsIsInclusiveOfEveryEdge)
{
    // Origin then size, so the rectangle spans x 10 to 40 and y 20 to 60.
    const Rect r{10, 20, 30, 40};
    struct Case {
        Vec2 p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},     {{40, 60}, true},      {{10, 60}, true},      {{25, 40}, true},
        {{9.99f, 30}, false}, {{40.01f, 30}, false}, {{20, 19.99f}, false}, {{20, 60.01f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Rect, IntersectsWhenOverlappingOrTouching)
{
    const Rect a{0, 0, 10, 10};
    EXPECT_TRUE(a.intersectsRect({5, 5, 10, 10}));
    EXPECT_TRUE(a.intersectsRect({10, 0, 5, 5}));
    EXPECT_FALSE(a.intersectsRect({10.5f, 0, 5, 5}));
    // The union spans x 0 to 25 and y -5 to 10, hence a size of 25 by 15.
    EXPECT_EQ(a.unionWithRect({20, -5, 5, 5}), Rect(0, -5, 25, 15));
}

TEST(AffineTransform, ConcatAppliesFirstThenSecond)
{
    const AffineTransform scale{2, 0, 0, 3, 0, 0};
    const AffineTransform move{1, 0, 0, 1, 10, 20};
    // Scaling first takes (1, 1) to (2, 3) and then (12, 23); moving first gives (11, 21) and then
    // (22, 63).
    EXPECT_EQ(scale.concat(move).apply(Vec2{1, 1}), Vec2(12, 23));
    EXPECT_EQ(move.concat(scale).apply(Vec2{1, 1}), Vec2(22, 63));
}

TEST(AffineTransform, InverseRoundTripsAndSingularGoesFarAway)
{
    const AffineTransform t{0.0f, 2.0f, -2.0f, 0.0f, 5.0f, 7.0f};  // rotate 90, scale 2, move
    const Vec2 p{3, 4};
    EXPECT_TRUE(t.invert().apply(t.apply(p)).equals(p));

    // Nothing here depends on x, so the determinant is zero. The inverse must still map points to
    // finite places, outside any normal rectangle.
    const AffineTransform singular{0, 0, 0, 1, 5, 5};
    EXPECT_FALSE(singular.isInvertible());
    const Vec2 far = singular.invert().apply(Vec2{1, 1});
    EXPECT_TRUE(std::isfinite(far.x) && std::isfinite(far.y));
    EXPECT_FALSE(Rect(-10000, -10000, 20000, 20000).containsPoint(far));
}

TEST(AffineTransform, RectMapsToItsAxisAlignedBox)
{
    const AffineTransform rot90{0, 1, -1, 0, 0, 0};
    // The far corner (10, 20) lands on (-20, 10), so the box starts at (-20, 0).
    const Rect box = rot90.apply(Rect{0, 0, 10, 20});
    EXPECT_TRUE(box.origin.equals({-20, 0}));
    EXPECT_TRUE(box.size.equals({20, 10}));
}
