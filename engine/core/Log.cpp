/*
 * Formats log messages, filters them by level and passes each surviving record to one process-wide
 * sink, or to stderr when no sink is set. The printf-style functions build the text first and then
 * go through Log::write, which holds the shared mutex across both the level check and the sink
 * call, so a sink must not log or replace the sink itself. Escaping happens only in formatLogLine,
 * so an installed sink receives the raw tag and message. LogCapture swaps itself in as the sink
 * and puts the previous one back, so nested captures must end in reverse order.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogSink sink;
    LogLevel minimum = LogLevel::Debug;
};

// The function-local static is built on first use, so logging already works while other files'
// globals are being constructed.
LogState& state()
{
    static LogState s;
    return s;
}

void writeToStderr(const LogRecord& r) { std::fputs(formatLogLine(r).c_str(), stderr); }

// The length of the UTF-8 sequence that starts at `i`, or 0 when the bytes there are not one.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upward would pass U+10FFFF, so none
    // of them counts as a lead byte.
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = i + 1; k < i + length; ++k)
        if ((byte(k) & 0xC0) != 0x80) return 0;
    // Returning 0 makes the caller hex-escape both bytes: C2 9B is written as \xC2\x9B.
    if (lead == 0xC2 && byte(i + 1) <= 0x9F) return 0;  // C1 control characters (CSI and the like)
    return length;
}

// Code points that reorder or break the text around them when shown: the bidirectional marks,
// embeddings, overrides and isolates, and the line and paragraph separators.
bool isLayoutControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

char32_t decodeUtf8(std::string_view text, std::size_t i, std::size_t length)
{
    const auto byte = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[k]));
    };
    // The mask strips the length marker from the lead byte. E2 80 AE gives 0x2, then 0x80, then
    // 0x202E.
    const char32_t leadBits = length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07;
    char32_t c = byte(i) & leadBits;
    for (std::size_t k = i + 1; k < i + length; ++k)
        c = (c << 6) | (byte(k) & 0x3F);
    return c;
}

// The format comes from logf's and log's callers, whose literals the compiler checks.
__attribute__((format(printf, 1, 0))) std::string vformat(const char* format, va_list args)
{
    // vsnprintf consumes its va_list, so the measuring pass runs on a copy and leaves `args` for
    // the real one.
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0) return {};
    std::string out(static_cast<std::size_t>(needed), '\0');
    // The size includes the terminator, which lands on the string's own trailing NUL.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

}  // namespace

std::string escapeForTerminal(std::string_view text, std::size_t limit)
{
    std::string out;
    const std::size_t shown = std::min(text.size(), limit);
    out.reserve(shown + 16);
    std::size_t i = 0;
    while (i < shown) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            // Doubling keeps a backslash typed in the text distinct from the escapes added below.
            if (c == '\\') out += '\\';
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c >= 0x80) {
            // A sequence that `limit` would split is not copied; its bytes before the limit are
            // hex-escaped. C3 A9 with a limit of 1 gives "\xC3 ... (1 more bytes)".
            if (const std::size_t length = utf8SequenceLength(text, i); length > 0 && i + length <= shown) {
                if (const char32_t code = decodeUtf8(text, i, length); isLayoutControl(code)) {
                    // Layout controls end at U+2069, so four digits suffice: six characters and
                    // the NUL fit.
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(code));
                    out += escaped;
                } else {
                    out.append(text.substr(i, length));
                }
                i += length;
                continue;
            }
        }
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
        ++i;
    }
    if (i < text.size()) out += " ... (" + std::to_string(text.size() - i) + " more bytes)";
    return out;
}

std::string formatLogLine(const LogRecord& record)
{
    return std::string("[") + toString(record.level) + "] " + escapeForTerminal(record.tag, 100) + ": " +
           escapeForTerminal(record.message) + "\n";
}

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
    // Checked before the record is built, so a dropped line copies no strings, though logf has
    // already paid for formatting it.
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
    // The sink holds `this`, which is why a capture cannot be copied. Writers take the log's mutex
    // and then this one; readers take only this one.
    previous_ = Log::setSink([this](const LogRecord& r) {
        std::lock_guard lock(mutex_);
        records_.push_back(r);
    });
}

// setSink waits for the log's mutex, so no write is still using this object once the members are
// destroyed.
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
    // Counts matching records, not occurrences; an empty `text` matches every record.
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
