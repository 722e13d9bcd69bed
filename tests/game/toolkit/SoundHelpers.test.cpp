/*
 * Checks the sound helpers through the calls recorded by the fixture's audio engine. Plain effects
 * play at once and must not touch TagVocal, the global id of the current voice line. PlayVocal
 * runs as an action on a host node: after the delay it stops the id in TagVocal, plays the new
 * line and stores its id, so cancelling the host's actions in time cancels the line.
 * PlayAppreciation does the same without a delay, choosing the file by kind and random draw.
 */
#include "game/toolkit/SoundHelpers.hpp"

#include "CaseNames.hpp"
#include "ToolkitFixture.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/Node.hpp"

#include <gtest/gtest.h>

using engine::Node;
using engine::ScopedRandomSequence;

namespace {

using toolkittest::PrintTo;

using SoundHelpers = toolkittest::ToolkitFixture;

struct PlainCase {
    const char* name;
    void (*play)();
    std::uint32_t draw;
    const char* file;
};

class PlainSounds : public SoundHelpers, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(PlainSounds, PlayOneUnloopedEffectAndLeaveTheVoiceAlone)
{
    const PlainCase& c = GetParam();
    // A made-up id: if a plain effect stopped the voice or stored its own id, the checks on
    // stopped() and TagVocal below would show it.
    TagVocal = 7;
    ScopedRandomSequence draws({c.draw});
    c.play();
    const auto plays = audio_->records("playEffect");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, c.file);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[0].pitch, 1.0f);
    EXPECT_EQ(plays[0].pan, 0.0f);
    EXPECT_EQ(plays[0].gain, 1.0f);
    EXPECT_TRUE(stopped().empty());
    EXPECT_EQ(TagVocal, 7u);
}

