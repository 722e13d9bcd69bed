/*
 * Sets the director's design resolution to the size in each table row, then checks the two axis
 * ratios, their mean and a scaled point against that row.
 */
#include "game/toolkit/DesignScale.hpp"

#include "CaseNames.hpp"

#include "engine/director/Director.hpp"
#include "engine/scene/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace {

using toolkittest::PrintTo;

struct RatioCase {
    const char* name;
    float width, height;  // the window the director reports
    // The mean is arithmetic: ratios 2 and 1 give 1.5.
    float x, y, mean;
};

class DesignRatios : public enginetest::EngineFixture, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(DesignRatios, FollowTheReportedWindow)
{
    const RatioCase& c = GetParam();
    director()->setDesignResolutionSize(c.width, c.height, engine::ResolutionPolicy::EXACT_FIT);
    EXPECT_FLOAT_EQ(DesignScaleX(), c.x);
    EXPECT_FLOAT_EQ(DesignScaleY(), c.y);
    EXPECT_FLOAT_EQ(DesignScale(), c.mean);
    // Unequal inputs, one negative, show that each axis uses its own ratio and keeps its sign.
    const engine::Vec2 p = designPoint(10.0f, -20.0f);
    EXPECT_FLOAT_EQ(p.x, 10.0f * c.x);
    EXPECT_FLOAT_EQ(p.y, -20.0f * c.y);
}

// Landscape rows divide by 1024 x 768, portrait rows by 768 x 1024, so 1536 x 2048 gives 2 and 2.
// The square row expects 1 on both axes, where either pair would give 1.33 on one.
INSTANTIATE_TEST_SUITE_P(Table, DesignRatios,
                         ::testing::Values(RatioCase{"Design", 1024, 768, 1, 1, 1},
                                           RatioCase{"Double", 2048, 1536, 2, 2, 2},
                                           RatioCase{"WideOnly", 2048, 768, 2, 1, 1.5f},
                                           RatioCase{"PortraitSwapsTheDivisors", 768, 1024, 1, 1, 1},
                                           RatioCase{"PortraitDouble", 1536, 2048, 2, 2, 2},
                                           RatioCase{"Square", 1024, 1024, 1, 1, 1}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
