/*
 * Checks the honeymoon menu: what it reports and plays at build, what each thumbnail opens, and
 * the two ways back to the level map. The on-screen back button shows ads and waits half a second,
 * while the back key changes scene at once and without ads. Tests build the menu, pass the first
 * second where they need the back key, clear the trace and then act, so that the records belong to
 * that action. A last suite leaves within the first second and checks that the promotion button
 * doesn't follow.
 */
#include "game/shell/SubLevelScreen.hpp"

#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/shell/ScreenFixture.hpp"

namespace {

using screentest::MomentCase;
using screentest::ScreenFixture;

// As with the title screen, tests call build() themselves and menu_ is null until then.
class SubLevelScreenTest : public ScreenFixture {
  protected:
    SubLevelScreen* build() { return menu_ = show<SubLevelScreen>(); }
    SubLevelScreen* menu_ = nullptr;
};

TEST_F(SubLevelScreenTest, ReportsTheScreenPlaysItsMusicAndShowsThePromotionAtOneSecond)
{
    build();
    // The whole list at build; showMore isn't in it because it comes only at 1 s.
    EXPECT_EQ(trace_->javaMethods(), (std::vector<std::string>{"sendScreen", "mainScreenFalse", "hideMore"}));
    ASSERT_FALSE(trace_->java("sendScreen").empty());
    EXPECT_EQ(trace_->java("sendScreen")[0].event.fieldText("args"), "[\"TalvorinPart2 : SubLevelScreen\"]");
    const auto music = audio_->records("playMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "honey moon common music.mp3");
    EXPECT_TRUE(music[0].loop);
    EXPECT_FLOAT_EQ(menu_->getScaleX(), 0.8f);
    EXPECT_EQ(menu_->backButton->getPosition(), engine::Vec2(-60.0f, 705.0f));
    advanceTo(1.1);
    expectOnceAt(trace_->java("showMore"), 1.0, "promotion button");
    EXPECT_TRUE(menu_->keyboardListener->isEnabled());
}

// One thumbnail with its place, the level it must set and the scene that level leads to.
struct ThumbnailCase {
    const char* name;
    std::size_t index;
    engine::Vec2 position;
    int runningLevel;
    const char* opens;
};

void PrintTo(const ThumbnailCase& c, std::ostream* os) { *os << c.name; }

class SubLevelScreenThumbnails : public SubLevelScreenTest,
                                 public ::testing::WithParamInterface<ThumbnailCase> {};

// The level is 15 plus the index, so index 3 gives 18. The tap only sets the level and closes the
// input; the scene itself opens half a second later through Navigation().
TEST_P(SubLevelScreenThumbnails, EachSetsItsLevelAndOpensItsActivity)
{
    const ThumbnailCase& c = GetParam();
    build();
    EXPECT_EQ(menu_->thumbnails[c.index]->getPosition(), c.position);
    advanceTo(1.5);
    trace_->clear();
    // Taps the expected position, so the touch area is tested along with the place checked above.
    tapAt(menu_, c.position);
    const double tappedAt = now();
    EXPECT_EQ(RunningLevel, c.runningLevel);
    EXPECT_EQ(trace_->played("ToolCompleteParticle.mp3").size(), 1u);
    EXPECT_EQ(trace_->javaMethods(), std::vector<std::string>{"hideMore"});
    EXPECT_FALSE(menu_->touchListener->isEnabled());
    EXPECT_FALSE(menu_->keyboardListener->isEnabled());

    // Another thumbnail is ignored: the touch listener is off.
    tapAt(menu_, c.index == 0 ? menu_->thumbnails[1]->getPosition() : menu_->thumbnails[0]->getPosition());
    // The second tap goes to a different thumbnail, so had it been taken, the first row would now
    // read 16 and the others 15.
    EXPECT_EQ(RunningLevel, c.runningLevel);
    advanceTo(tappedAt + 0.55);
    expectOnceAt(trace_->replaces(), tappedAt + 0.5, "Navigation()");
    ASSERT_FALSE(trace_->replaces().empty());
    expectReplacement(trace_->replaces()[0], c.opens, "roundFade", "1");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Activities, SubLevelScreenThumbnails, ::testing::Values(
    ThumbnailCase{"BeachHub", 0, {180.0f, 536.0f}, 15, "HoneyMoonBeachCream1"},
    ThumbnailCase{"Swimming", 1, {512.0f, 536.0f}, 16, "Swimming"},
    ThumbnailCase{"Slush",    2, {844.0f, 536.0f}, 17, "SlushMaker"},
    ThumbnailCase{"Picnic",   3, {180.0f, 265.0f}, 18, "PicnicView"},
    ThumbnailCase{"Kiss",     4, {512.0f, 265.0f}, 19, "KissOnBeach"}),
    [](const auto& p) { return std::string(p.param.name); });
// clang-format on

TEST_F(SubLevelScreenTest, TheBackButtonShowsTheAdsThenFadesToTheLevelMap)
{
    build();
    advanceTo(1.5);
    trace_->clear();
    audio_->clear();
    tapOn(menu_->backButton);
    const double tappedAt = now();
    // Asks for at least two records, since the next lines read the first two and later ones don't
    // matter.
    ASSERT_GE(audio_->records().size(), 2u);
    // The order counts: stopping the effects after the button's sound had started would cut that
    // sound off.
    EXPECT_EQ(audio_->records()[0].op, "stopAllEffects");
    EXPECT_EQ(audio_->records()[1].file, "Other button.mp3");
    EXPECT_FALSE(menu_->touchListener->isEnabled());
    // Nothing may change at 0.45 s after the tap, and exactly one replacement must have come by
    // 0.55 s.
    advanceTo(tappedAt + 0.45);
    EXPECT_TRUE(trace_->replaces().empty());
    advanceTo(tappedAt + 0.55);
    const auto replaces = trace_->replaces();
    expectOnceAt(replaces, tappedAt + 0.5, "the level map");
    expectReplacement(replaces[0], "LevelScreen", "fade", "0.1");
    const auto methods = trace_->javaMethods();
    ASSERT_GE(methods.size(), 3u);
    // Compares only the first three calls, in order; whatever is called after them is left open.
    EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 3),
              (std::vector<std::string>{"hideMore", "adshow", "showInterstitialAd"}));
}

