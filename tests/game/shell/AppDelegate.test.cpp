/*
 * Launches the app delegate and checks what it leaves behind: saved keys, global values, director
 * and view settings, the analytics call and the volumes around a trip to the background. The
 * launch takes "SpineResetData" as the last index and works from 1000 up to it, storing a false
 * "SpineDataFlag_<name>" for the name under each index key, or for an empty name where there is
 * none. A test must therefore fill the store before it launches. The order and number of writes
 * are read from a trace opened beforehand, the end state from the store itself.
 */
#include "game/shell/AppDelegate.hpp"

#include "engine/core/Trace.hpp"

#include "game/GameFixture.hpp"
#include "game/bridge/BridgeConfig.hpp"
#include "game/honeymoon/SunScreen_Option.hpp"
#include "game/shell/Globals.hpp"
#include "game/toolkit/Globals.hpp"

#include <algorithm>
#include <climits>
#include <iterator>
#include <map>
#include <vector>

namespace {

using engine::UserDefault;

// Shared by the launch tests and the reset test, so that both are held to one pattern. In both
// arrays -1 means nothing chosen, while 0 is a real choice, item 0.
void expectChoiceStartPattern()
{
    // Entries 10 to 14 are the five jewellery categories, which start at item 0, none.
    const std::vector<int> counterR = {0, -1, -1, -1, 0, -1, -1, -1, -1, -1,
                                       0, 0,  0,  0,  0, -1, -1, -1, -1, -1};
    // Entry 0 is the dress category: -1 there leaves the bride in her default dress, with no item
    // tinted.
    const std::vector<int> counterRWD = {-1, 0,  0,  0,  0,  0,  0,  0,  -1, -1,
                                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Copying each array whole into a vector makes the comparison cover its length too, so an
    // array that grows or shrinks also fails here.
    EXPECT_EQ(std::vector<int>(std::begin(Counter_R), std::end(Counter_R)), counterR);
    EXPECT_EQ(std::vector<int>(std::begin(Counter_R_WD), std::end(Counter_R_WD)), counterRWD);
}

class AppDelegateLaunch : public gametest::GameFixture {
  protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Comes after the base set-up, so that the launch in the test body is what brings in the
        // next scene.
        stopScene();
    }

    // Launches and counts the "SpineDataFlag_..." keys the launch stored.
    std::vector<std::string> launchAndCollectSpineFlags()
    {
        // Opened before the launch so that the launch's own store writes are captured.
        engine::TraceCapture trace;
        EXPECT_TRUE(app_.applicationDidFinishLaunching());
        std::vector<std::string> flags;
        // rfind with position 0 can match only at the start of the key, so this is a prefix test.
        // Only "set" events count; keys are kept in the order written, repeats included, which
        // lets the callers check both.
        for (const auto& e : trace.events("settings"))
            if (e.fieldText("op") == "set" && e.fieldText("key").rfind("SpineDataFlag_", 0) == 0)
                flags.push_back(e.fieldText("key"));
        return flags;
    }

    AppDelegate app_;
};

TEST_F(AppDelegateLaunch, FirstLaunchRunsNoPassAndWritesTheBookkeepingKeys)
{
    // With no "SpineResetData" stored there is no last index, so no flag is written. The launch
    // still stores 1000, so the next one has a pass to run for index 1000.
    EXPECT_TRUE(launchAndCollectSpineFlags().empty());
    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("SpineResetData"), 1000);
    EXPECT_EQ(store->getIntegerForKey("SpineIndex"), 1);
    EXPECT_TRUE(store->hasKey("IsAppOpenFirsTime_Spine"));
    // The default passed is the opposite of the expected value, so a missing key would read as
    // true and fail.
    EXPECT_FALSE(store->getBoolForKey("IsAppOpenFirsTime_Spine", true));
    EXPECT_EQ(store->getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_EQ(store->getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(store->hasKey("Ad_Gravity_Bottom"));
    EXPECT_FALSE(store->getBoolForKey("Ad_Gravity_Bottom", true));
}

struct SpineResetCase {
    const char* name;
    // The last index to run, stored as "SpineResetData" before the launch; a value below 1000
    // gives no pass.
    int stored;
    std::vector<std::pair<std::string, std::string>> names;  // "%d" key -> stored skeleton name
    std::vector<std::string> flags;                          // the flag keys set, in order
};

// GoogleTest finds this overload through the namespace of the argument and prints the case name in
// a failure message instead of the raw bytes.
void PrintTo(const SpineResetCase& c, std::ostream* os) { *os << c.name; }

// AppDelegateLaunch already brings in the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class SpineReset : public AppDelegateLaunch, public ::testing::WithParamInterface<SpineResetCase> {};

TEST_P(SpineReset, RunsOnePassPerIndexFrom1000AndResetsTheKey)
{
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("SpineResetData", GetParam().stored);
    for (const auto& [key, value] : GetParam().names)
        store->setStringForKey(key, value);
    // Compares order as well as content: flags must be set in ascending index order.
    EXPECT_EQ(launchAndCollectSpineFlags(), GetParam().flags);
    for (const std::string& flag : GetParam().flags) {
        EXPECT_TRUE(store->hasKey(flag));
        EXPECT_FALSE(store->getBoolForKey(flag, true));
    }
    // The index returns to 1000 whatever was stored, even for 999 or 1, where no pass ran.
    EXPECT_EQ(store->getIntegerForKey("SpineResetData"), 1000);
}

// In "ThreePasses" the limit 1002 gives the indices 1000, 1001 and 1002. Nothing is stored under
// "1001", so the middle flag has an empty name, and the last name shows that non-ASCII UTF-8 bytes
// pass into the key unchanged. In "Below1000" a name is stored under "999", but that index lies
// before the first one and is not used.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpineReset,
    ::testing::Values(SpineResetCase{"Below1000", 999, {{"999", "x"}}, {}}, SpineResetCase{"One", 1, {}, {}},
                      SpineResetCase{"LaterLaunchNothingStored", 1000, {}, {"SpineDataFlag_"}},
                      SpineResetCase{"LaterLaunchNamed", 1000, {{"1000", "Bride"}}, {"SpineDataFlag_Bride"}},
                      SpineResetCase{"ThreePasses",
                                     1002,
                                     {{"1000", "a"}, {"1002", "c \xE2\x9C\xBF"}},
                                     {"SpineDataFlag_a", "SpineDataFlag_", "SpineDataFlag_c \xE2\x9C\xBF"}}),
    [](const auto& p) { return std::string(p.param.name); });

struct FlagNamesCase {
    const char* name;
    int limit;
    std::map<int, std::string> stored;
    std::vector<std::string> names;
};

void PrintTo(const FlagNamesCase& c, std::ostream* os) { *os << c.name; }

// Needs no game fixture: the function under test is static and works only on its arguments,
// without a store or a launch.
class SpineFlagNames : public ::testing::TestWithParam<FlagNamesCase> {};

// What a pass per index from 1000 to the limit would clear, each name once, in first-reached
// order, whatever the limit: the int maximum is as quick as 1000.
TEST_P(SpineFlagNames, AreWhatOnePassPerIndexWouldClear)
{
    EXPECT_EQ(AppDelegate::spineFlagNames(1000, GetParam().limit, GetParam().stored), GetParam().names);
}

// Unnamed indices share the empty name, so however long a gap is it adds one "" at the place it is
// first reached. "GapAfter" runs from 1000 to 1005: 1000 gives "a", and 1001 to 1005 together give
// a single "". With INT_MAX as the limit, a plain int counter could not step past the last index
// without overflowing, so those cases also cover the end of the range.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpineFlagNames,
    ::testing::Values(
        FlagNamesCase{"BelowTheFirst", 999, {{999, "x"}}, {}},
        FlagNamesCase{"OneIndexNoName", 1000, {}, {""}},
        FlagNamesCase{"EveryIndexNamed", 1001, {{1000, "a"}, {1001, "b"}}, {"a", "b"}},
        FlagNamesCase{"GapBetween", 1002, {{1000, "a"}, {1002, "c"}}, {"a", "", "c"}},
        FlagNamesCase{"GapFirst", 1001, {{1001, "b"}}, {"", "b"}},
        FlagNamesCase{"GapAfter", 1005, {{1000, "a"}}, {"a", ""}},
        FlagNamesCase{"OutsideTheRangeIgnored",
                      1001,
                      {{5, "low"}, {1000, "a"}, {1001, "b"}, {1002, "high"}},
                      {"a", "b"}},
        FlagNamesCase{"RepeatedNameOnce", 1002, {{1000, "a"}, {1001, "a"}, {1002, "a"}}, {"a"}},
        FlagNamesCase{"AtTheIntMaximum", INT_MAX, {{1000, "a"}, {INT_MAX, "z"}}, {"a", "", "z"}},
        FlagNamesCase{
            "IntMaximumAllNamedButOne", INT_MAX, {{INT_MAX - 1, "y"}, {INT_MAX, "z"}}, {"", "y", "z"}}),
    [](const auto& p) { return std::string(p.param.name); });

