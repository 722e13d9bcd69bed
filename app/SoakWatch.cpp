/*
 * Collects the first failure of a run and keeps a crash line ready in a static buffer.
 * checkFrame() does not record what it finds: it emits a "fault" trace event, which reaches fail()
 * when observe() is hooked up as the trace observer. mutex_ guards the changing members, while the
 * crash buffer and its flag belong to the whole process, so one watch should live at a time.
 */
#include "app/SoakWatch.hpp"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <utility>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <sanitizer/common_interface_defs.h>
#define BRIDAL_SANITIZED 1
#endif

namespace host {
namespace {

// The line a crash prints, kept ready so that the signal handler only writes it.
char crashContext[512] = "";
bool watching = false;

// Runs inside a signal handler, possibly while the stopped thread holds mutex_ or the heap's lock,
// so it takes no lock, allocates nothing and uses no stdio.
void writeCrashContext(const char* what)
{
    if (!watching) return;
    const char prefix[] = "bridal monkey: ";
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, prefix, sizeof prefix - 1);
    n = ::write(STDERR_FILENO, what, std::strlen(what));
    n = ::write(STDERR_FILENO, ": ", 2);
    n = ::write(STDERR_FILENO, crashContext, std::strlen(crashContext));
    n = ::write(STDERR_FILENO, "\n", 1);
}

void onFatalSignal(int signal)
{
    writeCrashContext(signal == SIGABRT ? "crashed (abort)" : "crashed (fatal signal)");
    // Restoring the default action first lets the raised signal end the process with its usual
    // status; otherwise it would enter this handler again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

#ifdef BRIDAL_SANITIZED
void onSanitizerDeath() { writeCrashContext("crashed (sanitizer report above)"); }
#endif

}  // namespace

SoakWatch::SoakWatch(std::uint64_t seed, double frameBudgetMs) : seed_(seed), budgetMs_(frameBudgetMs)
{
    std::lock_guard lock(mutex_);
    updateCrashContext();
    // Set last, so a crash cannot print a line that is not filled in yet.
    watching = true;
}

SoakWatch::~SoakWatch() { watching = false; }

void SoakWatch::installCrashReport()
{
#ifdef BRIDAL_SANITIZED
    // The sanitizer reports memory faults itself, then calls back; aborts are ours.
    __sanitizer_set_death_callback(onSanitizerDeath);
    std::signal(SIGABRT, onFatalSignal);
#else
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(signal, onFatalSignal);
#endif
}

std::string SoakWatch::getContext() const
{
    std::lock_guard lock(mutex_);
    return "scene " + scene_ + ", seed " + std::to_string(seed_) + ", event index " +
           (eventStarted_ ? std::to_string(eventIndex_) : std::string("none yet"));
}

void SoakWatch::updateCrashContext()
{
    // A long scene name is cut to fit the buffer, terminator included. Index 0 is a real event, so
    // a separate flag tells "none yet".
    std::snprintf(crashContext, sizeof crashContext, "scene %s, seed %llu, event index %s", scene_.c_str(),
                  static_cast<unsigned long long>(seed_),
                  eventStarted_ ? std::to_string(eventIndex_).c_str() : "none yet");
}

void SoakWatch::observe(const engine::TraceEvent& event)
{
    if (event.ev == "scene") {
        std::lock_guard lock(mutex_);
        scene_ = event.fieldText("class");
        // Each scene is listed once, in order of first entry.
        if (std::find(visited_.begin(), visited_.end(), scene_) == visited_.end()) visited_.push_back(scene_);
        updateCrashContext();
    } else if (event.ev == "fault") {
        const std::string what = event.fieldText("what");
        fail(what.empty() ? std::string("a fault") : what);
    }
}

void SoakWatch::setEventIndex(std::size_t index)
{
    std::lock_guard lock(mutex_);
    eventIndex_ = index;
    eventStarted_ = true;
    updateCrashContext();
}

void SoakWatch::checkFrame(double milliseconds, std::size_t glErrors)
{
    if (milliseconds > budgetMs_) {
        char what[96];
        std::snprintf(what, sizeof what, "a frame took %.0f ms (the budget is %.0f ms)", milliseconds,
                      budgetMs_);
        // Emitted without mutex_, because the observer may come back into fail(), which locks it.
        // With a budget of 100, a frame of exactly 100 ms passes.
        engine::Trace::emit("fault", {{"what", what}});
    }
    std::size_t before = 0;
    {
        std::lock_guard lock(mutex_);
        // glErrors is a running total: 3 and then 5 reports 2 new errors, and another 5 reports
        // none.
        before = std::exchange(glErrors_, glErrors);
    }
    if (glErrors > before)
        engine::Trace::emit("fault",
                            {{"what", std::to_string(glErrors - before) + " GL error(s), logged above"}});
}

void SoakWatch::fail(const std::string& what)
{
    // getContext() locks mutex_ itself and the mutex is not recursive, so this must come before
    // the lock.
    const std::string context = getContext();
    std::lock_guard lock(mutex_);
    if (failure_.empty()) failure_ = what + ": " + context;
}

bool SoakWatch::hasFailed() const
{
    std::lock_guard lock(mutex_);
    return !failure_.empty();
}

std::string SoakWatch::getFailure() const
{
    std::lock_guard lock(mutex_);
    return failure_;
}

std::string SoakWatch::getScene() const
{
    std::lock_guard lock(mutex_);
    return scene_;
}

std::vector<std::string> SoakWatch::getScenesVisited() const
{
    std::lock_guard lock(mutex_);
    return visited_;
}

}  // namespace host
