// The sunscreen chooser over the bride's back: it blocks the scene below while it is up; a
// bottle tap chooses the sunscreen, shrinks the chooser away, starts the water and removes it.

#include "game/honeymoon/SunScreen_Option.hpp"

#include "engine/input/EventListener.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/honeymoon/HoneymoonBurnView.hpp"
#include "game/honeymoon/HoneymoonFixture.hpp"

#include <ostream>
#include <string>

namespace {

using honeymoontest::Vec2;

class SunScreen_OptionTest : public honeymoontest::HoneymoonFixture {
  protected:
    HoneymoonBurnView* build()
    {
        RunningLevel = 15;
        built_ = now() + 1.0 / 60.0;
        back_ = show<HoneymoonBurnView>();
        chooser_ = back_->sunscreenChooser;
        return back_;
    }
    HoneymoonBurnView* back_ = nullptr;
    SunScreen_Option* chooser_ = nullptr;
    double built_ = 0.0;
};

TEST_F(SunScreen_OptionTest, BuildsOverTheBackAndSpeaksAtHalfASecond)
{
    build();
    ASSERT_NE(chooser_, nullptr);
    EXPECT_EQ(chooser_->getParent(), back_);
    EXPECT_EQ(chooser_->getLocalZOrder(), 20);
    EXPECT_EQ(trace_->javaMethods(), (std::vector<std::string>{"sendScreen", "mainScreenFalse", "hideMore",
                                                               "sendScreen", "mainScreenFalse", "hideMore"}));
    ASSERT_GE(trace_->java("sendScreen").size(), 2u);
    EXPECT_EQ(trace_->java("sendScreen")[1].event.fieldText("args"), "[\"Talvorin : SunScreen_Option\"]");
    EXPECT_EQ(chooser_->bottles[0]->getPosition(), Vec2(415, 450));
    EXPECT_EQ(chooser_->bottles[1]->getPosition(), Vec2(700, 440));
    EXPECT_FLOAT_EQ(chooser_->backdrop->getScale(), 1.7f);
    advanceTo(built_ + 0.6);
    expectOnceAt(trace_->played("Protecting skin is must, choose the right one.mp3"), built_ + 0.5, "line");
    EXPECT_EQ(chooser_->chooserVoiceId, idOf("Protecting skin is must, choose the right one.mp3"));
}

// While the chooser is up, Level, Next, the shower and the beach do not react.
TEST_F(SunScreen_OptionTest, BlocksTheSceneBelowUntilABottleIsTapped)
{
    build();
    advanceTo(built_ + 2.2);
    tapNode(back_->levelButton);
    tapNode(back_->nextButton);
    down(centreOf(back_->showerSprite), back_);
    EXPECT_EQ(back_->BurnToolMode, BurnCareView::kNoTool);
    up(centreOf(back_->showerSprite), back_);
    tap({100, 100}, back_);
    EXPECT_EQ(playCount("Other button.mp3"), 0);
    EXPECT_EQ(RunningLevel, 15);
    EXPECT_TRUE(trace_->replaces().empty());
    EXPECT_EQ(back_->sunscreenChooser, chooser_);
}

struct BottleCase {
    const char* name;
    std::size_t index;
    double tapAt;  // seconds after the build
};

void PrintTo(const BottleCase& c, std::ostream* os) { *os << c.name; }

class SunScreen_OptionBottles : public SunScreen_OptionTest,
                                public ::testing::WithParamInterface<BottleCase> {};

// The tapped bottle is the sunscreen; the touch reaches the back too; the chooser's line is
// stopped (one not yet started still starts at 0.5 s); 1.5 s after the tap the water starts
// looping into the back's toolSoundId and the chooser is gone.
TEST_P(SunScreen_OptionBottles, ABottleChoosesTheSunscreenAndStartsTheWater)
{
    const BottleCase& c = GetParam();
    build();
    advanceTo(built_ + c.tapAt);
    const Vec2 bottle = chooser_->bottles[c.index]->getPosition();
    down(bottle, chooser_);
    const double tappedAt = now() - 1.0 / 60.0;
    const int n = static_cast<int>(c.index) + 1;
    EXPECT_EQ(SelectedSunScreen, n);
    EXPECT_TRUE(shows(back_->creamSprite, "SunScreen" + std::to_string(n) + "1.png"));
    EXPECT_EQ(playCount("main panel tap.mp3"), 1);
    EXPECT_FALSE(chooser_->touchListener->isEnabled());
    const Vec2 seen = back_->convertToNodeSpace(chooser_->convertToWorldSpace(bottle));
    EXPECT_NEAR(back_->touchPoint.x, seen.x, 0.01f);
    EXPECT_NEAR(back_->touchPoint.y, seen.y, 0.01f);
    up(bottle, chooser_);

    advanceTo(built_ + 0.6);
    expectOnceAt(trace_->played("Protecting skin is must, choose the right one.mp3"), built_ + 0.5, "line");
    if (c.tapAt > 0.5) {
        EXPECT_FALSE(sounding(chooser_->chooserVoiceId));
    }

    advanceTo(tappedAt + 1.45);
    EXPECT_EQ(playCount("Shower.mp3"), 0);
    EXPECT_LT(chooser_->getScale(), 0.2f);
    advanceTo(tappedAt + 1.55);
    expectOnceAt(trace_->played("Shower.mp3"), tappedAt + 1.5, "water");
    EXPECT_TRUE(loopSounding("Shower.mp3"));
    EXPECT_EQ(back_->toolSoundId, idOf("Shower.mp3"));
    EXPECT_EQ(back_->sunscreenChooser, nullptr);
    for (const engine::Node* child : back_->getChildren())
        EXPECT_EQ(dynamic_cast<const SunScreen_Option*>(child), nullptr);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bottles, SunScreen_OptionBottles, ::testing::Values(
    BottleCase{"FirstAfterTheLine",  0, 2.5},
    BottleCase{"SecondAfterTheLine", 1, 2.5},
    BottleCase{"FirstBeforeTheLine", 0, 0.2}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// A shower used up before the chooser has shrunk away: its close starts no water, which
// nothing would stop.
TEST_F(SunScreen_OptionTest, NoWaterOnceTheShowerIsDone)
{
    build();
    advanceTo(built_ + 2.2);
    tapNode(chooser_->bottles[0]);
    down(centreOf(back_->showerSprite), back_);
    moves(centreOf(back_->bodySkeleton), 200, back_);
    ASSERT_EQ(back_->carePhase, 1);
    up(centreOf(back_->bodySkeleton), back_);
    advanceTo(built_ + 4.0);
    EXPECT_EQ(playCount("Shower.mp3"), 0);
    EXPECT_EQ(back_->sunscreenChooser, nullptr);
}

}  // namespace