// Helpers with one fixed file use draw 0. SparkleSound picks among four files counted from 1: draw
// 7 gives 7 % 4 + 1 = 4, and draw 9 gives 2. PlaySparkle's files are numbered from 2, so draw 0
// gives 2 and draw 3 gives 5, while draw 14 wraps round to 4.
INSTANTIATE_TEST_SUITE_P(
    Table, PlainSounds,
    ::testing::Values(PlainCase{"Tap", TapSound, 0, "common pick.mp3"},
                      PlainCase{"TapButton", TapButtonSound, 0, "Tap Button.mp3"},
                      PlainCase{"MainPanelTap", MainPanelTapSound, 0, "main panel tap.mp3"},
                      PlainCase{"Pick", PickSound, 0, "common pick.mp3"},
                      PlainCase{"PopupOpen", PopupOpenSound, 0, "window pop up open.mp3"},
                      PlainCase{"PopupClose", PopupCloseSound, 0, "window pop up close.mp3"},
                      PlainCase{"Put", PutSound, 0, "put sound.mp3"},
                      PlainCase{"ToolEntry", ToolEntrySound, 0, "tool entry.mp3"},
                      PlainCase{"SparkleDraw0", SparkleSound, 0, "tap sparkle 1.mp3"},
                      PlainCase{"SparkleDraw7", SparkleSound, 7, "tap sparkle 4.mp3"},
                      PlainCase{"SparkleDraw9", SparkleSound, 9, "tap sparkle 2.mp3"},
                      PlainCase{"PlaySparkleDraw0", PlaySparkle, 0, "Sparkle 2.mp3"},
                      PlainCase{"PlaySparkleDraw3", PlaySparkle, 3, "Sparkle 5.mp3"},
                      PlainCase{"PlaySparkleDraw14", PlaySparkle, 14, "Sparkle 4.mp3"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(SoundHelpers, PlaySfxPlaysTheGivenFileAndStopAllEffectsIsTheOnlyWayToCutIt)
{
    allowMissingAsset("splash.mp3");
    playSFX("splash.mp3");
    audioEngine()->stopAllEffects();
    EXPECT_EQ(played(), std::vector<std::string>{"splash.mp3"});
    // Stopping all effects is recorded as a call of its own, not as a stop of a single id, so this
    // list stays empty.
    EXPECT_TRUE(stopped().empty());
    EXPECT_EQ(audio_->records("stopAllEffects").size(), 1u);
}

// Adds a host node to the running scene, since PlayVocal's delay only advances while its host is
// there. The scene owns the node; host_ is a plain pointer.
class PlayVocalTest : public SoundHelpers {
  protected:
    void SetUp() override
    {
        SoundHelpers::SetUp();
        host_ = Node::create();
        scene()->addChild(host_);
    }
    Node* host_ = nullptr;
};

TEST_F(PlayVocalTest, TheFirstLineStopsIdZeroThenPlaysAfterItsDelay)
{
    PlayVocal(host_, 0.5f, "Apply some soap.mp3");
    advance(0.45);
    EXPECT_TRUE(played().empty());
    advance(0.1);
    // The stop is issued even though no line has played yet, so it carries id 0.
    EXPECT_EQ(stopped(), std::vector<unsigned>{0u});
    EXPECT_EQ(played(), std::vector<std::string>{"Apply some soap.mp3"});
    EXPECT_EQ(TagVocal, lastPlayedId());
}

TEST_F(PlayVocalTest, ZeroDelayStartsAtTheNextActionUpdateNotDuringTheCall)
{
    allowMissingAsset("line.mp3");
    PlayVocal(host_, 0.0f, "line.mp3");
    EXPECT_TRUE(played().empty());
    advanceFrames(1);
    EXPECT_EQ(played(), std::vector<std::string>{"line.mp3"});
}

TEST_F(PlayVocalTest, TheNextLineCutsTheCurrentOne)
{
    allowMissingAsset("first.mp3");
    allowMissingAsset("second.mp3");
    PlayVocal(host_, 1.0f, "first.mp3");
    // Both delays run side by side on the host, each counted from its own call: the second line is
    // due at 5.0 s, not at 6.0 s.
    PlayVocal(host_, 5.0f, "second.mp3");
    advance(1.05);
    const unsigned first = TagVocal;
    EXPECT_EQ(played(), std::vector<std::string>{"first.mp3"});
    advance(4.0);
    EXPECT_EQ(played(), (std::vector<std::string>{"first.mp3", "second.mp3"}));
    // The second stop names the first line's id, which didn't exist when either call was made.
    // TagVocal is therefore read when the delay ends, not when PlayVocal is called.
    EXPECT_EQ(stopped(), (std::vector<unsigned>{0u, first}));
    EXPECT_EQ(TagVocal, lastPlayedId());
    EXPECT_NE(TagVocal, first);
}

TEST_F(PlayVocalTest, TheHostIsBusyForTheDelayAndTwoSeconds)
{
    allowMissingAsset("line.mp3");
    PlayVocal(host_, 1.0f, "line.mp3");
    // The action lasts the 1.0 s delay plus 2 s, so it still runs at 2.95 s and is gone at 3.05 s.
    // Code that waits for the host to become idle depends on this tail, which is fixed and not
    // tied to the length of the sound.
    advance(2.95);
    EXPECT_EQ(host_->getNumberOfRunningActions(), 1u);
    advance(0.1);
    EXPECT_EQ(host_->getNumberOfRunningActions(), 0u);
}

TEST_F(PlayVocalTest, TheFileNameIsCopiedAtTheCall)
{
    allowMissingAsset("kept.mp3");
    std::string file = "kept.mp3";
    PlayVocal(host_, 0.1f, file);
    // Changed while the delay is still running; a kept reference would play the new name.
    file = "changed.mp3";
    advance(0.2);
    EXPECT_EQ(played(), std::vector<std::string>{"kept.mp3"});
}

struct CancelCase {
    const char* name;
    void (*cancel)(Node* host);
};

// Runs each test with both ways of ending the host's actions, stopping them and removing the host
// from the scene.
class PlayVocalCancel : public PlayVocalTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(PlayVocalCancel, BeforeTheDelayEndsNothingPlaysAndTheChannelKeepsItsLine)
{
    TagVocal = 3;
    PlayVocal(host_, 1.0f, "line.mp3");
    advance(0.5);
    // Cancelled at 0.5 s of a 1.0 s delay. The stop belongs to the delayed part as well, so the
    // line already on the channel is neither cut nor forgotten.
    GetParam().cancel(host_);
    advance(2.0);
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(stopped().empty());
    EXPECT_EQ(TagVocal, 3u);
}

TEST_P(PlayVocalCancel, AfterTheLineStartedItPlaysOn)
{
    allowMissingAsset("line.mp3");
    PlayVocal(host_, 0.5f, "line.mp3");
    advance(1.0);
    // The line started at 0.5 s, so only the 2 s tail is left to cancel and the sound goes on.
    // Removal may free the host, so host_ isn't used after this.
    GetParam().cancel(host_);
    advance(2.0);
    EXPECT_EQ(played(), std::vector<std::string>{"line.mp3"});
    EXPECT_EQ(stopped(), std::vector<unsigned>{0u});
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayVocalCancel,
    ::testing::Values(CancelCase{"StopAllActions", [](Node* host) { host->stopAllActions(); }},
                      CancelCase{"RemovedFromTheScene", [](Node* host) { host->removeFromParent(); }}),
    [](const auto& c) { return std::string(c.param.name); });

// What each draw of arc4random() plays for a kind ("" for nothing), and whether the kind cuts
// the current line at all.
struct PraiseCase {
    const char* name;
    int kind;
    bool cuts;
    // Indexed by the draw modulo 16; an empty entry means that nothing is played.
    std::array<const char*, 16> byDraw;
};

// Six files repeated in order, so entry i is file i % 6: entry 7 is beautiful.mp3 again.
constexpr std::array<const char*, 16> kStyleDraws = {
    "awesome.mp3", "beautiful.mp3", "fantatic.mp3", "nice.mp3", "pretty.mp3", "stylish.mp3",
    "awesome.mp3", "beautiful.mp3", "fantatic.mp3", "nice.mp3", "pretty.mp3", "stylish.mp3",
    "awesome.mp3", "beautiful.mp3", "fantatic.mp3", "nice.mp3"};
// The same pattern of six, with the last two files replaced.
constexpr std::array<const char*, 16> kSparkleDraws = {
    "awesome.mp3", "beautiful.mp3", "fantatic.mp3", "nice.mp3", "sparkling.mp3", "unique.mp3",
    "awesome.mp3", "beautiful.mp3", "fantatic.mp3", "nice.mp3", "sparkling.mp3", "unique.mp3",
    "awesome.mp3", "beautiful.mp3", "fantatic.mp3", "nice.mp3"};
// Here all 16 draws have an outcome of their own instead of repeating after six: 8 and 9 share a
// file, and 2, 6, 13, 14 and 15 are silent.
constexpr std::array<const char*, 16> kOrnamentDraws = {
    "amazing.mp3",           // 0
    "awesome.mp3",           // 1
    "",                      // 2
    "beautiful.mp3",         // 3
    "impressive.mp3",        // 4
    "lovely.mp3",            // 5
    "",                      // 6
    "nice anklet.mp3",       // 7
    "perfect.mp3",           // 8
    "perfect.mp3",           // 9
    "pretty.mp3",            // 10
    "so different.mp3",      // 11
    "sparkling anklet.mp3",  // 12
    "",                      // 13
    "",                      // 14
    "",                      // 15
};
constexpr std::array<const char*, 16> kNothing = {"", "", "", "", "", "", "", "",
                                                  "", "", "", "", "", "", "", ""};

class PlayAppreciationKinds : public SoundHelpers, public ::testing::WithParamInterface<PraiseCase> {};

TEST_P(PlayAppreciationKinds, EveryDrawOfTheKind)
{
    const PraiseCase& c = GetParam();
    // Sixteen draws in a row reach every remainder of both 6 and 16, so each choice of each kind
    // is tried at least twice for six and once for 16.
    for (std::uint32_t draw = 0; draw < 16; ++draw) {
        SCOPED_TRACE(draw);
        // Records and TagVocal are reset for each draw, so a result can't come from the one
        // before.
        audio_->clear();
        TagVocal = 42;
        // The offset keeps the remainders while proving that large draws are reduced: 7 becomes
        // 103, which is still 1 modulo 6 and 7 modulo 16.
        ScopedRandomSequence sequence({draw + 96u});  // 96: a multiple of both 6 and 16
        PlayAppreciation(c.kind);
        // The current line is cut before the choice shows: kind 12 with draw 2 stops id 42 and
        // then plays nothing. TagVocal keeps 42 in that case, the id of a line already stopped.
        EXPECT_EQ(stopped(), c.cuts ? std::vector<unsigned>{42u} : std::vector<unsigned>{});
        const std::string expected = c.byDraw[draw];
        if (expected.empty()) {
            EXPECT_TRUE(played().empty());
            EXPECT_EQ(TagVocal, 42u);
        } else {
            EXPECT_EQ(played(), std::vector<std::string>{expected});
            EXPECT_EQ(TagVocal, lastPlayedId());
        }
    }
}

// Kinds 10 and 13 to 16 choose among six files and kind 12 among 16 outcomes. The silent rows
// cover the gap at 11, the neighbours 9 and 17, zero and a negative kind; these leave the current
// line playing.
INSTANTIATE_TEST_SUITE_P(Table, PlayAppreciationKinds,
                         ::testing::Values(PraiseCase{"Kind10", 10, true, kStyleDraws},
                                           PraiseCase{"Kind13", 13, true, kStyleDraws},
                                           PraiseCase{"Kind14", 14, true, kStyleDraws},
                                           PraiseCase{"Kind15", 15, true, kSparkleDraws},
                                           PraiseCase{"Kind16", 16, true, kSparkleDraws},
                                           PraiseCase{"Kind12", 12, true, kOrnamentDraws},
                                           PraiseCase{"Kind11", 11, false, kNothing},
                                           PraiseCase{"Kind0", 0, false, kNothing},
                                           PraiseCase{"Kind9", 9, false, kNothing},
                                           PraiseCase{"Kind17", 17, false, kNothing},
                                           PraiseCase{"KindNegative", -12, false, kNothing}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
