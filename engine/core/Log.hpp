#pragma once
// The engine's log: levels, a tag per line and one replaceable sink.
// Safe to call from any thread; the sink is called under a lock, one line at a time.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

const char* toString(LogLevel level);

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string tag;
    std::string message;
};

using LogSink = std::function<void(const LogRecord&)>;

// The most bytes of a message a terminal line shows; the rest is counted, not printed.
constexpr std::size_t kLogLineMessageLimit = 2000;

// `text` as a terminal may show it: control bytes (line breaks, escape sequences, C1 controls)
// and bytes that are not UTF-8 are written as \n, \r, \t or \xHH, the code points that reorder
// or break the text shown (bidirectional controls such as U+202E, line separators) as \uHHHH,
// a NUL as \x00, a backslash as \\, and text past `limit` bytes is cut with a note of how much
// was left out. A value read from a script or
// the Java part can then neither forge a second log line nor drive the terminal.
std::string escapeForTerminal(std::string_view text, std::size_t limit = kLogLineMessageLimit);
// "[level] tag: message\n" with the tag and message escaped as above: what goes to stderr.
std::string formatLogLine(const LogRecord& record);

class Log {
  public:
    static void write(LogLevel level, std::string_view tag, std::string_view message);
    // Replaces the sink (the default writes "[level] tag: message" to stderr).
    // Returns the previous one so that a caller can restore it.
    static LogSink setSink(LogSink sink);
    static void resetSink();
    // Lines below this level are dropped before they reach the sink.
    static void setMinimumLevel(LogLevel level);
};

// printf-style convenience used across the engine and the game.
void logf(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The engine's plain debug log line (tag "engine").
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Records every line written while it lives (tests). Nesting restores the previous sink.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> records() const;
    // Lines whose message contains `text`.
    std::size_t count(std::string_view text) const;
    bool contains(std::string_view text) const { return count(text) > 0; }
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
    LogSink previous_;
};

}  // namespace engine
