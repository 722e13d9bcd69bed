// The hairstyle choice, driven by touches on the placeholder pack (the cards' picture sizes are
// their touch areas).

#include "game/hair/HairSelection.hpp"

#include "engine/director/Director.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/particles/ParticleSystem.hpp"

#include "game/hair/HairFixture.hpp"
#include "game/toolkit/ParticleSetup.hpp"

#include <set>

namespace {

using engine::Vec2;

// Either line satisfies the idle checks, so the tests don't depend on which of the two the scene
// picks. Having exactly two entries also lets `begin()` and `rbegin()` reach both of them.
const std::set<std::string> kIdleLines = {"hey come back where are you_.mp3", "hey where are you_.mp3"};

class HairSelectionTest : public hairtest::HairSceneTest {
  protected:
    // The base fixture has to be set up before `open` can build the scene on it. Every test
    // therefore starts with the choice just opened and its clock-driven events still ahead.
    void SetUp() override
    {
        HairSceneTest::SetUp();
        choice_ = open<HairSelection>(&HairSelection::createScene);
    }

    // Times of both idle lines together, in the order they were recorded, so index 0 is the first
    // line heard whichever file it was.
    std::vector<double> idleTimes() const
    {
        std::vector<double> times;
        for (const auto& r : audio_->records("playEffect"))
            if (kIdleLines.contains(r.file)) times.push_back(r.time);
        return times;
    }
    // Opening the scene in `SetUp` already counts as one replace. A size of 1 therefore means the
    // player has gone nowhere, and 2 means one move to another scene.
    std::vector<engine::TraceEvent> replaces() const { return trace_->events("replace"); }

