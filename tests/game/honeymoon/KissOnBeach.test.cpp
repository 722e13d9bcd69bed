// The kiss on the beach, played on the placeholder pack.

#include "game/honeymoon/KissOnBeach.hpp"

#include "engine/core/Random.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/honeymoon/HoneymoonFixture.hpp"
#include "game/toolkit/DesignScale.hpp"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using engine::Vec2;

// Each test gets a new scene opened in SetUp, and the times passed to advanceSinceOpen count from
// that opening, not from the previous step.
class KissTest : public honeymoontest::HoneymoonFixture {
  protected:
    void SetUp() override
    {
        // The base fixture goes first because it prepares what open() uses; RunningLevel is set
        // before the scene is built, so a constructor that reads it sees 19.
        HoneymoonFixture::SetUp();
        RunningLevel = 19;
        kiss_ = open<KissOnBeach>();
    }
    KissOnBeach* kiss_ = nullptr;
};

TEST(KissShuffle, OrderForSeed5489IsFixed)
{
    // Worked out from the generator's reference outputs (the first is 3499211612), each step
    // reducing a draw by draw % (5 - p).
    std::mt19937 engine(5489);
    // One engine serves all three rows, so the second and third depend on the draws used up by the
    // ones before. The first row starts with 2 because 3499211612 % 5 is 2.
    const int expected[3][5] = {{2, 3, 4, 0, 1}, {4, 0, 1, 2, 3}, {3, 4, 0, 1, 2}};
    for (const auto& order : expected) {
        // The spots are numbered afresh through x for each pass, so a row shows one shuffle, not
        // shuffles piled up.
        KissOnBeach::Spots spots;
        for (int i = 0; i < 5; ++i)
            spots[static_cast<std::size_t>(i)] = {static_cast<float>(i), 0};
        KissOnBeach::ShuffleSpots(spots, engine);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(spots[static_cast<std::size_t>(i)].x, static_cast<float>(order[i])) << i;
    }
}

// The scene's start tells the Java part its screen name and nothing more.
TEST_F(KissTest, InitSendsOnlyTheScreenName)
{
    const auto calls = trace_->events("java");
    // An assertion that stops the test, since front() on an empty list is undefined.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().fieldText("method"), "sendScreen");
}

TEST_F(KissTest, DialogueTimeline)
{
    struct Line {
        double at;
        const char* voice;
        const char* closeAnimation;  // on the close couple just after the line
    };
    // Rows must stay in ascending time, because the clock only moves forward. The last row has no
    // voice and checks only that the couple is back to Idle.
    const Line lines[] = {
        {0.5, "look at the sunset...it's awesome.mp3", "Idle"},
        {4.0, "yes, i love watching sunset.mp3", "Idle"},
        {6.5, "me too.mp3", "Idle"},
        {8.0, "really.mp3", "Idle"},
        {12.0,
         "I want to tell you  something. You are the one I wanted to find, to tell that I need you all my "
         "life.mp3",
         "Boy_Lipsing"},
        {19.0, "me too.mp3", "Girl_Lipsing"},
        {20.5, "i love you.mp3", "Girl_Lipsing"},
        {21.75, "really.mp3", "Boy_Lipsing"},
        {23.25, "i love you too.mp3", "Boy_Lipsing"},
        {24.75, nullptr, "Idle"},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.at);
        advanceSinceOpen(line.at + 0.05);
        if (line.voice) {
            // The search starts 0.1 s before the line is due because "me too.mp3" and "really.mp3"
            // each play twice: for the row at 19.0 it begins at 18.9 and so passes over the play
            // at 6.5.
            EXPECT_NEAR(playTime(line.voice, openedAt() + line.at - 0.1), openedAt() + line.at, 0.05);
        }
        EXPECT_EQ(kiss_->KissingPos2->getCurrent(0)->getAnimationName(), line.closeAnimation);
    }
    EXPECT_EQ(kiss_->getNumberOfRunningActions(), 0u);
}

