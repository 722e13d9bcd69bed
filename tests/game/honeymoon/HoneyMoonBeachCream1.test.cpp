// The beach hub: its build, the opening line on the skeleton, the idle queue of track 1, the
// two pulses, and one table row per live button.

#include "game/honeymoon/HoneyMoonBeachCream1.hpp"

#include "engine/core/Random.hpp"
#include "engine/input/EventListener.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/skeleton/AnimationState.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/honeymoon/HoneymoonFixture.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace {

using honeymoontest::Vec2;

class HoneyMoonBeachCream1Test : public honeymoontest::HoneymoonFixture {
  protected:
    HoneyMoonBeachCream1* build()
    {
        RunningLevel = 15;
        return hub_ = show<HoneyMoonBeachCream1>();
    }
    // The names on track 1: the current entry, then the queue behind it.
    std::vector<std::string> track1() const
    {
        std::vector<std::string> names;
        for (const engine::TrackEntry* e = hub_->characterSkeleton->getCurrent(1); e; e = e->getNext())
            names.push_back(e->getAnimationName());
        return names;
    }
    HoneyMoonBeachCream1* hub_ = nullptr;
};

TEST_F(HoneyMoonBeachCream1Test, BuildsTheBeachAndPlaysItsLineAtOneSecondOnTheSkeleton)
{
    build();
    EXPECT_EQ(trace_->javaMethods(), (std::vector<std::string>{"sendScreen", "mainScreenFalse", "hideMore"}));
    ASSERT_FALSE(trace_->java("sendScreen").empty());
    EXPECT_EQ(trace_->java("sendScreen")[0].event.fieldText("args"),
              "[\"TalvorinPart2 : HoneyMoonBeachCream1\"]");
    EXPECT_FLOAT_EQ(hub_->getScaleX(), 0.8f);
    EXPECT_EQ(hub_->levelButton->getPosition(), Vec2(-60, 705));
    EXPECT_EQ(hub_->nextButton->getPosition(), Vec2(1084, 705));
    EXPECT_EQ(hub_->swimmingButton->getPosition(), Vec2(322, 199));
    EXPECT_EQ(hub_->sunscreenButton->getPosition(), Vec2(702, 199));
    EXPECT_FLOAT_EQ(hub_->characterSkeleton->getScale(), 1.2f);
    EXPECT_EQ(hub_->characterSkeleton->getLocalZOrder(), 2);
    EXPECT_EQ(hub_->idleAnimations, (std::vector<std::string>{"Idle", "Idle_EB", "Smile", "Talk"}));
    EXPECT_GT(hub_->characterSkeleton->getNumberOfRunningActions(), 0u);  // the line's wait
    EXPECT_FALSE(hub_->keyboardListener->isEnabled());

    advanceTo(1.1);
    expectOnceAt(trace_->played("Choose  your preference_.mp3"), 1.0, "opening line");
    EXPECT_TRUE(hub_->keyboardListener->isEnabled());
}

// Track 1 cycles a random idle, "Idle" and "Idle_EB", queued whenever nothing waits behind the
// entry that plays.
TEST_F(HoneyMoonBeachCream1Test, QueuesARandomIdleThenIdleAndIdleEBOnTrackOne)
{
    engine::ScopedRandomSequence draws({2, 7});
    build();
    // Built with "Idle", which had nothing behind it: the first frame queued Smile (2 % 4).
    EXPECT_EQ(track1(), (std::vector<std::string>{"Idle", "Smile", "Idle", "Idle_EB"}));
    // Once "Idle_EB" plays with nothing behind it, the next draw (7 % 4: Talk) is queued.
    for (int frame = 0; frame < 600 && track1().front() != "Idle_EB"; ++frame)
        advanceFrames(1);
    EXPECT_NEAR(now(), 2.0 + 1.5 + 2.0, 0.05);  // after Idle, Smile and Idle
    EXPECT_EQ(track1(), (std::vector<std::string>{"Idle_EB", "Talk", "Idle", "Idle_EB"}));
}

