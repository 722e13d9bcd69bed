/*
 * Covers the two ways to make random numbers predictable, a scripted sequence and a fixed seed,
 * and the bounds of randomInt.
 */
#include "engine/core/Random.hpp"

#include <gtest/gtest.h>

TEST(Random, SequenceIsReturnedInTurnAndCycles)
{
    engine::ScopedRandomSequence seq({7, 1, 4});
    EXPECT_EQ(engine::Random::arc4random(), 7u);
    EXPECT_EQ(engine::Random::arc4random(), 1u);
    EXPECT_EQ(engine::Random::arc4random(), 4u);
    EXPECT_EQ(engine::Random::arc4random(), 7u);
    // The bounded draw takes the next scripted value, 1, which is already below 3.
    EXPECT_EQ(engine::Random::arc4randomUniform(3), 1u);
}

TEST(Random, SeedMakesEverySourceRepeatable)
{
    // Each call seeds again, and a braced list is evaluated left to right, so both runs draw in
    // the same order.
    auto draw = [] {
        engine::Random::seed(42);
        return std::vector<long long>{engine::Random::arc4random(), engine::Random::rand(),
                                      engine::Random::randomInt(1, 6), engine::Random::randomInt(-3, 3)};
    };
    EXPECT_EQ(draw(), draw());
}

TEST(Random, RandomIntStaysInTheClosedRange)
{
    engine::Random::seed(1);
    bool sawMin = false, sawMax = false;
    // The range has four values, so 2000 draws should meet both ends.
    for (int i = 0; i < 2000; ++i) {
        const int v = engine::Random::randomInt(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        sawMin |= v == 0;
        sawMax |= v == 3;
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(engine::Random::randomInt(5, 5), 5);
}