// A stored index at the int maximum with thousands of index keys: the launch clears each
// stored name once, flushes once for all of them, and returns at once (it used to spend about
// two billion passes, and a flush per key).
TEST_F(AppDelegateLaunch, HugeStoredIndexIsResetAtOnceWithOneFlush)
{
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("SpineResetData", INT_MAX);
    // Stores 3000 names, for the indices 1000 to 3999; everything from 4000 to INT_MAX is one
    // unnamed gap.
    for (int k = 1000; k < 4000; ++k)
        store->setStringForKey(std::to_string(k), "s" + std::to_string(k));
    // Reads as 1000 when parsed as a number, but is not how index 1000 is written, so it must not
    // be taken for that index's key.
    store->setStringForKey("01000", "not an index key");
    // Flushed before the trace opens, so that the set-up's own writes are not part of the flush
    // count below.
    store->flush();

    engine::TraceCapture trace;
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    std::size_t flags = 0, flushesBeforeBookkeeping = 0;
    bool bookkeeping = false;
    for (const auto& e : trace.events("settings")) {
        // The first write of "SpineIndex" marks the end of the flag work. From that event on
        // everything is skipped, so later flushes do not count against the single one allowed for
        // the flags.
        if (e.fieldText("op") == "set" && e.fieldText("key") == "SpineIndex") bookkeeping = true;
        if (bookkeeping) continue;
        if (e.fieldText("op") == "set" && e.fieldText("key").rfind("SpineDataFlag_", 0) == 0) ++flags;
        if (e.fieldText("op") == "flush") ++flushesBeforeBookkeeping;
    }
    EXPECT_EQ(flags, 3001u);  // s1000 ... s3999, and "" for the indices from 4000 on
    EXPECT_EQ(flushesBeforeBookkeeping, 1u);
    EXPECT_FALSE(store->getBoolForKey("SpineDataFlag_s3999", true));
    EXPECT_FALSE(store->hasKey("SpineDataFlag_not an index key"));
    EXPECT_EQ(store->getIntegerForKey("SpineResetData"), 1000);
}

