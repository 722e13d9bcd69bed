/*
 * Checks the paged level map: its layout, when it starts to accept input, and what its thumbnails,
 * arrows, home button and back key lead to. The page is held in two globals, lyrPagecount and
 * LevelPosition, which build() sets before showing the map and which the arrows update. Touches
 * count from about two seconds on, so most tests call waitForInput() before tapping, while the
 * back key works earlier. Many tests also clear the trace or sound records before the tap, so that
 * what the map did while opening does not enter their counts.
 */
#include "game/shell/LevelScreen.hpp"

#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/shell/ScreenFixture.hpp"
#include "game/shell/ShellConfig.hpp"

namespace {

using screentest::MomentCase;
using screentest::ScreenFixture;

// Distance between two pages in levelsLayer units. It shows in the thumbnail table: number 6 is at
// x 1379, which is 235 + 1144, one page to the right of number 1.
constexpr float kPage = 1144.0f;

class LevelScreenTest : public ScreenFixture {
  protected:
    // Both globals must describe the same page: page 2 needs the layer at x = -2288. They are set
    // before show() because the map opens at that place.
    LevelScreen* build(int page = 0)
    {
        lyrPagecount = page;
        LevelPosition = {-kPage * static_cast<float>(page), 0.0f};
        return map_ = show<LevelScreen>();
    }
    // Past the first 2 s, when the map takes touches.
    void waitForInput() { advanceTo(2.05); }

