/*
 * Drives MainScreen on a simulated clock and checks its state at build, what arrives at 1 s and 4
 * s, and how taps and the back key act around those moments. A test builds the screen, moves time
 * on with advanceTo or advanceFrames, taps, then reads the screen's own members, the trace of Java
 * calls and scene changes, or the audio records. Globals that shape the screen, such as the sound
 * switches and the ad flag, are set before build(). Tables of rows feed the parameterised suites,
 * and each row's name becomes part of the test's name.
 */
#include "game/shell/MainScreen.hpp"

#include "engine/core/Random.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/shell/ScreenFixture.hpp"
#include "game/shell/ShellConfig.hpp"
#include "game/toolkit/DesignScale.hpp"

namespace {

using screentest::MomentCase;
using screentest::ScreenFixture;

// Gives the bare file name, so "a/b/setting0.png" becomes "setting0.png". Without a slash
// find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole string. A sprite
// without a texture gives "".
std::string imageOf(const engine::Sprite* sprite)
{
    const std::string path = sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    return path.substr(path.find_last_of('/') + 1);
}

// The animations on the bride's track 1, the current one first.
std::vector<std::string> brideQueue(const MainScreen* title)
{
    std::vector<std::string> names;
    // Follows the linked entries from the current one; a track with nothing on it gives an empty
    // list, so callers that use front() need an entry there.
    for (const engine::TrackEntry* e = title->bride->getCurrent(1); e; e = e->getNext())
        names.push_back(e->getAnimationName());
    return names;
}

// The screen isn't built in SetUp: each test calls build() itself, after setting any globals the
// screen reads while it is being made. Until then title_ is null.
class MainScreenTest : public ScreenFixture {
  protected:
    MainScreen* build() { return title_ = show<MainScreen>(); }
    MainScreen* title_ = nullptr;
};

TEST_F(MainScreenTest, BuildingStartsTheChoicesAfreshAndReportsTheScreen)
{
    // Leftovers of an earlier visit are written first; without them the checks below could pass on
    // values that were never reset.
    LevelPosition = {-2288.0f, 0.0f};
    lyrPagecount = 2;
    Counter_R[3] = 7;
    Counter_R_WD[12] = 4;
    build();
    EXPECT_EQ(LevelPosition, engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(lyrPagecount, 0);
    EXPECT_EQ(Counter_R[3], -1);
    EXPECT_EQ(Counter_R_WD[12], -1);
    // The screen's own calls, then the promotion layer's.
    EXPECT_EQ(trace_->javaMethods(), (std::vector<std::string>{"sendScreen", "mainScreenFalse", "hideMore",
                                                               "mainScreenFalse", "hideMore"}));
    // Stops the test here when nothing was sent, since the next line indexes the first record.
    ASSERT_FALSE(trace_->java("sendScreen").empty());
    // The trace holds the arguments as text in array form, so the brackets and quotes are part of
    // the comparison.
    EXPECT_EQ(trace_->java("sendScreen")[0].event.fieldText("args"), "[\"Brevicor : MainScreen\"]");
    const auto music = audio_->records("playMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "main screen.mp3");
    EXPECT_TRUE(music[0].loop);
}

TEST_F(MainScreenTest, LaysOutTheWideLayout)
{
    build();
    // Only the width is squeezed; the height keeps its full scale.
    EXPECT_FLOAT_EQ(title_->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(title_->getScaleY(), 1.0f);
    EXPECT_EQ(title_->playButton->getPosition(), engine::Vec2(772.0f, 249.0f));
    EXPECT_EQ(title_->musicButton->getPosition(), engine::Vec2(-60.0f, 708.0f));
    EXPECT_EQ(title_->voiceButton->getPosition(), engine::Vec2(-60.0f, 598.0f));
    // The share button is built all the same, but parked at the shared off-screen position.
    EXPECT_EQ(title_->shareButton->getPosition(), OffscreenPosition);
    EXPECT_EQ(title_->bride->getPosition(), engine::Vec2(314.0f, -27.0f));
    EXPECT_EQ(title_->privacyLabel->getString(), "Privacy Policy");
    EXPECT_EQ(title_->privacyLabel->getPosition(), engine::Vec2(70.0f, 230.0f));
    EXPECT_EQ(title_->privacyLabel->getLocalZOrder(), 20);
    EXPECT_TRUE(title_->privacyLabel->isBold());
}

TEST_F(MainScreenTest, TheFirstSecondBringsThePromotionThePopupTheVoiceAndTheBackKey)
{
    build();
    // The samples at 0.9 s and 1.1 s bracket the moment at 1.0 s: nothing may have come at the
    // first, and each item must have come exactly once by the second.
    advanceTo(0.9);
    EXPECT_TRUE(trace_->java("showMore").empty());
    EXPECT_TRUE(trace_->played("talvorin part 2.mp3").empty());
    // While this listener is disabled the back key does nothing, which the MainScreenBackKey suite
    // checks from the player's side.
    EXPECT_FALSE(title_->keyboardListener->isEnabled());
    advanceTo(1.1);
    expectOnceAt(trace_->java("showMore"), 1.0, "promotion button");
    expectOnceAt(trace_->java("mainScreenTrue"), 1.0, "home-screen pop-up");
    expectOnceAt(trace_->played("talvorin part 2.mp3"), 1.0, "title voice");
    EXPECT_TRUE(title_->keyboardListener->isEnabled());
}

TEST_F(MainScreenTest, TheTitleBackPartBecomesUsableAtFourSeconds)
{
    build();
    advanceTo(3.95);
    // Opacity doubles as the busy mark: 254 means taps are ignored and 255 means usable, a
    // difference of one step that the eye can't see.
    EXPECT_EQ(title_->titleBackPart->getOpacity(), 254);
    advanceTo(4.05);
    EXPECT_EQ(title_->titleBackPart->getOpacity(), 255);
}

struct PieceCase {
    const char* name;
    std::size_t piece;
    double landsAt;  // its wait plus the 0.3-s scale
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// failure messages instead of the struct's raw bytes.
void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

class MainScreenTitlePieces : public MainScreenTest, public ::testing::WithParamInterface<PieceCase> {};

// Looks 0.05 s either side of the landing, so for the first piece at 2.25 s and 2.35 s.
TEST_P(MainScreenTitlePieces, GrowFromNothingAndLandAtFullSize)
{
    build();
    engine::Sprite* piece = title_->titlePieces[GetParam().piece];
    EXPECT_FLOAT_EQ(piece->getScaleX(), 0.0f);
    advanceTo(GetParam().landsAt - 0.05);
    // The wait and the scaling count as one action because they run as a single sequence; the
    // count falls to 0 only when both are over.
    EXPECT_EQ(piece->getNumberOfRunningActions(), 1u);
    advanceTo(GetParam().landsAt + 0.05);
    EXPECT_EQ(piece->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(piece->getScaleX(), 1.0f);
}

// The pieces wait 2.0, 2.3 and 2.6 s and then scale for 0.3 s, so each one starts to grow as the
// one before it lands.
INSTANTIATE_TEST_SUITE_P(Pieces, MainScreenTitlePieces,
                         ::testing::Values(PieceCase{"First", 0, 2.3}, PieceCase{"Second", 1, 2.6},
                                           PieceCase{"Third", 2, 2.9}),
                         [](const auto& p) { return std::string(p.param.name); });

// The bounce-out easing spans each piece's whole sequence, the wait included: the eased time
// passes the end of the wait early and falls back, so a piece shows briefly (about 0.88 of
// its size at 0.85 s for the first) and vanishes again before it lands. The expected scale is
// worked out from the easing's curve at each sample.
double bounceOut(double u)
{
    // Since 2.75 squared is 7.5625, this first arc already reaches 1 at u = 1/2.75, about 0.364.
    // The later arcs dip to 0.75, 0.9375 and 0.984375 and climb back to 1 each time, so the curve
    // has no jumps.
    if (u < 1 / 2.75) return 7.5625 * u * u;
    if (u < 2 / 2.75) return 7.5625 * (u - 1.5 / 2.75) * (u - 1.5 / 2.75) + 0.75;
    if (u < 2.5 / 2.75) return 7.5625 * (u - 2.25 / 2.75) * (u - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (u - 2.625 / 2.75) * (u - 2.625 / 2.75) + 0.984375;
}

// Worked for the first piece at 0.85 s: u = 0.85 / 2.3 = 0.370, eased = 0.984, and the wait ends
// at 2.0 / 2.3 = 0.870, so the scale is (0.984 - 0.870) / 0.130, about 0.88. At 1.0 s eased is
// 0.843, below 0.870, and the scale is 0 again.
TEST_F(MainScreenTest, TitlePiecesEaseOverTheirWaitAndShowBrieflyBeforeTheyLand)
{
    const double waits[] = {2.0, 2.3, 2.6};
    build();
    for (const double t : {0.5, 0.85, 1.0, 1.5, 1.9, 2.2, 2.4, 2.7}) {
        advanceTo(t);
        for (std::size_t i = 0; i < 3; ++i) {
            const double total = waits[i] + 0.3;
            // Uses now() rather than t so the expected value follows the time the clock really
            // reached. The cap at 1 matters for pieces that have landed, such as the first at 2.4
            // s, whose total is 2.3 s.
            const double eased = bounceOut(std::min(now() / total, 1.0));
            const double split = waits[i] / total;
            // Up to the split the sequence is still in its wait and the scale is 0; the rest of
            // the eased range is stretched to run from 0 to 1.
            const double expected = eased <= split ? 0.0 : (eased - split) / (1.0 - split);
            EXPECT_NEAR(title_->titlePieces[i]->getScaleX(), expected, 1e-3)
                << "piece " << i + 1 << " at " << t;
        }
    }
}

TEST_F(MainScreenTest, TheTitleBackPartReplaysTheVoiceAndBlinksThePiecesOnlyWhenUsable)
{
    build();
    advanceTo(2.0);
    tapOn(title_->titleBackPart);
    // The one playback is the screen's own at 1 s; the tap at 2 s added none.
    EXPECT_EQ(trace_->played("talvorin part 2.mp3").size(), 1u) << "busy until 4 s";

    advanceTo(4.5);
    tapOn(title_->titleBackPart);
    EXPECT_EQ(trace_->played("talvorin part 2.mp3").size(), 2u);
    EXPECT_EQ(title_->titleBackPart->getOpacity(), 254);
    // The last piece landed at 2.9 s, so an action running at 4.5 s can only be the blink this tap
    // started.
    for (const engine::Sprite* piece : title_->titlePieces)
        EXPECT_EQ(piece->getNumberOfRunningActions(), 1u);
    tapOn(title_->titleBackPart);
    EXPECT_EQ(trace_->played("talvorin part 2.mp3").size(), 2u) << "busy for 3 s";
    // The tap at 4.5 s keeps the part busy until 7.5 s; the sample at 7.6 s lies just past that.
    advanceTo(4.5 + 3.1);
    EXPECT_EQ(title_->titleBackPart->getOpacity(), 255);
}

// One switch in one starting state. The image at build must already match startsOn, and the tap
// must lead to the opposite image and volume.
struct SwitchCase {
    const char* name;
    bool voice;  // the voice switch, else the music switch
    bool startsOn;
    const char* imageAtBuild;
    const char* imageAfterTap;
    const char* volumeOp;
    float volumeAfterTap;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class MainScreenSwitches : public MainScreenTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MainScreenSwitches, ATapFlipsTheSwitchItsImageAndItsVolume)
{
    const SwitchCase& c = GetParam();
    // A reference to the global, so the same name sets the state before build() and reads it back
    // after each tap.
    bool& flag = c.voice ? isPlayVocal : isPlayBackgroundMusic;
    flag = c.startsOn;
    build();
    engine::Sprite* button = c.voice ? title_->voiceButton : title_->musicButton;
    EXPECT_EQ(imageOf(button), c.imageAtBuild);

    // Drops what the build recorded, so that the two records counted below belong to the tap
    // alone.
    audio_->clear();
    tapOn(button);
    EXPECT_EQ(flag, !c.startsOn);
    EXPECT_EQ(imageOf(button), c.imageAfterTap);
    // The tap sound, then the volume.
    const auto& records = audio_->records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].op, "playEffect");
    EXPECT_EQ(records[0].file, "Other button.mp3");
    EXPECT_EQ(records[1].op, c.volumeOp);
    EXPECT_EQ(records[1].volume, c.volumeAfterTap);

    // This second tap comes at once, while the first tap's bounce is still running, and must
    // change nothing.
    tapOn(button);
    EXPECT_EQ(flag, !c.startsOn) << "a switch still bouncing ignores taps";
    // After 0.4 s the bounce is over, and the next tap brings the flag and the image back to where
    // they began. Each row thus covers both directions of its switch.
    advanceTo(now() + 0.4);
    tapOn(button);
    EXPECT_EQ(flag, c.startsOn);
    EXPECT_EQ(imageOf(button), c.imageAtBuild);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, MainScreenSwitches,
    ::testing::Values(
        SwitchCase{"MusicOff", false, true, "setting0.png", "setting01.png", "musicVolume", 0.0f},
        SwitchCase{"MusicOn", false, false, "setting01.png", "setting0.png", "musicVolume", 1.0f},
        SwitchCase{"VoiceOff", true, true, "setting1.png", "setting11.png", "effectsVolume", 0.0f},
        SwitchCase{"VoiceOn", true, false, "setting11.png", "setting1.png", "effectsVolume", 1.0f}),
    [](const auto& p) { return std::string(p.param.name); });

// Going to the background silences both channels whatever the switches say; coming back restores
// each by its own flag. With music off and voice on that gives 0 and 1, so a return that simply
// set both to 1 would fail here.
TEST_F(MainScreenTest, TheSwitchesAndTheLifecycleVolumesAgree)
{
    build();
    tapOn(title_->musicButton);  // music off, voice on
    app_.applicationDidEnterBackground();
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getEffectsVolume(), 0.0f);
    app_.applicationWillEnterForeground();
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getEffectsVolume(), 1.0f);
}

// The ad flag decides both the transition and the number of interstitials. The duration is text
// because the trace records it so.
struct PlayCase {
    const char* name;
    bool adFromService;
    const char* transition;
    const char* duration;
    std::size_t interstitials;
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class MainScreenPlay : public MainScreenTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(MainScreenPlay, OpensTheLevelMapAfterTheBounce)
{
    isshowFullAdAtLevelScreenFromService = GetParam().adFromService;
    build();
    // By 2.0 s the calls made at build and at 1 s are past, so after the clearing below the trace
    // holds only what the tap causes.
    advanceTo(2.0);
    trace_->clear();
    audio_->clear();
    tapOn(title_->playButton);
    const double tappedAt = now();
    ASSERT_FALSE(audio_->records("stopAllEffects").empty());
    EXPECT_EQ(audio_->records("playEffect").at(0).file, "ToolCompleteParticle.mp3");
    EXPECT_EQ(trace_->javaMethods(), std::vector<std::string>{"hideMore"});
    // Both listeners go off with the tap itself, not with the scene change 0.3 s later, so no
    // second input can start another change in between.
    EXPECT_FALSE(title_->touchListener->isEnabled());
    EXPECT_FALSE(title_->keyboardListener->isEnabled());

    // A repeated tap during the bounce: the check below still expects a single replacement.
    tapOn(title_->playButton);
    advanceTo(tappedAt + 0.35);
    const auto replaces = trace_->replaces();
    expectOnceAt(replaces, tappedAt + 0.3, "the level map");
    expectReplacement(replaces[0], "LevelScreen", GetParam().transition, GetParam().duration);
    EXPECT_EQ(trace_->java("showInterstitialAd").size(), GetParam().interstitials);
}

INSTANTIATE_TEST_SUITE_P(Ads, MainScreenPlay,
                         ::testing::Values(PlayCase{"WithInterstitial", true, "fade", "0.1", 1},
                                           PlayCase{"WithoutInterstitial", false, "roundFade", "0.6", 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// The tap at 0.5 s comes before the 1 s moment, so the promotion button, the pop-up, the voice and
// the back key must all be called off; checking at 1.2 s shows that none slipped through during
// the change of scene.
TEST_F(MainScreenTest, PlayInTheFirstSecondCancelsWhatThatSecondWouldBring)
{
    build();
    advanceTo(0.5);
    tapOn(title_->playButton);
    advanceTo(1.2);
    EXPECT_TRUE(trace_->java("showMore").empty());
    EXPECT_TRUE(trace_->java("mainScreenTrue").empty());
    EXPECT_TRUE(trace_->played("talvorin part 2.mp3").empty());
    EXPECT_FALSE(title_->keyboardListener->isEnabled());
    advanceTo(2.0);
    EXPECT_EQ(runningScene(), "LevelScreen");
    // getInstance is the Java call the back key leads to, and no key was pressed here.
    EXPECT_TRUE(trace_->java("getInstance").empty());
}

TEST_F(MainScreenTest, TheBrideSmilesOnceForTapsWithinThreeSeconds)
{
    build();
    const engine::Rect box = title_->bride->getBoundingBox();
    // Taps the middle of the bounding box as it stood at build; the same point serves all three
    // taps.
    const engine::Vec2 middle{box.getMidX(), box.getMidY()};
    tapAt(title_, middle);
    EXPECT_EQ(trace_->played("Look_smile.mp3").size(), 1u);
    // The smile is the current entry at once rather than waiting behind the idle poses.
    EXPECT_EQ(brideQueue(title_).front(), "Look_smile");
    advanceTo(now() + 2.0);
    tapAt(title_, middle);
    EXPECT_EQ(trace_->played("Look_smile.mp3").size(), 1u);
    // This tap comes 3.1 s after the first but only 1.1 s after the ignored one, so it also shows
    // that an ignored tap doesn't start the three seconds again.
    advanceTo(now() + 1.1);
    tapAt(title_, middle);
    EXPECT_EQ(trace_->played("Look_smile.mp3").size(), 2u);
}

struct IdleCase {
    const char* name;
    // The scripted random number; its remainder by 3 picks the pose, so 5 gives 5 % 3 = 2, the
    // same pose as draw 2.
    std::uint32_t draw;
    const char* pose;
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class MainScreenIdles : public MainScreenTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(MainScreenIdles, TheBrideQueuesARandomPoseThenIdleThenIdleEB)
{
    // Must stand before build(), so that the screen's first draw already comes from the script.
    engine::ScopedRandomSequence draws({GetParam().draw});
    build();
    // One frame is enough for the cycle to be queued behind the starting "Idle".
    advanceFrames(1);
    EXPECT_EQ(brideQueue(title_), (std::vector<std::string>{"Idle", GetParam().pose, "Idle", "Idle_EB"}));
}

INSTANTIATE_TEST_SUITE_P(Draws, MainScreenIdles,
                         ::testing::Values(IdleCase{"Idle", 0, "Idle"}, IdleCase{"IdleEB", 1, "Idle_EB"},
                                           IdleCase{"Happy", 2, "Happy"}, IdleCase{"Wraps", 5, "Happy"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MainScreenTest, TheIdleCycleGoesOnForEver)
{
    engine::ScopedRandomSequence draws({2});
    build();
    // Long enough for the first queue to play out if nothing refilled it; at least two entries
    // then mean that the cycle is still adding poses.
    advanceTo(30.0);
    const auto queue = brideQueue(title_);
    ASSERT_FALSE(queue.empty());
    EXPECT_GE(queue.size(), 2u) << "a pose always waits behind the current one";
}

// The request to open the page is read from the trace. The host comes from the constant, so only
// the scheme and the path are spelled out here.
TEST_F(MainScreenTest, ThePrivacyLinkOpensThePolicyPage)
{
    build();
    tapOn(title_->privacyLabel);
    const auto urls = trace_->find("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].event.fieldText("url"),
              std::string("https://") + kPrivacyPolicyHost + "/home/privacy-policy");
}

class MainScreenBackKey : public MainScreenTest, public ::testing::WithParamInterface<MomentCase> {};

// The title stays the running scene in both rows: the key makes one Java call and changes no scene
// by itself.
TEST_P(MainScreenBackKey, HandsOverToTheJavaPartFromOneSecondOn)
{
    build();
    advanceTo(GetParam().at);
    pressBack();
    EXPECT_EQ(trace_->java("getInstance").size(), GetParam().acts ? 1u : 0u);
    EXPECT_EQ(runningScene(), "MainScreen");
}

INSTANTIATE_TEST_SUITE_P(Times, MainScreenBackKey,
                         ::testing::Values(MomentCase{"FirstSecond", 0.5, false},
                                           MomentCase{"Later", 1.5, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
