#pragma once
// The run's trace: every engine trace event and every log line (as "log" events
// with "tag", "level" and "msg"), one JSON object a line, with the virtual time "t"
// first, written as things happen. Installing it takes over the trace sink and the
// log sink; destroying it (or uninstall()) gives them back.
//
// The clock is read for every event, from whichever thread reports it, so it must
// be safe to call from any thread (the host keeps its time in an atomic). Times are
// written rounded to microseconds so that sums of frame steps read cleanly
// (0.016667, 1.5) and two runs on one machine write the same bytes.

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace host {

class TraceWriter {
  public:
    using Clock = std::function<double()>;
    // Sees every event with its time, under the trace lock: it must neither log nor
    // report trace events.
    using Observer = std::function<void(const engine::TraceEvent&, double t)>;

    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Writes to `path` ("-" for standard output) from now on. False, with one line on
    // standard error, when the file cannot be made.
    bool open(const std::string& path);
    void setClock(Clock clock) { clock_ = std::move(clock); }
    void setObserver(Observer observer) { observer_ = std::move(observer); }
    // Log lines at this level and above are also printed on standard error.
    void setEchoLevel(engine::LogLevel level) { echoLevel_ = level; }

    void install();
    void uninstall();
    // Hands what is written to the operating system (the host calls it every frame,
    // so a crash loses at most one frame of trace).
    void flush();
    std::size_t getLineCount() const { return lines_; }
    // True when a write failed (the disk filled up, say); the run goes on without trace and
    // the host reports it at the end. failureReason() says why (the system's error text).
    bool hasFailed() const { return failed_; }
    const char* failureReason() const;
    const std::string& getPath() const { return path_; }

    static double roundTime(double seconds);

  private:
    void write(const engine::TraceEvent& event);
    void close();

    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    bool installed_ = false;
    void fail();

    bool failed_ = false;
    int failureErrno_ = 0;
    std::string path_;
    std::size_t lines_ = 0;
    Clock clock_;
    Observer observer_;
    engine::LogLevel echoLevel_ = engine::LogLevel::Info;
    engine::TraceSink previousTrace_;
    engine::LogSink previousLog_;
};

}  // namespace host