    LevelScreen* map_ = nullptr;
};

TEST_F(LevelScreenTest, ReportsTheScreenThenBringsTheBannerPromotionAndMusicAtOneSecond)
{
    build();
    // Compared as an exact sequence, in which mainScreenFalse and hideMore each occur twice.
    EXPECT_EQ(trace_->javaMethods(), (std::vector<std::string>{"mainScreenFalse", "hideMore", "sendScreen",
                                                               "mainScreenFalse", "hideMore"}));
    ASSERT_FALSE(trace_->java("sendScreen").empty());
    EXPECT_EQ(trace_->java("sendScreen")[0].event.fieldText("args"), "[\"Brevicor : LevelScreen\"]");
    // No music at build time; together with the check after 1.1 s this proves that it is delayed,
    // not merely played.
    EXPECT_TRUE(audio_->records("playMusic").empty());
    advanceTo(1.1);
    expectOnceAt(trace_->java("adshow"), 1.0, "banner");
    expectOnceAt(trace_->java("showMore"), 1.0, "promotion button");
    const auto music = audio_->records("playMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "level screen.mp3");
    EXPECT_TRUE(music[0].loop);
    EXPECT_NEAR(music[0].time, 1.0, kSlack);
}

TEST_F(LevelScreenTest, LaysOutTheWideLayout)
{
    build();
    // The scale applies to the map as a whole. The child positions below are in its own unscaled
    // units, with the arrows 547 to either side of x 512.
    EXPECT_FLOAT_EQ(map_->getScaleX(), 0.8f);
    EXPECT_EQ(map_->backArrow->getPosition(), engine::Vec2(-35.0f, 410.0f));
    EXPECT_EQ(map_->nextArrow->getPosition(), engine::Vec2(1059.0f, 410.0f));
    EXPECT_EQ(map_->homeButton->getPosition(), engine::Vec2(-60.0f, 708.0f));
    EXPECT_EQ(map_->background->getPosition(), engine::Vec2(512.0f, 384.0f));
}

struct ThumbnailCase {
    const char* name;
    // Counts from 1, whereas the thumbnails array counts from 0.
    int number;
    engine::Vec2 position;  // in levelsLayer
    int runningLevel;       // 0: the store link
};

void PrintTo(const ThumbnailCase& c, std::ostream* os) { *os << c.name; }

class LevelScreenThumbnails : public LevelScreenTest, public ::testing::WithParamInterface<ThumbnailCase> {};

TEST_P(LevelScreenThumbnails, EachOpensItsStoryOrTheStorePage)
{
    const ThumbnailCase& c = GetParam();
    // Five thumbnails to a page, by integer division: number 5 gives page 0, number 6 page 1 and
    // number 15 page 2. The right page must be in view for the tap to reach the thumbnail.
    build((c.number - 1) / 5);
    const engine::Sprite* thumbnail = map_->thumbnails[static_cast<std::size_t>(c.number - 1)];
    EXPECT_EQ(thumbnail->getPosition(), c.position);
    waitForInput();
    // A known level to start from, so the store row can show that its tap leaves RunningLevel
    // alone.
    RunningLevel = 1;
    trace_->clear();
    // Taps the expected position rather than the sprite, in the layer's coordinates, so the place
    // itself is tested too.
    tapAt(map_->levelsLayer, c.position);
    const double tappedAt = now();
    // Taken before time moves on, so that hideMore calls made later, for example by a pop-up as it
    // opens, are not counted.
    const std::size_t hidesAtTap = trace_->java("hideMore").size();
    advanceTo(tappedAt + 0.45);
    // The honeymoon thumbnail moves on after 0.4 s and may already have done so at 0.45 s; the
    // other story thumbnails take 0.5 s.
    EXPECT_TRUE(trace_->replaces().empty() || c.runningLevel == 100);
    advanceTo(tappedAt + 0.55);

    if (c.runningLevel == 0) {
        const auto urls = trace_->find("url");
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0].event.fieldText("url"), std::string("https://") + kStoreHost +
                                                      "/store/apps/details?id=com.quenbrook.talvorinpart1");
        EXPECT_EQ(trace_->played("Other button.mp3").size(), 1u);
        EXPECT_TRUE(trace_->played("ToolCompleteParticle.mp3").empty());
        EXPECT_TRUE(trace_->replaces().empty());
        // The store link leaves the map open, so its touch input has to stay on.
        EXPECT_TRUE(map_->touchListener->isEnabled());
        EXPECT_EQ(RunningLevel, 1);
        return;
    }
    EXPECT_EQ(RunningLevel, c.runningLevel);
    const bool honeymoon = c.runningLevel == 100;
    expectOnceAt(trace_->replaces(), tappedAt + (honeymoon ? 0.4 : 0.5), "the story pop-up");
    ASSERT_FALSE(trace_->replaces().empty());
    expectReplacement(trace_->replaces()[0], "IntroductionPopup", "roundFade", "1");
    EXPECT_EQ(trace_->played("ToolCompleteParticle.mp3").size(), 1u);
    EXPECT_EQ(trace_->played("Other button.mp3").size(), honeymoon ? 1u : 0u);
    EXPECT_EQ(hidesAtTap, 1u);
    // Both kinds of input are off once a story is chosen, so a further tap or the back key cannot
    // start a second scene change.
    EXPECT_FALSE(map_->touchListener->isEnabled());
    EXPECT_FALSE(map_->keyboardListener->isEnabled());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pages, LevelScreenThumbnails, ::testing::Values(
    ThumbnailCase{"Bath",           1,  {235.0f, 606.0f},  1},
    ThumbnailCase{"HairStyle",      2,  {780.0f, 606.0f},  2},
    ThumbnailCase{"HairDecoration", 3,  {512.0f, 409.0f},  3},
    ThumbnailCase{"EyeMakeup",      4,  {235.0f, 242.0f},  4},
    ThumbnailCase{"MakeupFace",     5,  {802.0f, 242.0f},  5},
    ThumbnailCase{"Hands",          6,  {1379.0f, 606.0f}, 6},
    ThumbnailCase{"Feet",           7,  {1924.0f, 606.0f}, 7},
    ThumbnailCase{"Jewellery",      8,  {1656.0f, 409.0f}, 8},
    ThumbnailCase{"Dressup",        9,  {1379.0f, 242.0f}, 9},
    ThumbnailCase{"Doli",           10, {1946.0f, 242.0f}, 10},
    ThumbnailCase{"Fire",           11, {2523.0f, 606.0f}, 11},
    ThumbnailCase{"Mangalsutra",    12, {3068.0f, 606.0f}, 12},
    ThumbnailCase{"PhotoShoot",     13, {2800.0f, 380.0f}, 13},
    ThumbnailCase{"Honeymoon",      14, {2523.0f, 242.0f}, 100},
    ThumbnailCase{"Store",          15, {3090.0f, 242.0f}, 0}),
    [](const auto& p) { return std::string(p.param.name); });