    // Filled in by `SetUp` and never deleted here. The tests read through it only before the scene
    // is replaced.
    HairSelection* choice_ = nullptr;
};

TEST_F(HairSelectionTest, BuildReportsTheScreenAndSpeaksAfterASecond)
{
    // No banner or promotion-button call at build.
    EXPECT_EQ(javaCalls(), std::vector<std::string>{"sendScreen"});
    // Stops the test before `front()` is called on an empty list.
    ASSERT_FALSE(trace_->events("java").empty());
    EXPECT_EQ(trace_->events("java").front().fieldText("args"), "[\"pellucaro : HairSelection\"]");
    EXPECT_FLOAT_EQ(choice_->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(choice_->background->getScaleX(), 1.3f);
    // The two Back buttons and the Next button are out of reach.
    for (const engine::Sprite* button : {choice_->backButton, choice_->nextButton})
        EXPECT_FALSE(engine::Rect(0, 0, 1024, 768).intersectsRect(button->getBoundingBox()));
    // The two steps bracket the one-second mark: at 0.9 s the line has not played, which
    // `playTime` reports as -1, and by 1.1 s it has.
    advance(0.9);
    EXPECT_EQ(playTime("Select a trendy hair style.mp3"), -1.0);
    advance(0.2);
    EXPECT_NEAR(playTime("Select a trendy hair style.mp3"), 1.0, 0.04);
}

TEST_F(HairSelectionTest, IdleLinesComeEveryFifteenSecondsUntilATouch)
{
    advance(30.1);
    const auto times = idleTimes();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 15.0, 0.04);
    EXPECT_NEAR(times[1], 30.0, 0.04);
    // Each line comes after stopping every sound effect.
    const auto stopsAll = audio_->records("stopAllEffects");
    // Guards the index below. Equal times pass, since the stop and the line may fall on the same
    // instant.
    ASSERT_EQ(stopsAll.size(), 2u);
    EXPECT_LE(stopsAll[1].time, times[1]);
    // A touch silences the line at once; a moving finger holds the next one off; the end of the
    // touch starts the 15-s wait again.
    const unsigned last = idOf(*kIdleLines.begin()) > idOf(*kIdleLines.rbegin()) ? idOf(*kIdleLines.begin())
                                                                                 : idOf(*kIdleLines.rbegin());
    down({900, 60});
    EXPECT_TRUE(stopped(last));
    // The x position alternates between 900 and 901, so each move differs from the last while the
    // finger stays clear of the cards. At 60 moves a second this lasts 20 s, longer than the 15-s
    // wait.
    for (int i = 0; i < 20 * 60; ++i)
        move({900.0f + static_cast<float>(i % 2), 60});
    EXPECT_EQ(idleTimes().size(), 2u);
    // Read before the lift, because the next line is expected 15 s after this moment and not after
    // the last one played.
    const double lifted = now();
    up({900, 60});
    advance(15.1);
    ASSERT_EQ(idleTimes().size(), 3u);
    EXPECT_NEAR(idleTimes()[2], lifted + 15.0, 0.04);
    EXPECT_TRUE(replaces().size() == 1u);  // a tap outside the cards leads nowhere
}

class HairSelectionCards : public HairSelectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(HairSelectionCards, CardTapBurstsAndOpensItsDesignASecondLater)
{
    // Card numbers start at 1 and indices at 0, so card `n` sits at `n - 1`. `n % 4` is then the
    // index of the next card, wrapping round: 1 gives index 1 (card 2), and 4 gives index 0 (card
    // 1).
    const int n = GetParam();
    advance(2.0);
    engine::Sprite* card = choice_->cards[static_cast<std::size_t>(n - 1)];
    const double mark = now();
    tap(centreOf(card));
    EXPECT_NEAR(playTime("ToolCompleteParticle.mp3", mark), mark, 0.04);
    // The burst is looked up as the card's last child. The cast gives null if that child is some
    // other node, and the assertion then ends the test before it is used.
    const auto* burst = dynamic_cast<const ParticleSetup*>(card->getChildren().back());
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getLocalZOrder(), 100);
    EXPECT_EQ(burst->burstPosition,
              Vec2(card->getContentSize().width / 2, card->getContentSize().height / 2));
    ASSERT_FALSE(javaCalls().empty());
    EXPECT_EQ(javaCalls().back(), "hideMore");
    // Later taps change nothing: another card, the Level button.
    tap(centreOf(choice_->cards[static_cast<std::size_t>(n % 4)]));
    tap(centreOf(choice_->levelButton));
    EXPECT_EQ(playTime("main panel tap.mp3"), -1.0);
    // Just short of the second, neither the global nor the scene has changed. For card 1 the
    // global is 1 before and after, so there the replace count is what shows the timing.
    advance(0.9);
    EXPECT_EQ(WhichHairStyle, 1);
    EXPECT_EQ(replaces().size(), 1u);
    advance(0.1);
    EXPECT_EQ(WhichHairStyle, n);
    ASSERT_EQ(replaces().size(), 2u);
    EXPECT_EQ(replaces().back().fieldText("class"), hairtest::designName(n));
    EXPECT_EQ(replaces().back().fieldText("transition"), "roundFade");
    EXPECT_EQ(replaces().back().fieldText("duration"), "0.5");
    // Runs past the 0.5-s transition, so a late effect of the two extra taps would show up as a
    // third replace or a changed style.
    advance(0.6);
    EXPECT_EQ(WhichHairStyle, n);
    EXPECT_EQ(replaces().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cards, HairSelectionCards, ::testing::Values(1, 2, 3, 4),
                         [](const auto& p) { return "Card" + std::to_string(p.param); });

TEST_F(HairSelectionTest, LevelButtonStopsInputAndFadesToTheMap)
{
    advance(2.0);
    const double mark = now();
    // Pressed without lifting, so the checks that follow show that the button acts on the press
    // itself.
    down(centreOf(choice_->levelButton));
    EXPECT_EQ(playedSince(mark), std::vector<std::string>{"main panel tap.mp3"});
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
    EXPECT_FALSE(choice_->keyboardListener->isEnabled());
    up(centreOf(choice_->levelButton));
    tap(centreOf(choice_->cards[0]));  // input is off: no choice
    // The map opens half a second after the press: at 0.4 s no further Java call has been made,
    // and the next 0.1 s brings the calls and the replace.
    advance(0.4);
    EXPECT_EQ(javaCalls(), std::vector<std::string>{"sendScreen"});
    advance(0.1);
    const auto calls = javaCalls();
    // The slice below needs at least three calls. Only the first three are compared, so more may
    // follow them.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"sendScreen", "adshow", "showInterstitialAd"}));
    ASSERT_EQ(replaces().size(), 2u);
    EXPECT_EQ(replaces().back().fieldText("class"), "LevelScreen");
    EXPECT_EQ(replaces().back().fieldText("transition"), "fade");
    EXPECT_EQ(replaces().back().fieldText("duration"), "0.1");
    EXPECT_EQ(WhichHairStyle, 1);
}

TEST_F(HairSelectionTest, BackKeyIsHeardFromTwoSecondsOnAndDoesNothing)
{
    advance(1.9);
    EXPECT_FALSE(choice_->keyboardListener->isEnabled());
    advance(0.2);
    EXPECT_TRUE(choice_->keyboardListener->isEnabled());
    // Sent once the listener is on, so the unchanged counts a second later show a key that was
    // heard and led nowhere, not one that was missed.
    input_.pressBack();
    advance(1.0);
    EXPECT_EQ(replaces().size(), 1u);
    EXPECT_EQ(javaCalls(), std::vector<std::string>{"sendScreen"});
}

}  // namespace