class SubLevelScreenBackKey : public SubLevelScreenTest, public ::testing::WithParamInterface<MomentCase> {};

TEST_P(SubLevelScreenBackKey, ReturnsToTheLevelMapAtOnceWithoutAdsFromOneSecondOn)
{
    build();
    advanceTo(GetParam().at);
    trace_->clear();
    pressBack();
    // Read straight after the key press, without moving the clock, which is what makes the change
    // immediate.
    const auto replaces = trace_->replaces();
    ASSERT_EQ(replaces.size(), GetParam().acts ? 1u : 0u);
    // The early row ends here, as there is no replacement to look at.
    if (!GetParam().acts) return;
    expectReplacement(replaces[0], "LevelScreen", "roundFade", "1");
    EXPECT_TRUE(trace_->java("adshow").empty());
    EXPECT_TRUE(trace_->java("showInterstitialAd").empty());
}

// One press on either side of the 1 s at which the keyboard listener is enabled.
INSTANTIATE_TEST_SUITE_P(Times, SubLevelScreenBackKey,
                         ::testing::Values(MomentCase{"FirstSecond", 0.5, false},
                                           MomentCase{"Later", 1.5, true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct EarlyLeaveCase {
    const char* name;
    bool backButton;  // else the first thumbnail
};

void PrintTo(const EarlyLeaveCase& c, std::ostream* os) { *os << c.name; }

class SubLevelScreenEarlyLeave : public SubLevelScreenTest,
                                 public ::testing::WithParamInterface<EarlyLeaveCase> {};

// Leaving at 0.3 s puts the scene change at 0.8 s, before the promotion button is due at 1 s.
// After the thumbnail the menu is still running at that moment, so its pending call has to be
// cancelled and can't just vanish with the scene.
TEST_P(SubLevelScreenEarlyLeave, LeavingInTheFirstSecondCancelsWhatThatSecondWouldBring)
{
    build();
    advanceTo(0.3);
    tapOn(GetParam().backButton ? menu_->backButton : menu_->thumbnails[0]);
    advanceTo(1.2);
    EXPECT_TRUE(trace_->java("showMore").empty());
    // The thumbnail's round fade keeps the menu running until 1.8 s.
    if (!GetParam().backButton) {
        // Checked for the thumbnail only: the back button's fade lasts just 0.1 s and is over by
        // about 0.9 s, so at 1.2 s menu_ can no longer be relied on.
        EXPECT_FALSE(menu_->keyboardListener->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SubLevelScreenEarlyLeave,
                         ::testing::Values(EarlyLeaveCase{"BackButton", true},
                                           EarlyLeaveCase{"Thumbnail", false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