// Launches whose index names change leave one flag each, not one more per launch: a false flag
// no index key names any more reads as an absent one and is removed; a flag set true is kept.
TEST_F(AppDelegateLaunch, StaleFalseFlagsGoSoTheStoreDoesNotGrowPerLaunch)
{
    UserDefault* store = UserDefault::getInstance();
    // No index key names "Shown", but its flag is true, so it must outlive all four launches.
    store->setBoolForKey("SpineDataFlag_Shown", true);
    for (const char* name : {"Bride", "Groom", "Priest", "Guest"}) {
        // Needed in the first round above all: without a stored index the launch would count as a
        // first one and run no pass.
        store->setIntegerForKey("SpineResetData", 1000);
        store->setStringForKey("1000", name);
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
        std::vector<std::string> flags;
        for (const std::string& key : store->getKeys())
            if (key.rfind("SpineDataFlag_", 0) == 0) flags.push_back(key);
        // Sorted so that the check does not depend on the order of getKeys. All four names sort
        // before "Shown", which therefore comes second in the expected list. In the second round,
        // for example, the list is Groom and Shown: Bride's false flag has gone.
        std::sort(flags.begin(), flags.end());
        EXPECT_EQ(flags,
                  (std::vector<std::string>{"SpineDataFlag_" + std::string(name), "SpineDataFlag_Shown"}))
            << name;
        EXPECT_FALSE(store->getBoolForKey("SpineDataFlag_" + std::string(name), true));
    }
    EXPECT_TRUE(store->getBoolForKey("SpineDataFlag_Shown", false));
}