// clang-format on

class LevelScreenInputLock : public LevelScreenTest, public ::testing::WithParamInterface<MomentCase> {};

TEST_P(LevelScreenInputLock, TouchesWaitForTheFirstTwoSeconds)
{
    build();
    advanceTo(GetParam().at);
    tapOn(map_->thumbnails[0]);
    // An accepted tap sets RunningLevel to 1 and switches the listener off. Both must have
    // happened for the tap to count as acting.
    EXPECT_EQ(RunningLevel == 1 && !map_->touchListener->isEnabled(), GetParam().acts);
    EXPECT_EQ(trace_->played("ToolCompleteParticle.mp3").size(), GetParam().acts ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Times, LevelScreenInputLock,
                         ::testing::Values(MomentCase{"AtOneSecond", 1.0, false},
                                           MomentCase{"Before", 1.9, false}, MomentCase{"After", 2.05, true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct PageCase {
    const char* name;
    int startPage;
    bool next;  // the next arrow, else the back arrow
    int endPage;
    // Opacity tells whether an arrow can be used: 180 at the end of the map where it has no page
    // to go to, otherwise 255.
    std::uint8_t backBefore, nextBefore;
    std::uint8_t backAfter, nextAfter;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class LevelScreenPaging : public LevelScreenTest, public ::testing::WithParamInterface<PageCase> {};

// Covers both arrows on the pages where they work and on the end pages, where a tap must change
// nothing and make no sound.
TEST_P(LevelScreenPaging, ArrowsSlideOnePageWhenUsable)
{
    const PageCase& c = GetParam();
    build(c.startPage);
    EXPECT_EQ(map_->levelsLayer->getPosition(), engine::Vec2(-kPage * static_cast<float>(c.startPage), 0.0f));
    EXPECT_EQ(map_->backArrow->getOpacity(), c.backBefore);
    EXPECT_EQ(map_->nextArrow->getOpacity(), c.nextBefore);
    waitForInput();
    trace_->clear();
    tapOn(c.next ? map_->nextArrow : map_->backArrow);

    const bool moves = c.endPage != c.startPage;
    const engine::Vec2 target{-kPage * static_cast<float>(c.endPage), 0.0f};
    // The globals already hold the new page right after the tap, while the layer itself is still
    // at the start of its slide.
    EXPECT_EQ(lyrPagecount, c.endPage);
    EXPECT_EQ(LevelPosition, target);
    EXPECT_EQ(map_->backArrow->getOpacity(), c.backAfter);
    EXPECT_EQ(map_->nextArrow->getOpacity(), c.nextAfter);
    EXPECT_EQ(trace_->played("Other button.mp3").size(), moves ? 1u : 0u);
    // A quarter into the 1-s slide the ease-in at rate 0.2 has covered 0.25^0.2 of the way
    // (linear: a quarter).
    const engine::Vec2 from{-kPage * static_cast<float>(c.startPage), 0.0f};
    const double start = now();
    advanceTo(start + 0.25);
    // 0.25^0.2 is about 0.758, so going from page 0 to page 1 the layer should be near x = -867.
    // On an end page both places are equal and the expected x does not change.
    EXPECT_NEAR(map_->levelsLayer->getPositionX(), from.x + (target.x - from.x) * std::pow(0.25f, 0.2f),
                0.5f);
    advanceTo(start + 1.05);
    EXPECT_EQ(map_->levelsLayer->getPosition(), target);
    EXPECT_EQ(map_->levelsLayer->getNumberOfRunningActions(), 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Arrows, LevelScreenPaging, ::testing::Values(
    PageCase{"NextFromFirst",  0, true,  1, 180, 255, 255, 255},
    PageCase{"NextFromMiddle", 1, true,  2, 255, 255, 255, 180},
    PageCase{"BackFromLast",   2, false, 1, 255, 180, 255, 255},
    PageCase{"BackFromMiddle", 1, false, 0, 255, 255, 180, 255},
    PageCase{"BackOnFirst",    0, false, 0, 180, 255, 180, 255},
    PageCase{"NextOnLast",     2, true,  2, 255, 180, 255, 180}),
    [](const auto& p) { return std::string(p.param.name); });
// clang-format on

TEST_F(LevelScreenTest, ATapWhileAPageSlidesIsIgnored)
{
    build();
    waitForInput();
    tapOn(map_->nextArrow);
    // Halfway through the 1 s slide. The further 0.6 s below brings the total to 1.1 s, after
    // which the arrow works again.
    advanceTo(now() + 0.5);
    tapOn(map_->nextArrow);
    EXPECT_EQ(lyrPagecount, 1);
    advanceTo(now() + 0.6);
    tapOn(map_->nextArrow);
    EXPECT_EQ(lyrPagecount, 2);
    // Two sounds for three taps: the ignored one is silent as well.
    EXPECT_EQ(trace_->played("Other button.mp3").size(), 2u);
}

TEST_F(LevelScreenTest, ABouncingThumbnailIgnoresTaps)
{
    build(2);
    waitForInput();
    // Index 14 is the store thumbnail on page 2. It does not leave the map, so it can be tapped
    // repeatedly.
    tapOn(map_->thumbnails[14]);
    tapOn(map_->thumbnails[14]);
    EXPECT_EQ(trace_->find("url").size(), 1u);
    advanceTo(now() + 0.4);
    tapOn(map_->thumbnails[14]);
    EXPECT_EQ(trace_->find("url").size(), 2u);
}

TEST_F(LevelScreenTest, HomeReturnsToTheTitleScreenAfterTheBounce)
{
    build();
    waitForInput();
    trace_->clear();
    audio_->clear();
    tapOn(map_->homeButton);
    const double tappedAt = now();
    ASSERT_GE(audio_->records().size(), 2u);
    // The stop must precede the tap sound, or it would silence that too.
    EXPECT_EQ(audio_->records()[0].op, "stopAllEffects");
    EXPECT_EQ(audio_->records()[1].file, "Other button.mp3");
    EXPECT_EQ(trace_->javaMethods(), std::vector<std::string>{"hideMore"});
    EXPECT_FALSE(map_->touchListener->isEnabled());
    advanceTo(tappedAt + 0.4);
    expectOnceAt(trace_->replaces(), tappedAt + 0.3, "the title screen");
    ASSERT_FALSE(trace_->replaces().empty());
    expectReplacement(trace_->replaces()[0], "MainScreen", "roundFade", "1");
}

class LevelScreenBackKey : public LevelScreenTest, public ::testing::WithParamInterface<MomentCase> {};

// Unlike the home button, the back key does not wait for a bounce: the replacement is expected at
// the current time and without a tap sound.
TEST_P(LevelScreenBackKey, ReturnsToTheTitleScreenAtOnceFromOneSecondOn)
{
    build();
    advanceTo(GetParam().at);
    audio_->clear();
    pressBack();
    const auto replaces = trace_->replaces();
    ASSERT_EQ(replaces.size(), GetParam().acts ? 1u : 0u);
    // Without a replacement there is nothing to index below.
    if (!GetParam().acts) return;
    EXPECT_NEAR(replaces[0].time, now(), kSlack);
    expectReplacement(replaces[0], "MainScreen", "roundFade", "1");
    EXPECT_EQ(audio_->records("stopAllEffects").size(), 1u);
    EXPECT_TRUE(audio_->records("playEffect").empty()) << "no tap sound";
}

INSTANTIATE_TEST_SUITE_P(Times, LevelScreenBackKey,
                         ::testing::Values(MomentCase{"FirstSecond", 0.5, false},
                                           MomentCase{"Later", 1.5, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