// The swap of the two couples is bracketed: at 10.4 s the first is still in place behind a nearly
// opaque cover, at 10.55 s the second has replaced it, and by 11.1 s the cover is fully
// transparent.
TEST_F(KissTest, ViewChangesUnderTheCoverAtTenAndAHalfSeconds)
{
    advanceSinceOpen(10.4);
    EXPECT_EQ(kiss_->KissingPos1->getPosition(), Vec2(512, -20));
    EXPECT_GT(kiss_->cover->getOpacity(), 200);
    advanceSinceOpen(10.55);
    EXPECT_EQ(kiss_->KissingPos1->getPosition(), OffscreenPosition);
    EXPECT_EQ(kiss_->KissingPos2->getPosition(), Vec2(512, -777));
    advanceSinceOpen(11.1);
    EXPECT_EQ(kiss_->cover->getOpacity(), 0);
}

TEST_F(KissTest, HeartTakenOnlyOnceGrownAndTheEndThreeSecondsLater)
{
    advanceSinceOpen(20.0);
    tapNode(kiss_->heart->getParent());  // during the dialogue: nothing
    advanceSinceOpen(25.2);
    tap(kiss_->heart->getPosition());  // growing, below scale 1
    EXPECT_FALSE(kiss_->KissDone);
    advanceSinceOpen(26.2);
    for (engine::ParticleSystem* emitter : kiss_->FireworkEmitters)
        EXPECT_FALSE(emitter->isVisible());
    EXPECT_FALSE(played("Firework single.mp3"));
    // Taken just before the tap, as the closing line and sound are timed from the tap and not from
    // the scene's opening.
    const double tapped = director()->getTotalTime();
    tap(kiss_->heart->getPosition());
    ASSERT_TRUE(kiss_->KissDone);
    EXPECT_EQ(kiss_->heart->getScale(), 0.0f);
    for (engine::ParticleSystem* emitter : kiss_->FireworkEmitters)
        EXPECT_TRUE(emitter->isVisible());
    advance(1.05);
    EXPECT_NEAR(playTime("this was unforgettable moment of life.mp3"), tapped + 1.0, 0.05);
    // Together with the 1.05 s above this reaches 3.05 s after the tap, just past the sound due at
    // 3.0.
    advance(2.0);
    EXPECT_NEAR(playTime("PhaseCompleteParticle.mp3"), tapped + 3.0, 0.05);
    EXPECT_GT(kiss_->levelButton->getNumberOfRunningActions(), 0u);
    advance(4.1);
    EXPECT_TRUE(played("Firework single.mp3", tapped));
    // A second tap on the heart does nothing.
    tap({512, 300});
    EXPECT_EQ(kiss_->heart->getScale(), 0.0f);
}

TEST_F(KissTest, FireworksRestTwoOrFourSecondsAndMoveEveryTwo)
{
    // The scripted draws must be in place before the clock advances, and they last only as long as
    // this object.
    engine::ScopedRandomSequence draws({1, 250, 118, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    advanceSinceOpen(2.05);
    EXPECT_GT(kiss_->FireworkEmitters[0]->getNumberOfRunningActions(), 0u);
    for (const Vec2& spot : kiss_->FireworkSpots) {
        EXPECT_GE(spot.x, -100.0f);
        EXPECT_LE(spot.y, 650.0f + 118.0f);
    }
    // Emitters and spots are paired by index, so both must keep the same order.
    for (std::size_t j = 0; j < KissOnBeach::kEmitterCount; ++j)
        EXPECT_EQ(kiss_->FireworkEmitters[j]->getPosition(), kiss_->FireworkSpots[j]);
}

TEST_F(KissTest, LevelLeavesAndTheLoopStopsWithTheScene)
{
    // The id is copied while the scene is alive, because kiss_ must not be read once the scene has
    // been replaced.
    const unsigned loop = kiss_->proposeLoopId;
    ASSERT_NE(loop, 0u);
    advanceSinceOpen(5.0);
    tapNode(kiss_->levelButton);
    EXPECT_TRUE(played("Tap Button.mp3"));
    advance(0.7);
    ASSERT_FALSE(replacedWith().empty());
    EXPECT_EQ(replacedWith().back(), "LevelScreen");
    advance(0.2);
    bool stopped = false;
    // Other effects may be stopped as well, so the records are searched for this id and one match
    // is enough.
    for (const auto& r : audio_->records("stopEffect"))
        stopped = stopped || r.id == loop;
    EXPECT_TRUE(stopped);
}

}  // namespace
