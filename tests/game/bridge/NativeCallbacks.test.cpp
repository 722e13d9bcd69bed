/*
 * Checks that what the Java side reports reaches the game's globals at the next frame and not
 * during the call. A test makes one or more callbacks, runs a frame with advance, and then
 * compares the globals and the debug lines. ScaleMyView also parses a number out of text and may
 * call back into Java, while PauseView and ResumeView act on the Director. The last test makes the
 * calls from a second thread, which is the reason for the delay.
 */
#include "game/bridge/NativeCallbacks.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/scene/Scene.hpp"

#include "game/GameFixture.hpp"

#include <atomic>
#include <climits>
#include <thread>

namespace {

class NativeCallbackStores : public gametest::GameFixture {
  protected:
    // The debug lines of the bridge written during `run`, in order.
    std::vector<std::string> linesOf(const std::function<void()>& run)
    {
        engine::LogCapture log;
        // The function passed in has to run a frame itself, since the capture ends when this
        // helper returns and the stores wait for the next frame.
        run();
        std::vector<std::string> lines;
        for (const auto& r : log.records())
            if (r.tag == "bridge") lines.push_back(r.message);
        return lines;
    }
};

TEST_F(NativeCallbackStores, ValuesReachTheGlobalsAtTheNextFrame)
{
    NativeCallbacks::getMorePath("/data/more/btn.png");
    NativeCallbacks::isMoreAppShowFromService(true);
    NativeCallbacks::isshowFullAdAtLevelScreenFromService(true);
    NativeCallbacks::FullAdClosedCallback(true);
    // Still the old values: Java may call from its own thread, and a store made right away would
    // race with the engine thread reading these globals.
    EXPECT_EQ(MoreAppPath, "");
    EXPECT_FALSE(isMoreAppShowFromService);
    advance(1.0 / 60.0);
    EXPECT_EQ(MoreAppPath, "/data/more/btn.png");
    EXPECT_TRUE(isMoreAppShowFromService);
    EXPECT_TRUE(isshowFullAdAtLevelScreenFromService);
    EXPECT_TRUE(FullAdClosed);
    // Switched back to show that the argument is stored; a callback that merely set the flag would
    // pass the checks above.
    NativeCallbacks::isMoreAppShowFromService(false);
    NativeCallbacks::FullAdClosedCallback(false);
    advance(1.0 / 60.0);
    EXPECT_FALSE(isMoreAppShowFromService);
    EXPECT_FALSE(FullAdClosed);
}

TEST_F(NativeCallbackStores, PathWritesItsTwoLines)
{
    const auto lines = linesOf([&] {
        // E2 9D A4 is one character in UTF-8, and its three bytes must reach the log unchanged.
        NativeCallbacks::getMorePath("more \xE2\x9D\xA4.png");
        advance(1.0 / 60.0);
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"MoreAppBTNImgPath : more \xE2\x9D\xA4.png", "img Path 1"}));
}

