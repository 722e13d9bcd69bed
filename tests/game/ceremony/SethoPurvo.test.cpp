// The sindoor: it starts silent, completes with the Level button pulsing and stays.

#include "game/ceremony/SethoPurvo.hpp"

#include "CeremonyFixture.hpp"

#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/toolkit/SkeletonHelpers.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SethoPurvoTest : public ceremonytest::CeremonyFixture<SethoPurvo> {};

TEST_F(SethoPurvoTest, StartsSilent)
{
    // The effect starts before the scene opens, and the empty record checked next ties the single
    // stop counted afterwards to open().
    engine::SimpleAudioEngine::getInstance()->playEffect("Other button.mp3", true);
    ASSERT_TRUE(audio_->records("stopAllEffects").empty());
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(audio_->records("stopAllEffects").size(), 1u);
}

TEST_F(SethoPurvoTest, CompletesWithItsOwnIdlesAndAPulsingLevelButtonAndStays)
{
    SethoPurvo* view = open();
    advanceSinceOpen(1.5);
    const double tapped = director()->getTotalTime();
    tapNode(view->skeleton);
    // The burst is due one full length of "Random" after the tap, so the length is read from the
    // skeleton, not fixed here.
    const double d = static_cast<double>(GetAnimationDuration(view->skeleton, "Random"));
    advance(d + 0.1);
    EXPECT_NEAR(playTime("PhaseCompleteParticle.mp3"), tapped + d, 0.05);
    std::vector<std::string> names;
    // Walks track 1 from the entry now playing through those queued behind it, so the order of the
    // names counts too.
    for (const engine::TrackEntry* e = view->skeleton->getCurrent(1); e; e = e->getNext())
        names.push_back(e->getAnimationName());
    EXPECT_EQ(names, (std::vector<std::string>{"Setho_Idle", "Setho_Idle_EB"}));
    advance(0.3);
    EXPECT_LT(view->levelButton->getScale(), 0.99f);
    // Earlier scene replacements are counted first, so only one made during the ten idle seconds
    // can fail the comparison.
    const std::size_t replaces = trace_->events("replace").size();
    advance(10.0);
    EXPECT_EQ(trace_->events("replace").size(), replaces);
    EXPECT_EQ(runningLayer<SethoPurvo>(), view);
}

}  // namespace
