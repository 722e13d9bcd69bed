// The swimming scene: clouds and waves from a fixed random sequence, the dive chain sampled at
// its table's times, taps after the start, and Next on to the slush maker.

#include "game/honeymoon/Swimming.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/honeymoon/HoneymoonFixture.hpp"
#include "game/toolkit/DesignScale.hpp"

#include <cstdint>
#include <vector>

namespace {

using honeymoontest::Vec2;

class SwimmingTest : public honeymoontest::HoneymoonFixture {
  protected:
    Swimming* build()
    {
        RunningLevel = 16;
        return swim_ = show<Swimming>();
    }
    Swimming* swim_ = nullptr;
};

// Cloud i takes 50 + (y + 300) x 10 i / 1500 s to reach x -300 from wherever it starts, then
// restarts at 1200 with the same y; at heights 600 and 768, the two ends of the draw, the legs
// are 50 + 6 i and 50 + 7.12 i s.
TEST_F(SwimmingTest, CloudsStartAtTheirDrawAndCrossInTheirLegTime)
{
    struct Row {
        std::uint32_t y;  // the draw: y = draw % 169 + 600
        std::array<double, 5> legs;
    };
    for (const Row& row : {Row{0, {50, 56, 62, 68, 74}}, Row{168, {50, 57.12, 64.24, 71.36, 78.48}}}) {
        SCOPED_TRACE(row.y);
        // x draws 0, 1500, 1800 (299), 750, 1 give x -300, 1200, -1, 450, -299.
        const std::vector<std::uint32_t> xs = {0, 1500, 1800, 750, 1};
        const std::vector<float> startX = {-300, 1200, -1, 450, -299};
        std::vector<std::uint32_t> draws;
        for (std::uint32_t x : xs) {
            draws.push_back(x);
            draws.push_back(row.y);
        }
        engine::ScopedRandomSequence sequence(draws);
        const double built = now() + 1.0 / 60.0;
        build();
        const float y = static_cast<float>(row.y) + 600.0f;
        for (std::size_t i = 0; i < 5; ++i) {
            // The first frame has stepped the moves a little; read back the start from the draw.
            EXPECT_NEAR(swim_->clouds[i]->getPositionX(), startX[i], 2.0f) << i;
            EXPECT_EQ(swim_->clouds[i]->getPositionY(), y) << i;
        }
        // Every midpoint comes before every restart.
        for (std::size_t i = 0; i < 5; ++i) {
            advanceTo(built + row.legs[i] / 2.0);
            EXPECT_NEAR(swim_->clouds[i]->getPositionX(), (startX[i] - 300.0f) / 2.0f, 2.0f) << i;
        }
        for (std::size_t i = 0; i < 5; ++i) {
            advanceTo(built + row.legs[i] + 1.0 / 60.0);
            EXPECT_NEAR(swim_->clouds[i]->getPositionX(), 1200.0f, 3.0f) << i;
            EXPECT_EQ(swim_->clouds[i]->getPositionY(), y) << i;
        }
        stopScene();
        director()->runWithScene(engine::Scene::create());
    }
}

// Each wave waits its own 2 x draw / 2^32 s, then bobs 30 points up and back over 5 s, for ever.
TEST_F(SwimmingTest, EachWaveBobsWithItsOwnPeriod)
{
    std::vector<std::uint32_t> draws(10, 0);                        // the clouds
    const std::uint32_t half = 2147483648u, quarter = 1073741824u;  // 1 s and 0.5 s
    for (int j = 0; j < 10; ++j)
        draws.push_back(j % 2 == 0 ? half : quarter);
    engine::ScopedRandomSequence sequence(draws);
    const double built = now() + 1.0 / 60.0;
    build();
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(swim_->waves[static_cast<std::size_t>(j)]->getPosition(),
                  Vec2(512, 360 - 40.0f * static_cast<float>(j)))
            << j;
    // Wave 0 waits 1 s, wave 1 0.5 s, before each jump: tops at delay + 2.5 and at 2 delay + 7.5,
    // at rest between two jumps.
    struct Sample {
        double at;
        std::size_t wave;
        float rise;
    };
    const Sample samples[] = {{0.25, 0, 0.0f}, {3.0, 1, 30.0f}, {3.5, 0, 30.0f}, {5.75, 1, 0.0f},
                              {6.5, 0, 0.0f},  {8.5, 1, 30.0f}, {9.5, 0, 30.0f}};
    for (const Sample& s : samples) {
        advanceTo(built + s.at);
        const float rest = 360.0f - 40.0f * static_cast<float>(s.wave);
        EXPECT_NEAR(swim_->waves[s.wave]->getPositionY(), rest + s.rise, 0.5f) << s.at;
    }
}

// A tap on either swimmer starts the same chain, the groom first; sampled at the table's times.
TEST_F(SwimmingTest, DiveChainRunsItsTableFromATapOnEitherSwimmer)
{
    for (const bool onBride : {false, true}) {
        SCOPED_TRACE(onBride ? "bride" : "groom");
        build();
        advanceTo(now() + 1.2);
        engine::SkeletonAnimation* groom = swim_->groomSkeleton;
        engine::SkeletonAnimation* bride = swim_->brideSkeleton;
        tap(centreOf(onBride ? bride : groom), swim_);
        const double t0 = now() - 1.0 / 60.0;  // the down's frame
        const float groomY = groom->getPositionY();
        EXPECT_EQ(groom->getTag(), Swimming::kGroomDiving);
        EXPECT_EQ(playCount("i am enjoying.mp3"), onBride ? 2 : 1);

        advanceTo(t0 + 2.05);
        EXPECT_EQ(groom->getTag(), Swimming::kGroomReset);
        EXPECT_EQ(groom->getLocalZOrder(), 4);
        EXPECT_FLOAT_EQ(groom->getScale(), 0.9f);
        EXPECT_FLOAT_EQ(groom->getPositionX(), 300.0f);
        EXPECT_NEAR(groom->getPositionY(), groomY - 500.0f, 15.0f);
        EXPECT_FLOAT_EQ(groom->getRotation(), 60.0f);
        EXPECT_EQ(groom->getCurrent(0)->getAnimationName(), "Idle_EB");
        EXPECT_EQ(bride->getTag(), Swimming::kBrideDiving);
        const float brideY = bride->getPositionY();

        advanceTo(t0 + 6.05);
        EXPECT_NEAR(groom->getPositionY(), groomY - 30.0f, 15.0f);  // back up by 470
        EXPECT_FLOAT_EQ(bride->getPositionX(), 650.0f);
        EXPECT_FLOAT_EQ(bride->getScale(), 0.9f);

        advanceTo(t0 + 11.05);
        EXPECT_EQ(groom->getLocalZOrder(), 5);
        EXPECT_NEAR(groom->getPositionX(), 250.0f, 0.5f);
        EXPECT_NEAR(groom->getPositionY(), -600.0f, 15.0f);
        EXPECT_FLOAT_EQ(groom->getRotation(), 0.0f);
        EXPECT_EQ(groom->getCurrent(0)->getAnimationName(), "Swim");
        EXPECT_NEAR(bride->getPositionY(), brideY + 50.0f, 0.5f);  // down by 500, up by 550 at 8 s

        advanceTo(t0 + 14.9);
        EXPECT_EQ(swim_->swimEndPanel->getPosition(), OffscreenPosition);
        advanceTo(t0 + 15.05);
        EXPECT_EQ(swim_->swimEndPanel->getPosition(), Vec2(0, 0));
        EXPECT_NEAR(groom->getPositionY(), -350.0f, 0.5f);
        EXPECT_EQ(playCount("PhaseCompleteParticle.mp3"), onBride ? 1 : 0);
        advanceTo(t0 + 16.05);
        EXPECT_EQ(playCount("PhaseCompleteParticle.mp3"), onBride ? 2 : 1);
        advanceTo(t0 + 16.55);
        EXPECT_NEAR(swim_->levelButton->getScale(), 1.1f, 0.01f);
    }
}

// Once the chain has started, and after the panel has come, the swimmers ignore taps; Level and
// Next still work.
TEST_F(SwimmingTest, TapsAfterTheStartDoNothing)
{
    build();
    tap(centreOf(swim_->groomSkeleton), swim_);
    advanceTo(now() + 1.0);
    tap(centreOf(swim_->brideSkeleton), swim_);
    advanceTo(now() + 15.5);
    ASSERT_EQ(swim_->swimEndPanel->getPositionX(), 0.0f);
    swim_->groomSkeleton->setTag(Swimming::kGroomReady);  // even a ready groom is not tapped now
    tap(centreOf(swim_->groomSkeleton), swim_);
    EXPECT_EQ(playCount("i am enjoying.mp3"), 1);
    tapNode(swim_->levelButton);
    EXPECT_EQ(playCount("Other button.mp3"), 1);
}

// Next from level 16 opens the slush maker through the navigation function 0.6 s after the tap.
TEST_F(SwimmingTest, NextLeadsToTheSlushMaker)
{
    build();
    tap(centreOf(swim_->groomSkeleton), swim_);
    advanceTo(now() + 3.0);
    tapNode(swim_->nextButton);
    const double tappedAt = now() - 1.0 / 60.0;
    EXPECT_EQ(RunningLevel, 17);
    EXPECT_EQ(playedSince(tappedAt - 1e-6), std::vector<std::string>{"Other button.mp3"});
    advanceTo(tappedAt + 0.65);
    ASSERT_EQ(trace_->replaces().size(), 1u);
    EXPECT_NEAR(trace_->replaces()[0].time, tappedAt + 0.6, kSlack);
    expectReplacement(trace_->replaces()[0], "SlushMaker", "roundFade", "1");
}

}  // namespace