TEST_F(NativeCallbackStores, ImageListsReplaceWhatWasStoredAndLogEachEntry)
{
    // Leftovers that must be gone afterwards, as new lists replace old ones and are not appended.
    // The empty URL list passed below therefore has to leave MoreAppBTNImgUrl empty.
    MoreAppImgPath = {"old"};
    MoreAppBTNImgUrl = {"old"};
    const auto lines = linesOf([&] {
        NativeCallbacks::getMoreAppImgPath({"a.png", "b.png"}, {"http://a"});
        NativeCallbacks::getMoreAppBtnImgPath({"c.png"}, {});
        advance(1.0 / 60.0);
    });
    EXPECT_EQ(MoreAppImgPath, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(MoreAppImgUrl, (std::vector<std::string>{"http://a"}));
    EXPECT_EQ(MoreAppBTNImgPath, (std::vector<std::string>{"c.png"}));
    EXPECT_TRUE(MoreAppBTNImgUrl.empty());
    // Marker lines surround the entries and are written even when a list is empty. URLs of the
    // first callback carry the label MoreAppImgPath as well, and the button callback has one more
    // marker, img Path 2.
    EXPECT_EQ(lines, (std::vector<std::string>{"img Path", "MoreAppImgPath : a.png", "MoreAppImgPath : b.png",
                                               "img Path 1", "MoreAppImgPath : http://a", "img Path over",
                                               "img Path", "MoreAppBTNImgPath : c.png", "img Path 1",
                                               "img Path 2", "img Path over"}));
}

struct ExtrasCase {
    const char* name;
    // Elements 0, 1 and 2 become the display rate, the interstitial refresh rate and the button
    // refresh rate. Further ones, like the -8 in Four, are kept in MoreAppExtras and set no rate.
    std::vector<int> extras;
    int display;
    int interstitialRefresh;
    int buttonRefresh;
};

void PrintTo(const ExtrasCase& c, std::ostream* os) { *os << c.name; }

class NativeCallbackExtras : public NativeCallbackStores, public ::testing::WithParamInterface<ExtrasCase> {};

TEST_P(NativeCallbackExtras, RatesTakeTheElementsThatArePresent)
{
    // Old values that differ from each other and from the inputs, so a rate that was not supplied
    // is seen to be kept: {5} gives 5, 12, 13 and an empty list gives 11, 12, 13.
    MoreAppExtras = {42};
    MoreInterstitialDisplayRate = 11;
    MoreInterstitialRefreshRate = 12;
    MoreBTNRefreshRate = 13;
    const auto lines = linesOf([&] {
        NativeCallbacks::getMoreAppExtras(GetParam().extras);
        advance(1.0 / 60.0);
    });
    EXPECT_EQ(MoreAppExtras, GetParam().extras);
    EXPECT_EQ(MoreInterstitialDisplayRate, GetParam().display);
    EXPECT_EQ(MoreInterstitialRefreshRate, GetParam().interstitialRefresh);
    EXPECT_EQ(MoreBTNRefreshRate, GetParam().buttonRefresh);
    std::vector<std::string> expected{"img Path"};
    for (int e : GetParam().extras)
        expected.push_back("MoreAppExtras : " + std::to_string(e));
    // Both closing markers are expected for an empty list too, which then logs three lines in all.
    expected.insert(expected.end(), {"img Path 2", "img Path over"});
    EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NativeCallbackExtras,
                         ::testing::Values(ExtrasCase{"Empty", {}, 11, 12, 13},
                                           ExtrasCase{"One", {5}, 5, 12, 13},
                                           ExtrasCase{"Two", {5, 6}, 5, 6, 13},
                                           ExtrasCase{"Three", {5, 6, 7}, 5, 6, 7},
                                           ExtrasCase{"Four", {5, 6, 7, -8}, 5, 6, 7}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(NativeCallbackStores, ConnectivityAndSignInCallbacksOnlyLog)
{
    const auto lines = linesOf([&] {
        NativeCallbacks::InternetTrueCallback();
        NativeCallbacks::InternetFalseCallback();
        NativeCallbacks::SignInSuccessfully();
        NativeCallbacks::SignOutSuccessfully();
        advance(1.0 / 60.0);
    });
    // Four calls but two lines, because the sign-in and sign-out callbacks write nothing under the
    // bridge tag.
    EXPECT_EQ(lines, (std::vector<std::string>{"Internet True Callback", "Internet False Callback"}));
}

struct ScaleCase {
    const char* name;
    std::string text;
    float pixels;  // ScalePixels afterwards; 100 (the old value) when refused
    bool accepted;
    int n;  // the integer read, when accepted
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class NativeCallbackScale : public NativeCallbackStores, public ::testing::WithParamInterface<ScaleCase> {
  protected:
    void SetUp() override
    {
        NativeCallbackStores::SetUp();
        // The base SetUp has to come first, as it leaves a scene running. Without a running scene,
        // an accepted value also leads to a Java call, which the test counts.
        stopScene();
    }
};

// The text is read as C's atoi would: leading blanks, an optional sign, then digits up to the
// first other character, with 0 if there are none. A blank, a tab and "-3px" give -3, so
// ScalePixels becomes -2. A number that does not fit an int is refused and changes nothing.
TEST_P(NativeCallbackScale, TakesTheLeadingIntegerPlusOneOrKeepsTheOldValue)
{
    engine::TraceCapture trace;
    engine::LogCapture log;
    NativeCallbacks::ScaleMyView(GetParam().text);
    advance(1.0 / 60.0);
    // The one must not be added in int arithmetic: 2147483647 + 1 would overflow, while a float
    // holds 2147483648 exactly. For IntMinimum, both sides round to -2147483648, since a float has
    // 24 bits of precision.
    EXPECT_EQ(ScalePixels, GetParam().pixels);
    EXPECT_EQ(IsScaleWithAnimation, GetParam().accepted);
    if (GetParam().accepted) {
        // The log shows the integer as read, before one is added: "7" logs 7 while ScalePixels is
        // 8.
        EXPECT_EQ(log.count(std::to_string(GetParam().n) + " View Scale"), 1u);
    } else {
        // The refusal is the only record, so no View Scale line is written beside it.
        EXPECT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.count("outside the int range"), 1u);
    }
    // No scene runs yet: the Java part is asked to drop its task bar.
    EXPECT_EQ(trace.events("java").size(), GetParam().accepted ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NativeCallbackScale,
    ::testing::Values(ScaleCase{"Seven", "7", 8.0f, true, 7},
                      ScaleCase{"LeadingBlanksAndSign", " \t-3px", -2.0f, true, -3},
                      ScaleCase{"PlusSign", "+12", 13.0f, true, 12},
                      ScaleCase{"NoDigits", "abc", 1.0f, true, 0}, ScaleCase{"Empty", "", 1.0f, true, 0},
                      ScaleCase{"SignOnly", "-", 1.0f, true, 0},
                      ScaleCase{"IntMaximum", "2147483647", 2147483648.0f, true, INT_MAX},
                      ScaleCase{"IntMinimum", "-2147483648", -2147483647.0f, true, INT_MIN},
                      ScaleCase{"JustAboveIntMaximum", "2147483648", 100.0f, false, 0},
                      ScaleCase{"JustBelowIntMinimum", "-2147483649", 100.0f, false, 0},
                      ScaleCase{"Huge", "99999999999999999999999", 100.0f, false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(NativeCallbackStores, ScaleAsksForTheTaskBarOnlyBeforeAnySceneRuns)
{
    engine::TraceCapture trace;
    NativeCallbacks::ScaleMyView("7");
    advance(1.0 / 60.0);
    EXPECT_EQ(ScalePixels, 8.0f);
    // The fixture's scene is running here, so the value is stored but Java is not asked for
    // anything.
    EXPECT_TRUE(trace.events("java").empty());
}

TEST_F(NativeCallbackStores, TaskBarCallGoesToTheJniCallbackClass)
{
    stopScene();
    engine::TraceCapture trace;
    NativeCallbacks::ScaleMyView("1");
    advance(1.0 / 60.0);
    const auto calls = trace.events("java");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fieldText("role"), "jniCallback");
    EXPECT_EQ(calls[0].fieldText("method"), "taskbarRemoveCallback");
    EXPECT_EQ(calls[0].fieldText("sig"), "()V");
}

TEST_F(NativeCallbackStores, PauseViewHaltsTimersUntilResumeView)
{
    int ticks = 0;
    scene()->schedule([&](float) { ++ticks; }, "tick");
    advance(0.1);
    const int before = ticks;
    EXPECT_GT(before, 0);
    NativeCallbacks::PauseView();
    advance(0.5);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    // The pause may take effect during the next frame, so one more tick is allowed. The count is
    // then taken again below, so that this extra tick cannot pass for a resumed timer.
    EXPECT_LE(ticks, before + 1);
    const int paused = ticks;
    NativeCallbacks::ResumeView();
    advance(0.1);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_GT(ticks, paused);
}

// Run under the tsan preset: the Java part's thread calls back while frames run and the engine
// thread reads what the callbacks store.
TEST_F(NativeCallbackStores, CallbacksFromAnotherThreadWhileFramesRunDoNotRace)
{
    constexpr int kRounds = 200;
    // Set after the last callback, so the frame loop ends once no more calls will come. It is
    // atomic because both threads use it.
    std::atomic<bool> done{false};
    std::thread java([&] {
        for (int i = 1; i <= kRounds; ++i) {
            NativeCallbacks::getMorePath("path " + std::to_string(i));
            NativeCallbacks::isMoreAppShowFromService(i % 2 == 0);
            NativeCallbacks::getMoreAppImgPath({"p" + std::to_string(i)}, {"l"});
            NativeCallbacks::getMoreAppExtras({i, i + 1});
            NativeCallbacks::ScaleMyView(std::to_string(i));
            NativeCallbacks::PauseView();
            NativeCallbacks::ResumeView();
        }
        done = true;
    });
    std::size_t seen = 0;
    while (!done) {
        advance(1.0 / 60.0);
        // Reads the strings and vectors on the engine thread while the other thread keeps sending
        // new ones, which gives the race detector both sides to compare. The sum itself is not
        // checked.
        seen += MoreAppPath.size() + MoreAppImgPath.size() + MoreAppExtras.size();
    }
    java.join();
    // Callbacks made after the loop's last frame are still waiting, and this frame delivers them.
    advance(1.0 / 60.0);
    EXPECT_EQ(MoreAppPath, "path " + std::to_string(kRounds));
    // The last round is i = 200: an even number, so the flag is true, the extras {200, 201} give a
    // refresh rate of 201, and the scale text "200" gives 201 as well.
    EXPECT_TRUE(isMoreAppShowFromService);
    EXPECT_EQ(MoreAppImgPath, std::vector<std::string>{"p" + std::to_string(kRounds)});
    EXPECT_EQ(MoreInterstitialRefreshRate, kRounds + 1);
    EXPECT_EQ(ScalePixels, static_cast<float>(kRounds + 1));
    // Each round pauses and then resumes, so the director runs again only if the calls are applied
    // in the order they were made.
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    static_cast<void>(seen);
}

}  // namespace
