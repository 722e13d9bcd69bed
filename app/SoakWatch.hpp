#pragma once
// What a monkey run fails on, and what it reports. A run fails on the first of:
//   - a crash (a fatal signal, or a sanitizer's report): the handler prints the
//     context line and the process dies as it would have;
//   - a frame (input handlers included) that takes longer than the budget in real time;
//   - an exception that escapes a frame;
//   - a GL error;
//   - a "fault" trace event {"what"} (a caught fault or a failed invariant, from
//     anywhere; the watch reports the slow frames and GL errors it finds this way).
// The context is "scene NAME, seed S, event index I": the running scene, the run's
// seed and the monkey event being sent (or last sent). At the end the summary names
// the scenes visited and the events sent.

#include "engine/core/Trace.hpp"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace host {

class SoakWatch {
  public:
    SoakWatch(std::uint64_t seed, double frameBudgetMs);
    ~SoakWatch();
    SoakWatch(const SoakWatch&) = delete;
    SoakWatch& operator=(const SoakWatch&) = delete;

    // The trace observer: scenes entered and faults. Any thread.
    void observe(const engine::TraceEvent& event);
    // The monkey event now being sent.
    void setEventIndex(std::size_t index);
    // After each frame: its real duration and the GL errors counted so far. A slow frame
    // or a new GL error is reported as a "fault" trace event {"what"}.
    void checkFrame(double milliseconds, std::size_t glErrors);
    void fail(const std::string& what);

    bool hasFailed() const;
    // "WHAT: scene NAME, seed S, event index I" of the first failure.
    std::string getFailure() const;
    std::string getContext() const;
    std::vector<std::string> getScenesVisited() const;
    // The class of the scene entered last ("(none)" before the first).
    std::string getScene() const;

    // Prints the context line on a fatal signal or sanitizer report, while a watch lives.
    static void installCrashReport();

  private:
    void updateCrashContext();  // under mutex_

    mutable std::mutex mutex_;
    std::uint64_t seed_;
    double budgetMs_;
    std::size_t eventIndex_ = 0;
    bool eventStarted_ = false;
    std::size_t glErrors_ = 0;
    std::string scene_ = "(none)";
    std::vector<std::string> visited_;
    std::string failure_;
};

}  // namespace host