TEST_F(AppDelegateLaunch, MovesTheGlobalsToTheirRunValues)
{
    app_.applicationDidFinishLaunching();
    std::vector<int> ids;
    for (int i = 1; i <= 19; ++i)
        ids.push_back(i);
    // The whole list is compared, so ids must run from 1 to 19 in order, with none left over from
    // an earlier fill.
    EXPECT_EQ(NavigationIndex, ids);
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 120);
    EXPECT_EQ(I5_Width1, 44);
    expectChoiceStartPattern();
}

// The launch values a scene test starts from are the launch's own, and the load values a test
// goes back to cover every global (the phone flag and the sunscreen choice too).
TEST_F(AppDelegateLaunch, LoadValuesComeBackAndTheLaunchValuesAreTheLaunchsOwn)
{
    // Values that differ from the load values, so that the checks after restoreLoadValues prove
    // each one was put back.
    isIphone = true;
    SelectedSunScreen = 3;
    RunningLevel = 9;
    MoreAppExtras = {1};
    restoreLoadValues();
    EXPECT_FALSE(isIphone);
    EXPECT_EQ(SelectedSunScreen, 0);
    EXPECT_EQ(RunningLevel, 1);
    EXPECT_TRUE(MoreAppExtras.empty());
    EXPECT_TRUE(NavigationIndex.empty());
    EXPECT_FALSE(isIphone5);

    applyLaunchValues();
    const std::vector<int> navigation = NavigationIndex;
    // The flag is turned into an int so that all three values fit one array and can be compared
    // together.
    const int widths[] = {isIphone5 ? 1 : 0, I5_Width, I5_Width1};
    // Goes back to the load values before the real launch; otherwise the comparison could pass on
    // what applyLaunchValues had left in the globals.
    restoreLoadValues();
    app_.applicationDidFinishLaunching();
    EXPECT_EQ(NavigationIndex, navigation);
    EXPECT_EQ((std::vector<int>{isIphone5 ? 1 : 0, I5_Width, I5_Width1}),
              std::vector<int>(std::begin(widths), std::end(widths)));
    expectChoiceStartPattern();
}

TEST_F(AppDelegateLaunch, SetsUpTheDirectorAndRunsTheSplash)
{
    engine::TraceCapture trace;
    engine::Director* director = engine::Director::getInstance();
    // Both settings start away from the expected values, so the checks below show that the launch
    // itself wrote them.
    director->setDisplayStats(true);
    director->setAnimationInterval(0.5);
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    advance(1.0 / 60.0);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    // An ASSERT, because the next lines go through this pointer; an EXPECT would carry on and
    // dereference null.
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "AndroidSampleProject");
    EXPECT_EQ(director->getOpenGLView()->getResolutionPolicy(), engine::ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(director->getWinSize().width, 1024.0f);
    // EXACT_FIT stretches the design size over the whole view, so the window size stays 1024 by
    // 768 whatever the shape of the screen.
    EXPECT_EQ(director->getWinSize().height, 768.0f);
    const auto scenes = trace.events("scene");
    // Exactly one scene may run in the launch and its first frame; the ASSERT also guards the
    // index below.
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].fieldText("class"), "SplashScreen");
}

