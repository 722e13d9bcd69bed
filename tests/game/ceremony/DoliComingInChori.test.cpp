// The doli arrival, played on the placeholder pack.

#include "game/ceremony/DoliComingInChori.hpp"

#include "CeremonyFixture.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/shell/LevelScreen.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// Shared between a test that expects the sound and one that expects its absence, so both checks
// rest on the same spelling.
constexpr const char* kCompletionSound = "PhaseCompleteParticle.mp3";
constexpr const char* kVoice = "Tap the wedding doli to bring the bride to the mandap!.mp3";

class DoliTest : public ceremonytest::CeremonyFixture<DoliComingInChori> {
  protected:
    // The base SetUp has to run first: it sets RunningLevel before open() creates the scene. Scene
    // time starts at open(), so every test begins with the arrival still ahead.
    void SetUp() override
    {
        CeremonyFixture::SetUp();
        doli_ = open();
    }
    void tapDoli() { tapNode(doli_->doliSkeleton); }
    // Follows track 1 from its current entry through getNext(), giving the names in play order. A
    // track with nothing current yields an empty list.
    std::vector<std::string> trackNames(engine::SkeletonAnimation* skel) const
    {
        std::vector<std::string> names;
        for (const engine::TrackEntry* e = skel->getCurrent(1); e; e = e->getNext())
            names.push_back(e->getAnimationName());
        return names;
    }

    // Set afresh for each test and not deleted here.
    DoliComingInChori* doli_ = nullptr;
};

// The layer covers 960 units from x 790 to -170 between seconds 1 and 7, which is 160 a second, so
// at 4.0 it has gone 480 and stands at 310. The wheels turn from the opening at -200 degrees a
// second, hence -200 already at 1.0. The sample at 9.0 shows that both hold still after the stop.
TEST_F(DoliTest, DoliIsCarriedInWithTurningWheelsAndRestsAtSevenSeconds)
{
    struct Sample {
        double at;
        Vec2 layer;
        float wheels;
    };
    const Sample samples[] = {
        {1.0, {790, 58}, -200},    // waited, wheels already turning
        {4.0, {310, 62}, -800},    // half-way
        {7.0, {-170, 66}, -1400},  // at rest, wheels stopped
        {9.0, {-170, 66}, -1400},
    };
    // Times count from the opening, not from the previous sample, so the samples must stay in
    // ascending order.
    for (const Sample& s : samples) {
        advanceSinceOpen(s.at);
        SCOPED_TRACE(s.at);
        EXPECT_NEAR(doli_->doliLayer->getPosition().x, s.layer.x, 1.0f);
        EXPECT_NEAR(doli_->doliLayer->getPosition().y, s.layer.y, 0.1f);
        EXPECT_NEAR(doli_->frontWheel->getRotation(), s.wheels, 1.0f);
        EXPECT_NEAR(doli_->backWheel->getRotation(), s.wheels, 1.0f);
    }
}

TEST_F(DoliTest, HintHandShowsWhenTheDoliRestsAndPulses)
{
    // The two checks bracket the stop at 7.0 by 0.05 s on either side.
    advanceSinceOpen(6.95);
    EXPECT_FALSE(doli_->doliHintHand->isVisible());
    advanceSinceOpen(7.05);
    EXPECT_TRUE(doli_->doliHintHand->isVisible());
    advanceSinceOpen(7.3);
    EXPECT_LT(doli_->doliHintHand->getScale(), 0.99f);
}

TEST_F(DoliTest, TapWhileTheDoliMovesDoesNothing)
{
    for (double at : {3.0, 6.5}) {
        advanceSinceOpen(at);
        tapDoli();
    }
    EXPECT_FALSE(doli_->brideSkeleton->isVisible());
    EXPECT_TRUE(doli_->doliSkeleton->isVisible());
    // By 7.2 the doli is at rest and can be tapped, so only the position of this tap can make it
    // fail.
    advanceSinceOpen(7.2);
    tapNode(doli_->levelButton->getParent());  // anywhere else: the scene's centre
    EXPECT_FALSE(doli_->brideSkeleton->isVisible());
}

