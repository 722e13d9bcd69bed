// The mangalsutra: the completion and the move on to the sindoor, and Level racing that move.

#include "game/ceremony/MangalSutraView.hpp"

#include "CeremonyFixture.hpp"

#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/ceremony/SethoPurvo.hpp"
#include "game/shell/LevelScreen.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Follows the mangalsutra scene from the tap on the couple to its completion and the change to the
// next scene. SetUp has already opened the scene and tapped, so a test starts with the ceremony
// animation running and counts its times from tapped_. The animation's length d_ sets the
// schedule: completion at d_, the move on at d_ + 2. The tests let that run through, or press
// Level shortly before one of the two moments.
class MangalSutraTest : public ceremonytest::CeremonyFixture<MangalSutraView> {
  protected:
    void SetUp() override
    {
        CeremonyFixture::SetUp();
        view_ = open();
        advanceSinceOpen(1.5);
        tapped_ = director()->getTotalTime();
        tapNode(view_->skeleton);
        d_ = static_cast<double>(GetAnimationDuration(view_->skeleton, "Random"));
    }
    std::vector<std::string> trackNames() const
    {
        std::vector<std::string> names;
        for (const engine::TrackEntry* e = view_->skeleton->getCurrent(1); e; e = e->getNext())
            names.push_back(e->getAnimationName());
        return names;
    }
    // Steps until `seconds` after the tap.
    void afterTap(double seconds) { advance(tapped_ + seconds - director()->getTotalTime()); }

    MangalSutraView* view_ = nullptr;
    double tapped_ = 0.0;
    double d_ = 0.0;
};

TEST_F(MangalSutraTest, CompletesAtTheEndOfRandomAndMovesOnTwoSecondsLater)
{
    // A missing animation would give a length of 0; this makes sure that the sample at d_ - 0.1
    // lies after the tap.
    ASSERT_GT(d_, 0.5);
    afterTap(d_ - 0.1);
    EXPECT_FALSE(played("PhaseCompleteParticle.mp3"));
    EXPECT_EQ(trackNames().front(), "Random");
    afterTap(d_ + 0.1);
    EXPECT_NEAR(playTime("PhaseCompleteParticle.mp3"), tapped_ + d_, 0.05);
    // The tracks were cleared and the new pair queued.
    EXPECT_EQ(trackNames(), (std::vector<std::string>{"Idle_Mangal sutra", "Idle_Mangal sutra_EB"}));
    EXPECT_EQ(view_->levelButton->getNumberOfRunningActions(), 0u);  // no pulse here

    // Counted after the completion, so that only later replacements make a difference below.
    const std::size_t replaces = trace_->events("replace").size();
    // The samples at 1.9 s and 2.1 s enclose the move on, due 2 s after the completion.
    afterTap(d_ + 1.9);
    EXPECT_EQ(trace_->events("replace").size(), replaces);
    afterTap(d_ + 2.1);
    ASSERT_EQ(trace_->events("replace").size(), replaces + 1);
    const auto replace = trace_->events("replace").back();
    EXPECT_EQ(replace.fieldText("class"), "SethoPurvo");
    EXPECT_EQ(replace.fieldText("transition"), "fade");
    EXPECT_EQ(replace.fieldText("duration"), "1");
    advance(1.1);
    EXPECT_NE(runningLayer<SethoPurvo>(), nullptr);
    EXPECT_EQ(RunningLevel, 12);
}

// A Level press just before the move on: only the level map replaces the scene.
TEST_F(MangalSutraTest, LevelShortlyBeforeTheMoveOnIsTheOnlyReplacement)
{
    afterTap(d_ + 1.8);
    tapNode(view_->levelButton);
    advance(3.0);
    ASSERT_FALSE(replacedWith().empty());
    EXPECT_EQ(replacedWith().back(), "LevelScreen");
    const auto classes = replacedWith();
    // The whole list is searched, since a SethoPurvo replaced in turn by the level map would not
    // show at its end.
    EXPECT_EQ(std::count(classes.begin(), classes.end(), "SethoPurvo"), 0);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
}

TEST_F(MangalSutraTest, LevelBeforeTheCompletionDropsIt)
{
    afterTap(1.0);
    tapNode(view_->levelButton);
    // This is a second past the time the move on would have come, so a completion that was merely
    // late would be heard too.
    afterTap(d_ + 3.0);
    EXPECT_FALSE(played("PhaseCompleteParticle.mp3"));
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
}

}  // namespace
