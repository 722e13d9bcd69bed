/*
 * Checks the watch that decides whether a soak run has failed and describes where. It learns the
 * current scene from trace events, while the event index and frame results are handed to it by
 * direct calls. The first failure is stored together with the scene, seed and event index of that
 * moment. A death test checks that the same context is printed on a crash.
 */
#include "app/SoakWatch.hpp"

#include <csignal>
#include <gtest/gtest.h>

namespace host {
namespace {

// Hands every trace event to the watch, as the host's trace observer does.
class WatchedTrace {
  public:
    // The sink keeps a reference to the watch, so the watch must outlive this object. The tests
    // declare the watch first, which makes it the last to be destroyed.
    explicit WatchedTrace(SoakWatch& watch)
    {
        previous_ = engine::Trace::setSink([&watch](const engine::TraceEvent& e) { watch.observe(e); });
    }
    // Puts the earlier sink back, so events of later tests cannot reach a watch that no longer
    // exists.
    ~WatchedTrace() { engine::Trace::setSink(std::move(previous_)); }

  private:
    engine::TraceSink previous_;
};

TEST(SoakWatch, ContextNamesSceneSeedAndEvent)
{
    SoakWatch watch(42, 250);
    WatchedTrace trace(watch);
    EXPECT_EQ(watch.getContext(), "scene (none), seed 42, event index none yet");
    engine::Trace::emit("scene", {{"class", "MainScreen"}});
    watch.setEventIndex(17);
    EXPECT_EQ(watch.getContext(), "scene MainScreen, seed 42, event index 17");
}

TEST(SoakWatch, RemembersTheScenesVisitedOnceEachInOrder)
{
    SoakWatch watch(1, 250);
    WatchedTrace trace(watch);
    // MainScreen comes twice but is listed once, at the place of its first visit.
    for (const char* scene : {"SplashScreen", "MainScreen", "LevelScreen", "MainScreen"})
        engine::Trace::emit("scene", {{"class", scene}});
    EXPECT_EQ(watch.getScenesVisited(),
              (std::vector<std::string>{"SplashScreen", "MainScreen", "LevelScreen"}));
}

struct FrameCase {
    const char* name;
    double milliseconds;
    std::size_t glErrors;
    const char* failure;  // "" for none
};

TEST(SoakWatch, FailsOnSlowFramesGlErrorsAndFaults)
{
    // The budget is inclusive: 250 ms passes and 251 ms fails. In the GL row the frame is fast, so
    // the two errors alone cause the failure.
    const FrameCase cases[] = {
        {"WithinBudget", 249.0, 0, ""},
        {"AtTheBudget", 250.0, 0, ""},
        {"OverBudget", 251.0, 0,
         "a frame took 251 ms (the budget is 250 ms): scene BathView, seed 3, event index 9"},
        {"GlError", 1.0, 2, "2 GL error(s), logged above: scene BathView, seed 3, event index 9"},
    };
    for (const FrameCase& c : cases) {
        // A fresh watch for each row, because a watch holds on to its first failure and would
        // carry it into the next row.
        SoakWatch watch(3, 250);
        WatchedTrace trace(watch);
        engine::Trace::emit("scene", {{"class", "BathView"}});
        watch.setEventIndex(9);
        watch.checkFrame(c.milliseconds, c.glErrors);
        EXPECT_EQ(watch.hasFailed(), *c.failure != '\0') << c.name;
        EXPECT_EQ(watch.getFailure(), c.failure) << c.name;
    }
}

TEST(SoakWatch, GlErrorsCountOnlyWhenTheyGrow)
{
    SoakWatch watch(3, 250);
    WatchedTrace trace(watch);
    watch.checkFrame(1.0, 0);
    watch.checkFrame(1.0, 0);
    EXPECT_FALSE(watch.hasFailed());
}

TEST(SoakWatch, TheFirstFailureIsKept)
{
    SoakWatch watch(5, 250);
    WatchedTrace trace(watch);
    // The text of a "fault" event becomes the failure. Neither the second fault nor the direct
    // fail() call may replace it.
    engine::Trace::emit("fault", {{"what", "a node was called back after its release"}});
    engine::Trace::emit("fault", {{"what", "second"}});
    watch.fail("third");
    EXPECT_EQ(watch.getFailure(),
              "a node was called back after its release: scene (none), seed 5, event index none yet");
}

// A crash prints the context line before the process dies (a sanitizer's report, or
// the fatal signal's default action, follows).
TEST(SoakWatchDeathTest, CrashPrintsTheContext)
{
    // The threadsafe style runs the test binary again for the child process instead of only
    // forking, which is sturdier when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process, which must die with output on stderr that matches the
    // pattern. The scene and event index are set before the signal is raised, so they can appear
    // in it. The ".*" leaves room for wording about the signal.
    EXPECT_DEATH(
        {
            SoakWatch watch(7, 250);
            WatchedTrace trace(watch);
            engine::Trace::emit("scene", {{"class", "LevelScreen"}});
            watch.setEventIndex(12);
            SoakWatch::installCrashReport();
            std::raise(SIGSEGV);
        },
        "bridal monkey: crashed .*: scene LevelScreen, seed 7, event index 12");
}

}  // namespace
}  // namespace host
