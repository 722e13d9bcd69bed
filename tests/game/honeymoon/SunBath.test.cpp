// The sun bath: the timeline's voices, the black screen, the watch and its hands, the thought
// pop-up, and the cream tapped too early and in time.

#include "game/honeymoon/SunBath.hpp"

#include "engine/input/EventListener.hpp"
#include "engine/scene/Layer.hpp"

#include "game/honeymoon/HoneymoonFixture.hpp"

#include <string>
#include <vector>

namespace {

using honeymoontest::Vec2;

// Where the cream shows once its pop-up has grown: the pop-up's corner plus the cream's point.
constexpr Vec2 kCreamInLayer{400 + 150, 420 + 110};

class SunBathTest : public honeymoontest::HoneymoonFixture {
  protected:
    SunBath* build()
    {
        RunningLevel = 15;
        built_ = now() + 1.0 / 60.0;
        return bath_ = show<SunBath>();
    }
    double at(double seconds) const { return built_ + seconds; }

    SunBath* bath_ = nullptr;
    double built_ = 0.0;
};

TEST_F(SunBathTest, TheTimelinePlaysItsFiveLinesAndThenWaits)
{
    build();
    ASSERT_FALSE(trace_->java("sendScreen").empty());
    EXPECT_EQ(trace_->java("sendScreen")[0].event.fieldText("args"), "[\"Talvorin : SunBath\"]");
    EXPECT_FLOAT_EQ(bath_->getScaleX(), 0.8f);
    advanceTo(at(25.0));
    const std::pair<const char*, double> lines[] = {
        {"It's time for an amazing sunbath.mp3", 0.5},
        {"ow! my skin is tanned, i need some cooling gel.mp3", 8.0},
        {"Can you help me out _.mp3", 12.0},
        {"Don't worry, I will help you.mp3", 14.0},
        {"i hope you'll use sunscreen to protect your skin next time.mp3", 16.25},
    };
    for (const auto& [file, time] : lines)
        expectOnceAt(trace_->played(file), at(time), file);
    EXPECT_EQ(playedSince(0.0).size(), 5u);
    EXPECT_TRUE(trace_->replaces().empty());
    EXPECT_TRUE(bath_->touchListener->isEnabled());
}

// The black screen fades in at 3.5 s and out at 7.5 s; the watch grows in meanwhile and its
// hands turn one hour from 4.5 to 6.5 s; the second view grows in at 7 s, its pop-up at 8 s.
TEST_F(SunBathTest, TheBlackScreenAndTheWatchShowAnHourPassing)
{
    build();
    struct Sample {
        double at;
        int black;  // opacity
        float watch, longHand, shortHand, secondView, popup;
    };
    const Sample samples[] = {
        {3.4, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},       {4.0, 127, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {5.5, 255, 1.0f, 180.0f, 15.0f, 0.0f, 0.0f},  {6.9, 255, 1.0f, 360.0f, 30.0f, 0.0f, 0.0f},
        {7.75, 127, 0.0f, 360.0f, 30.0f, 1.0f, 0.0f}, {8.6, 0, 0.0f, 360.0f, 30.0f, 1.0f, 1.0f},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        advanceTo(at(s.at));
        // Within a frame of the actions' timing (an action first steps on the frame after it starts).
        EXPECT_NEAR(bath_->blackScreen->getOpacity(), s.black, 9);
        EXPECT_NEAR(bath_->watch->getScale(), s.watch, 0.01f);
        EXPECT_NEAR(bath_->longHand->getRotation(), s.longHand, 3.5f);
        EXPECT_NEAR(bath_->shortHand->getRotation(), s.shortHand, 0.5f);
        EXPECT_NEAR(bath_->secondView->getScale(), s.secondView, 0.01f);
        EXPECT_NEAR(bath_->thoughtPopup->getScale(), s.popup, 0.01f);
    }
}

// Before its pop-up grows in (8 s) a tap on the cream's place does nothing; during the
// dialogue it cuts the lines left and all sound and opens the groom's back 0.6 s later,
// RunningLevel unchanged.
TEST_F(SunBathTest, TheCreamActsOnlyOnceItsPopupGrows)
{
    build();
    advanceTo(at(5.0));
    tap(kCreamInLayer, bath_);
    advanceTo(at(7.8));
    tap(kCreamInLayer, bath_);
    EXPECT_EQ(playCount("main panel tap.mp3"), 0);
    EXPECT_TRUE(bath_->touchListener->isEnabled());

    advanceTo(at(10.0));
    tap(kCreamInLayer, bath_);
    const double tappedAt = now() - 2.0 / 60.0;
    EXPECT_EQ(playCount("main panel tap.mp3"), 1);
    EXPECT_EQ(audio_->records("stopAllEffects").size(), 1u);
    EXPECT_FALSE(bath_->touchListener->isEnabled());
    advanceTo(at(20.0));
    EXPECT_EQ(playCount("Can you help me out _.mp3"), 0);
    EXPECT_EQ(playCount("Don't worry, I will help you.mp3"), 0);
    ASSERT_EQ(trace_->replaces().size(), 1u);
    EXPECT_NEAR(trace_->replaces()[0].time, tappedAt + 0.6, kSlack);
    expectReplacement(trace_->replaces()[0], "HoneymoonBurnViewBoy", "roundFade", "1");
    EXPECT_EQ(RunningLevel, 15);
}

TEST_F(SunBathTest, NextFromTheChainOpensSwimmingAtItsLevel)
{
    build();
    advanceTo(at(2.0));
    tapNode(bath_->nextButton);
    EXPECT_EQ(RunningLevel, 16);
    advanceTo(at(3.0));
    ASSERT_EQ(trace_->replaces().size(), 1u);
    expectReplacement(trace_->replaces()[0], "Swimming", "roundFade", "1");
}

}  // namespace
