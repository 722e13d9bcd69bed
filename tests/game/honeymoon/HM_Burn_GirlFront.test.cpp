// The bride's front: the shower's entrance with its line, the idles (eyes closed while a tool is
// held), and the choice that shows 1 s after the rubbing with its two destinations.

#include "game/honeymoon/HM_Burn_GirlFront.hpp"

#include "engine/core/Random.hpp"
#include "engine/input/EventListener.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/honeymoon/HoneymoonFixture.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace {

using honeymoontest::Vec2;

class HM_Burn_GirlFrontTest : public honeymoontest::HoneymoonFixture {
  protected:
    HM_Burn_GirlFront* build()
    {
        RunningLevel = 15;
        SelectedSunScreen = 2;
        built_ = now() + 1.0 / 60.0;
        return front_ = show<HM_Burn_GirlFront>();
    }
    // The names on track 0: the current entry, then the queue behind it.
    std::vector<std::string> track0() const
    {
        std::vector<std::string> names;
        for (const engine::TrackEntry* e = front_->bodySkeleton->getCurrent(0); e; e = e->getNext())
            names.push_back(e->getAnimationName());
        return names;
    }
    // Plays the care through to the end of the rubbing.
    void care()
    {
        advanceTo(built_ + 2.2);
        const Vec2 body = centreOf(front_->bodySkeleton);
        for (engine::Sprite* tool : {front_->showerSprite, front_->creamSprite, front_->rubHand}) {
            down(centreOf(tool), front_);
            moves(body, 1200, front_);
            up(body, front_);
            advance(1.1);
        }
    }

    HM_Burn_GirlFront* front_ = nullptr;
    double built_ = 0.0;
};

// The shower comes in from the right after 1 s, with the line, and the water starts with its
// particles as it arrives at 2 s; the bottle shows the chosen sunscreen.
TEST_F(HM_Burn_GirlFrontTest, TheShowerComesInWithTheLineAndTheWater)
{
    build();
    ASSERT_FALSE(trace_->java("sendScreen").empty());
    EXPECT_EQ(trace_->java("sendScreen")[0].event.fieldText("args"), "[\"Talvorin : HM_Burn_GirlFront\"]");
    EXPECT_EQ(front_->showerSprite->getPosition(), Vec2(2400, 550));
    EXPECT_FLOAT_EQ(front_->bodySkeleton->getScale(), 1.7f);
    EXPECT_EQ(front_->slotAlpha("mask"), 0.0f);
    EXPECT_TRUE(shows(front_->creamSprite, "SunScreen21.png"));
    EXPECT_FALSE(front_->showerParticles->isActive());
    advanceTo(built_ + 2.05);
    expectOnceAt(trace_->played("face can't be left out, apply it on the face.mp3"), built_ + 1.0, "line");
    EXPECT_EQ(front_->voiceId, idOf("face can't be left out, apply it on the face.mp3"));
    expectOnceAt(trace_->played("Shower.mp3"), built_ + 2.0, "water");
    EXPECT_TRUE(loopSounding("Shower.mp3"));
    EXPECT_EQ(front_->toolSoundId, idOf("Shower.mp3"));
    EXPECT_EQ(front_->showerSprite->getPosition(), Vec2(900, 550));
    EXPECT_TRUE(front_->showerParticles->isActive());
}

// Reached without the chooser (SelectedSunScreen still 0), the bottle is the first sunscreen.
TEST_F(HM_Burn_GirlFrontTest, WithNoSunscreenChosenTheFirstBottleShows)
{
    SelectedSunScreen = 0;
    RunningLevel = 15;
    front_ = show<HM_Burn_GirlFront>();
    EXPECT_TRUE(shows(front_->creamSprite, "SunScreen11.png"));
}

