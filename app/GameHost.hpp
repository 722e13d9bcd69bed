#pragma once
// Runs the game: wires the engine's platform services (files, writable folder, random
// seed, trace, GL context, audio), hands control to the game's application object,
// and drives frames of 1/60 s until the run ends.
//
// One frame, at virtual time frame / 60 (every event of the frame carries it):
//   1. the window's events (windowed runs), then the script's and the monkey's input
//      that is due, played into the engine (EventPlayer);
//   2. the director's frame (input dispatch, scheduler, actions, drawing);
//   3. the checks of the frame (GL errors; with the monkey the real time of steps 1 and 2,
//      a headless frame waiting for its own drawing);
//   4. the screenshots that are due; then the window shows the frame, paced to 60
//      frames a second, while a headless run goes straight on.
// A run ends at --seconds, when the monkey has sent its events, when the window is
// closed or a stop signal comes (StopSignals), at the first failure of a monkey run, or when an
// exception escapes a frame.

#include "app/HostOptions.hpp"
#include "app/Monkey.hpp"
#include "app/Script.hpp"
#include "app/TraceWriter.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace engine {
class GLContext;
class GLRenderer;
struct TraceEvent;
}  // namespace engine

namespace host {

class SdlWindow;
class SoakWatch;

class GameHost {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit GameHost(HostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Runs to the end and returns the exit status: 0, 1 for a failed run (a monkey
    // failure, a fault, an escaped exception), 2 for a run that could not start.
    int run();

    // The first frame whose time is at or after `t` (frame 1 is the first).
    static std::int64_t frameAt(double t);

  private:
    bool start();
    bool startGraphics(bool headless);
    bool startScene();
    bool loadScript();
    // "" when a script's screenshot may be written to `file`: a folder that exists, and no
    // input or other output of the run; else why not.
    std::string screenshotProblem(const std::string& file) const;
    void stop();

    void playDueInput(std::int64_t frame);
    void playMonkey(std::int64_t frame);
    // With --scene: builds the scene under test again once the game has left it and the change
    // has settled. True when it did (the replacement applies at this frame's boundary).
    bool returnToSceneUnderTest();
    // No transition runs and no replacement waits.
    static bool sceneChangeSettled();
    // The scene under test is the one running, settled: the events it would receive.
    bool sceneUnderTestIsUp();
    // The director's frame and its checks; false when an exception escaped it.
    bool stepDirector(std::int64_t startNs);
    void takeScreenshots(std::int64_t frame, bool last);
    void writeAssetReport();
    // Remembers a file the game failed to save (a "file" or settings flush event that failed).
    void noteFailedSave(const engine::TraceEvent& e);
    void pace();
    int finish();

    double now() const { return static_cast<double>(frame_.load()) * kFrameSeconds; }

    HostOptions options_;
    bool headless_ = false;
    std::uint64_t seed_ = 0;
    std::atomic<std::int64_t> frame_{0};
    std::optional<std::int64_t> endFrame_;
    std::string temporaryWritable_;  // removed at the end

    TraceWriter trace_;
    std::unique_ptr<SoakWatch> watch_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<engine::GLContext> context_;
    engine::GLRenderer* glRenderer_ = nullptr;  // owned by the director

    Script script_;
    std::size_t nextScriptEvent_ = 0;
    std::vector<std::string> dueScreenshots_;
    double nextPeriodicShot_ = 0.0;

    struct LaunchState;
    std::unique_ptr<LaunchState> launchState_;  // set after the launch, before the scene under test

    std::optional<Monkey> monkey_;
    std::optional<MonkeyEvent> monkeyEvent_;
    std::size_t monkeyStep_ = 0;
    std::optional<std::size_t> monkeyEventCounted_;  // the last event whose start was counted
    std::size_t eventsInSceneUnderTest_ = 0;
    std::size_t returnsToSceneUnderTest_ = 0;
    bool sceneUnderTestSeen_ = false;  // its scene event came at least once

    std::mutex unsavedMutex_;
    std::set<std::string> unsavedFiles_;  // what the game could not save, named for the exit line

    bool faulted_ = false;
    bool outputFailed_ = false;  // a screenshot, the asset report or the trace could not be written
    bool started_ = false;
    std::int64_t paceDeadlineNs_ = 0;
    std::int64_t fpsWindowStartNs_ = 0;
    int fpsFrames_ = 0;
};

}  // namespace host