TEST_F(DoliTest, TapOnTheRestingDoliBringsTheBrideAndCompletesThreeSecondsLater)
{
    advanceSinceOpen(8.0);
    const double tapped = director()->getTotalTime();
    // Taken before the tap, because the doli then leaves and its own centre no longer marks this
    // spot.
    const Vec2 restingDoli = worldCentreOf(doli_->doliSkeleton);
    tapDoli();
    EXPECT_TRUE(doli_->brideSkeleton->isVisible());
    EXPECT_FALSE(doli_->doliSkeleton->isVisible());
    EXPECT_FALSE(doli_->doliHintHand->isVisible());
    EXPECT_EQ(doli_->doliHintHand->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(playedSince(tapped).empty());  // no sound at the tap

    advanceSinceOpen(8.0 + 2.5);
    // Leaving takes 800 units in 5 s, so after 2.5 s x is -170 - 400 = -570. The wheels now turn a
    // full 360 degrees a second, reaching -2300. The tolerance of 8 units equals 0.05 s of travel.
    EXPECT_NEAR(doli_->doliLayer->getPosition().x, -170 - 800 * 2.5 / 5, 8.0f);
    EXPECT_NEAR(doli_->frontWheel->getRotation(), -1400 - 360 * 2.5, 8.0f);
    advanceSinceOpen(8.0 + 3.1);
    EXPECT_NEAR(playTime(kCompletionSound), tapped + 3.0, 0.05);
    advanceSinceOpen(8.0 + 3.4);
    EXPECT_LT(doli_->levelButton->getScale(), 0.99f);  // pulsing

    // The doli has gone: a second tap where it rested does nothing.
    advanceSinceOpen(14.0);
    // The drive out ended at 13.0 with x at -970; a tap that still counted would move the layer or
    // bring back the hand.
    tapWorld(restingDoli);
    EXPECT_NEAR(doli_->doliLayer->getPosition().x, -970, 1.0f);
    EXPECT_FALSE(doli_->doliHintHand->isVisible());
}

TEST_F(DoliTest, LevelBeforeTheCompletionLeavesWithoutIt)
{
    advanceSinceOpen(8.0);
    tapDoli();
    advanceSinceOpen(9.0);
    const double pressed = director()->getTotalTime();
    tapNode(doli_->levelButton);
    EXPECT_TRUE(played("Other button.mp3", pressed));
    // The completion would have sounded at 11.0, three seconds after the tap, so 13.0 is late
    // enough to prove it was dropped. From the press on, doli_ is left alone, since the scene is
    // being replaced.
    advanceSinceOpen(13.0);
    EXPECT_FALSE(played(kCompletionSound));
    const auto calls = javaCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "showInterstitialAd"), calls.end());
    // Stops the test here if nothing was replaced, as back() on an empty container is undefined.
    ASSERT_FALSE(replacedWith().empty());
    EXPECT_EQ(replacedWith().back(), "LevelScreen");
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
}

TEST_F(DoliTest, LevelBeforeTheVoiceCancelsIt)
{
    advanceSinceOpen(1.5);
    tapNode(doli_->levelButton);
    // Runs past 2.0, when the voice would otherwise have started.
    advanceSinceOpen(3.0);
    EXPECT_FALSE(played(kVoice));
}

TEST_F(DoliTest, VoicePlaysAtTwoSeconds)
{
    advanceSinceOpen(2.1);
    EXPECT_NEAR(playTime(kVoice), openedAt() + 2.0, 0.05);
}

TEST_F(DoliTest, PanditPicksAmongTheNamesAfterIdleThenIdles)
{
    // Each want of the pandit draws once: index 1 + r mod 3.
    const std::vector<std::pair<std::uint32_t, std::string>> draws = {
        {0, "Idle_EB"}, {1, "Random"}, {2, "Random_2"}, {3, "Idle_EB"}, {5, "Random_2"}};
    for (const auto& [r, pick] : draws) {
        engine::ScopedRandomSequence sequence({r});
        // Names are appended to the track, so leftovers from the previous draw would show up in
        // the list. With r = 5, 5 mod 3 is 2, giving index 3, "Random_2".
        doli_->panditSkeleton->clearTracks();
        doli_->RandomAnimation(0.0f);
        EXPECT_EQ(trackNames(doli_->panditSkeleton), (std::vector<std::string>{pick, "Idle", "Idle_EB"}))
            << r;
    }
    // The other characters queue their pair, hidden ones included.
    for (engine::SkeletonAnimation* skel :
         {doli_->groomSkeleton, doli_->brideSkeleton, doli_->doliSkeleton}) {
        // Also drops what the pandit's draws above queued on this character. No random sequence is
        // set here, since the pair does not depend on a draw.
        skel->clearTracks();
        doli_->RandomAnimation(0.0f);
        EXPECT_EQ(trackNames(skel), (std::vector<std::string>{"Idle", "Idle_EB"}));
    }
}

}  // namespace
