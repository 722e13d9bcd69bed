#include "engine/core/Log.hpp"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogSink sink;
    LogLevel minimum = LogLevel::Debug;
};

LogState& state()
{
    static LogState s;
    return s;
}

void writeToStderr(const LogRecord& r)
{
    std::fprintf(stderr, "[%s] %s: %s\n", toString(r.level), r.tag.c_str(), r.message.c_str());
}

std::string vformat(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0) return {};
    std::string out(static_cast<std::size_t>(needed), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

}  // namespace

const char* toString(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view tag, std::string_view message)
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (level < s.minimum) return;
    LogRecord record{level, std::string(tag), std::string(message)};
    if (s.sink)
        s.sink(record);
    else
        writeToStderr(record);
}

LogSink Log::setSink(LogSink sink)
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    LogSink previous = std::move(s.sink);
    s.sink = std::move(sink);
    return previous;
}

void Log::resetSink() { setSink(nullptr); }

void Log::setMinimumLevel(LogLevel level)
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.minimum = level;
}

void logf(LogLevel level, const char* tag, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = vformat(format, args);
    va_end(args);
    Log::write(level, tag, message);
}

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = vformat(format, args);
    va_end(args);
    Log::write(LogLevel::Debug, "engine", message);
}

LogCapture::LogCapture()
{
    previous_ = Log::setSink([this](const LogRecord& r) {
        std::lock_guard lock(mutex_);
        records_.push_back(r);
    });
}

LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

std::vector<LogRecord> LogCapture::records() const
{
    std::lock_guard lock(mutex_);
    return records_;
}

std::size_t LogCapture::count(std::string_view text) const
{
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const LogRecord& r : records_)
        if (r.message.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear()
{
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace engine