// The sunscreen button pulses first, the swimming button 3 s later, each every 3.6 s.
TEST_F(HoneyMoonBeachCream1Test, TheChoicesPulseInTurn)
{
    build();
    struct Sample {
        double at;
        float swimming;
        float sunscreen;
    };
    const Sample samples[] = {{0.3, 1.0f, 0.8f}, {0.6, 1.0f, 1.0f}, {3.3, 0.8f, 1.0f},
                              {3.6, 1.0f, 1.0f}, {3.9, 1.0f, 0.8f}, {6.9, 0.8f, 1.0f}};
    for (const Sample& s : samples) {
        advanceTo(s.at);
        EXPECT_NEAR(hub_->swimmingButton->getScale(), s.swimming, 0.02f) << s.at;
        EXPECT_NEAR(hub_->sunscreenButton->getScale(), s.sunscreen, 0.02f) << s.at;
    }
}

TEST_F(HoneyMoonBeachCream1Test, TapsOnTheBeachDoNothing)
{
    build();
    advanceTo(1.5);
    trace_->clear();
    tapNode(hub_->middlePicture);
    tap(centreOf(hub_->characterSkeleton), hub_);
    tap({900, 600}, hub_);
    EXPECT_TRUE(playedSince(1.5).empty());
    EXPECT_TRUE(hub_->touchListener->isEnabled());
    EXPECT_EQ(hub_->swimmingButton->getNumberOfRunningActions(), 1u);
    advanceTo(4.0);
    EXPECT_TRUE(trace_->replaces().empty());
}

struct ButtonCase {
    const char* name;
    int button;  // 0 Level, 1 Next, 2 swimming, 3 sunscreen
    std::vector<std::string> sounds;
    int levelAtTap;
    int levelAfter;
    double opensAfter;
    const char* opens;
    const char* transition;
    const char* duration;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class HoneyMoonBeachCream1Buttons : public HoneyMoonBeachCream1Test,
                                    public ::testing::WithParamInterface<ButtonCase> {
  protected:
    engine::Node* button(int which) const
    {
        switch (which) {
        case 0:
            return hub_->levelButton;
        case 1:
            return hub_->nextButton;
        case 2:
            return hub_->swimmingButton;
        default:
            return hub_->sunscreenButton;
        }
    }
};

// Each live tap: its sounds after all effects stop, input off for good, RunningLevel at the tap
// and when the scene changes, and the scene replaced in with its transition. A choice in the
// first second leaves the opening line to start at 1 s, after the choice's own sounds.
TEST_P(HoneyMoonBeachCream1Buttons, EachTapLeavesOnceWithItsSoundsAndLevel)
{
    const ButtonCase& c = GetParam();
    build();
    advanceTo(0.5);
    const double tappedAt = now() + 1.0 / 60.0;
    tapNode(button(c.button));
    EXPECT_EQ(audio_->records("stopAllEffects").size(), 1u);
    EXPECT_EQ(playedSince(0.0), c.sounds);
    EXPECT_EQ(RunningLevel, c.levelAtTap);
    EXPECT_FALSE(hub_->touchListener->isEnabled());

    // Nothing else reacts: the other choices, the back key.
    tapNode(button((c.button + 2) % 4));
    pressBack();
    advanceTo(1.05);
    EXPECT_NEAR(playTime("Choose  your preference_.mp3"), 1.0, kSlack);
    EXPECT_FALSE(hub_->keyboardListener->isEnabled());

    advanceTo(tappedAt + c.opensAfter + 0.05);
    ASSERT_EQ(trace_->replaces().size(), 1u);
    EXPECT_NEAR(trace_->replaces()[0].time, tappedAt + c.opensAfter, kSlack);
    expectReplacement(trace_->replaces()[0], c.opens, c.transition, c.duration);
    EXPECT_EQ(RunningLevel, c.levelAfter);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Buttons, HoneyMoonBeachCream1Buttons, ::testing::Values(
    ButtonCase{"Level",     0, {"Other button.mp3"},                         15, 15, 0.5, "LevelScreen",       "fade",      "0.1"},
    ButtonCase{"Next",      1, {"Other button.mp3"},                         16, 16, 0.6, "Swimming",          "roundFade", "1"},
    ButtonCase{"Swimming",  2, {"Other button.mp3", "Swimming.mp3"},         15, 16, 0.5, "Swimming",          "roundFade", "1"},
    ButtonCase{"Sunscreen", 3, {"Other button.mp3", "Apply Sunscreenn.mp3"}, 15, 15, 1.0, "HoneymoonBurnView", "roundFade", "1"}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
