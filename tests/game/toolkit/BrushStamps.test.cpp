// The brush stamps along a segment: where they stand for each spacing and offset, and that a
// segment too short (or not a number) has none.

#include "game/toolkit/BrushStamps.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using engine::Vec2;

struct StampCase {
    const char* name;
    Vec2 from, to;
    StampRule rule;
    std::vector<Vec2> stamps;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

const StampCase kCases[] = {
    {"exactly one unit", {0, 0}, {1, 0}, {}, {}},
    {"shorter still", {3, 3}, {3.5f, 3}, {}, {}},
    {"not a number", {0, 0}, {kNaN, 0}, {}, {}},
    {"just over one unit", {0, 0}, {0, 1.5f}, {}, {{0, 0}}},
    {"one a unit, none at the end",
     {10, 0},
     {14, 3},
     {},
     {{10, 0}, {10.8f, 0.6f}, {11.6f, 1.2f}, {12.4f, 1.8f}, {13.2f, 2.4f}}},
    {"backwards", {4, 0}, {0, 0}, {}, {{4, 0}, {3, 0}, {2, 0}, {1, 0}}},
    {"every fourth unit", {0, 0}, {10, 0}, {.spacing = 4}, {{0, 0}, {4, 0}, {8, 0}}},
    {"spacing below one counts as one", {0, 0}, {2.5f, 0}, {.spacing = 0}, {{0, 0}, {1, 0}}},
    {"moved by the offset", {0, 0}, {0, 3}, {.spacing = 2, .offset = {-5, 7}}, {{-5, 7}, {-5, 9}}},
};

TEST(BrushStamps, StandAlongTheSegmentByTheirRule)
{
    for (const StampCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const BrushStamps stamps(c.from, c.to, c.rule);
        std::vector<Vec2> at;
        stamps.forEach([&at](const Vec2& p) { at.push_back(p); });
        EXPECT_EQ(stamps.tooShort(), c.stamps.empty());
        ASSERT_EQ(at.size(), c.stamps.size());
        for (std::size_t i = 0; i < at.size(); ++i) {
            EXPECT_NEAR(at[i].x, c.stamps[i].x, 1e-5f) << i;
            EXPECT_NEAR(at[i].y, c.stamps[i].y, 1e-5f) << i;
        }
    }
}

// A stray far-off point: the count is capped instead of overflowing.
TEST(BrushStamps, AFarOffPointGivesABoundedCount)
{
    const BrushStamps stamps({0, 0}, {1.0e30f, 0}, {.spacing = 100000});
    int count = 0;
    stamps.forEach([&count](const Vec2&) { ++count; });
    EXPECT_EQ(count, 10);
}

}  // namespace
