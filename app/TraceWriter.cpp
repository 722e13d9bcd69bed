/*
 * Writes trace events as JSON lines to a file or standard output. install() chains the two sinks:
 * the log sink turns each record into a "log" trace event, so log lines reach write() by the same
 * path as the rest. The first failed write or flush sets failed_, and write() then only feeds the
 * observer.
 */
#include "app/TraceWriter.hpp"

#include "app/Console.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace host {

TraceWriter::~TraceWriter()
{
    // Both sinks capture this, so they must be given back before the file closes and the object
    // dies.
    uninstall();
    close();
}

bool TraceWriter::open(const std::string& path)
{
    close();
    path_ = path;
    if (path == "-") {
        file_ = stdout;
        return true;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        Console::error("bridal: cannot write the trace file " + path + ": " + std::strerror(errno));
        return false;
    }
    ownsFile_ = true;
    failed_ = false;
    return true;
}

void TraceWriter::close()
{
    if (!file_) return;
    if (std::fflush(file_) != 0) fail();
    // Standard output is flushed but stays open, as ownsFile_ is false for it.
    if (ownsFile_ && std::fclose(file_) != 0) fail();
    file_ = nullptr;
    ownsFile_ = false;
}

void TraceWriter::install()
{
    if (installed_) return;
    installed_ = true;
    previousTrace_ = engine::Trace::setSink([this](const engine::TraceEvent& event) { write(event); });
    previousLog_ = engine::Log::setSink([this](const engine::LogRecord& record) {
        if (record.level >= echoLevel_) std::fputs(engine::formatLogLine(record).c_str(), stderr);
        engine::Trace::emit(
            "log", {{"tag", record.tag}, {"level", engine::toString(record.level)}, {"msg", record.message}});
    });
}

void TraceWriter::uninstall()
{
    if (!installed_) return;
    installed_ = false;
    // The log sink goes first because it emits into the trace sink.
    engine::Log::setSink(std::move(previousLog_));
    engine::Trace::setSink(std::move(previousTrace_));
    flush();
}

void TraceWriter::flush()
{
    if (file_ && !failed_ && std::fflush(file_) != 0) fail();
}

void TraceWriter::fail()
{
    // Keeps the errno of the first failure; later ones don't replace it.
    if (!failed_) failureErrno_ = errno;
    failed_ = true;
}

const char* TraceWriter::failureReason() const
{
    return failureErrno_ ? std::strerror(failureErrno_) : "unknown error";
}

double TraceWriter::roundTime(double seconds)
{
    // 1/60 s becomes 16666.67, then 16667, then 0.016667.
    const double rounded = std::round(seconds * 1.0e6) / 1.0e6;
    return rounded == 0.0 ? 0.0 : rounded;  // no "-0"
}

void TraceWriter::write(const engine::TraceEvent& event)
{
    const double t = roundTime(clock_ ? clock_() : 0.0);
    // Runs before the file check, so the observer sees events even with no file open.
    if (observer_) observer_(event, t);
    if (!file_ || failed_) return;
    const std::string line = engine::toJson(event, &t) + "\n";
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size())
        fail();
    else
        ++lines_;
}

}  // namespace host