TEST_F(AppDelegateLaunch, KeepsTheViewTheHostMade)
{
    engine::Director* director = engine::Director::getInstance();
    // Set before the launch, which makes a view of its own only when the director has none. The
    // name tells the two apart: a replaced view would be called "AndroidSampleProject".
    director->setOpenGLView(engine::GLView::create("bridal"));
    app_.applicationDidFinishLaunching();
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "bridal");
}

TEST_F(AppDelegateLaunch, GivesTheTrackerItsIdentifier)
{
    engine::TraceCapture trace;
    app_.applicationDidFinishLaunching();
    // The analytics calls only: the splash it runs makes calls of its own.
    std::vector<engine::TraceEvent> calls;
    for (const engine::TraceEvent& call : trace.events("java"))
        if (call.fieldText("role") == "analytics") calls.push_back(call);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fieldText("method"), "setTrackerWithTrackingId");
    // The arguments are traced as a JSON array, here with one string: the identifier in quotes
    // between square brackets.
    EXPECT_EQ(calls[0].fieldText("args"), std::string("[\"") + kAnalyticsTrackerId + "\"]");
}

// Only asks for the attributes and never launches, so it needs no fixture.
TEST(AppDelegateContext, AsksForEightBitColourDepthAndStencil)
{
    AppDelegate app;
    const engine::GLContextAttrs attrs = app.prepareGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
}

struct VolumeCase {
    const char* name;
    bool music;
    bool voice;
    // The volumes expected after the return to the foreground: 1 where the switch is on, 0 where
    // it is off.
    float musicVolume;
    float effectsVolume;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class AppDelegateLifecycle : public gametest::GameFixture, public ::testing::WithParamInterface<VolumeCase> {
  protected:
    AppDelegate app_;
};

TEST_P(AppDelegateLifecycle, BackgroundMutesAndForegroundRestoresWhatTheSwitchesAllow)
{
    isPlayBackgroundMusic = GetParam().music;
    isPlayVocal = GetParam().voice;
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    engine::Director* director = engine::Director::getInstance();
    // The second round shows that muting does not become the state to return to: with both
    // switches on the volumes go 1, 0, 1, 0, 1. Had the first trip stored the muted 0 as the
    // volume to restore, the second check would fail.
    for (int round = 0; round < 2; ++round) {
        app_.applicationDidEnterBackground();
        EXPECT_TRUE(director->isPaused());
        EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
        EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
        app_.applicationWillEnterForeground();
        EXPECT_FALSE(director->isPaused());
        EXPECT_EQ(audio->getBackgroundMusicVolume(), GetParam().musicVolume);
        EXPECT_EQ(audio->getEffectsVolume(), GetParam().effectsVolume);
    }
    // One pause and one resume of the effects for each of the two rounds. The music is silenced
    // through its volume alone, so no "pauseMusic" call may appear.
    EXPECT_EQ(audio_->records("pauseAllEffects").size(), 2u);
    EXPECT_EQ(audio_->records("resumeAllEffects").size(), 2u);
    EXPECT_TRUE(audio_->records("pauseMusic").empty());
}

// All four switch combinations, so that a mix-up of the two switches shows: in "MusicOffVoiceOn"
// the music must stay at 0 while the effects come back to 1.
INSTANTIATE_TEST_SUITE_P(Switches, AppDelegateLifecycle,
                         ::testing::Values(VolumeCase{"BothOn", true, true, 1.0f, 1.0f},
                                           VolumeCase{"MusicOffVoiceOn", false, true, 0.0f, 1.0f},
                                           VolumeCase{"MusicOnVoiceOff", true, false, 1.0f, 0.0f},
                                           VolumeCase{"BothOff", false, false, 0.0f, 0.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ChoiceArrays, ResetGivesTheStartPattern)
{
    // 7 occurs in neither start pattern, so an element the reset skipped would show up in the
    // comparison.
    std::fill(std::begin(Counter_R), std::end(Counter_R), 7);
    std::fill(std::begin(Counter_R_WD), std::end(Counter_R_WD), 7);
    resetChoiceArrays();
    expectChoiceStartPattern();
}

}  // namespace