// Random moves, each followed by "Idle", while no tool is held; "Idle_eyeclose" once the entry
// that plays at the grab has ended; the random moves again after the release.
TEST_F(HM_Burn_GirlFrontTest, TheEyesCloseWhileAToolIsHeld)
{
    engine::ScopedRandomSequence draws({3, 0, 4, 1});
    build();
    EXPECT_EQ(track0(), std::vector<std::string>{"Idle"});
    for (int frame = 0; frame < 300 && track0().front() == "Idle"; ++frame)
        advanceFrames(1);
    EXPECT_EQ(track0(), (std::vector<std::string>{"Right", "Idle"}));  // draw 3

    advanceTo(built_ + 2.2);
    down(centreOf(front_->showerSprite), front_);
    const std::string playing = track0().front();
    for (int frame = 0; frame < 300 && track0().front() == playing; ++frame)
        advanceFrames(1);
    for (int frame = 0; frame < 300 && track0().front() != "Idle_eyeclose"; ++frame)
        advanceFrames(1);
    EXPECT_EQ(track0(), std::vector<std::string>{"Idle_eyeclose"});
    up(centreOf(front_->bodySkeleton), front_);
    for (int frame = 0; frame < 300 && track0().front() == "Idle_eyeclose"; ++frame)
        advanceFrames(1);
    ASSERT_EQ(track0().size(), 2u);
    EXPECT_EQ(track0().back(), "Idle");
}

// The choice lies at scale 0, untouchable, until 1 s after the rubbing; then its line plays and
// the sun bath button pulses first, the swimming button 3 s later.
TEST_F(HM_Burn_GirlFrontTest, TheChoiceShowsOneSecondAfterTheRubbing)
{
    build();
    const Vec2 swim = front_->goSwimButton->getPosition();
    tap(swim, front_);
    EXPECT_EQ(playCount("Go for swimming.mp3"), 0);
    care();
    const double ended = playTime("PhaseCompleteParticle.mp3");
    ASSERT_GT(ended, 0.0);
    EXPECT_GT(now(), ended + 1.0);
    expectOnceAt(trace_->played("Go for swim or sunbathe.mp3"), ended + 1.0, "choice line");
    EXPECT_TRUE(front_->touchListener->isEnabled());
    const double shown = ended + 1.0;
    advanceTo(shown + 0.3);
    EXPECT_NEAR(front_->sunbathButton->getScale(), 0.8f, 0.02f);
    EXPECT_NEAR(front_->goSwimButton->getScale(), 1.0f, 0.02f);
    EXPECT_EQ(front_->choicePicture->getScale(), 1.0f);
    advanceTo(shown + 3.3);
    EXPECT_NEAR(front_->goSwimButton->getScale(), 0.8f, 0.02f);
}

struct ChoiceCase {
    const char* name;
    bool swim;
    const char* line;
    const char* opens;
    int level;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class HM_Burn_GirlFrontChoices : public HM_Burn_GirlFrontTest,
                                 public ::testing::WithParamInterface<ChoiceCase> {};

// Each choice: all sound stops, its line plays, input goes off, and 0.3 s later its scene opens
// through a 1-s round fade (swimming at level 16, the sun bath at 15).
TEST_P(HM_Burn_GirlFrontChoices, EachChoiceOpensItsScene)
{
    const ChoiceCase& c = GetParam();
    build();
    care();
    advance(1.0);
    trace_->clear();
    tapNode(c.swim ? front_->goSwimButton : front_->sunbathButton);
    const double tappedAt = now() - 2.0 / 60.0;
    EXPECT_EQ(playedSince(tappedAt - 1e-6), (std::vector<std::string>{"Other button.mp3", c.line}));
    EXPECT_FALSE(front_->touchListener->isEnabled());
    tapNode(c.swim ? front_->sunbathButton : front_->goSwimButton);
    advanceTo(tappedAt + 0.35);
    ASSERT_EQ(trace_->replaces().size(), 1u);
    EXPECT_NEAR(trace_->replaces()[0].time, tappedAt + 0.3, kSlack);
    expectReplacement(trace_->replaces()[0], c.opens, "roundFade", "1");
    EXPECT_EQ(RunningLevel, c.level);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Choices, HM_Burn_GirlFrontChoices, ::testing::Values(
    ChoiceCase{"Swimming", true,  "Go for swimming.mp3",  "Swimming", 16},
    ChoiceCase{"SunBath",  false, "Go for a sunbath.mp3", "SunBath",  15}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
