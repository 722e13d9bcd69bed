#pragma once
// Observable events: what the engine and the game did that a black-box reader
// (the headless runner's trace, a test) may check. Modules report an event with
// a name and fields; one sink, installed by the host or a test, receives them.
// With no sink, reporting costs one lock and nothing else. Thread-safe.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using TraceScalar = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string>;

// A field value: one scalar or a list of scalars (a Java call's arguments).
struct TraceValue {
    TraceScalar scalar = nullptr;
    std::vector<TraceScalar> list;
    bool isList = false;

    TraceValue() = default;
    TraceValue(std::nullptr_t) {}
    TraceValue(bool v) : scalar(v) {}
    TraceValue(int v) : scalar(std::int64_t{v}) {}
    TraceValue(unsigned v) : scalar(std::int64_t{v}) {}
    TraceValue(long v) : scalar(std::int64_t{v}) {}
    TraceValue(long long v) : scalar(std::int64_t{v}) {}
    TraceValue(unsigned long v) : scalar(static_cast<std::int64_t>(v)) {}
    TraceValue(float v) : scalar(static_cast<double>(v)) {}
    TraceValue(double v) : scalar(v) {}
    TraceValue(const char* v) : scalar(std::string(v)) {}
    TraceValue(std::string v) : scalar(std::move(v)) {}
    TraceValue(std::string_view v) : scalar(std::string(v)) {}
    static TraceValue makeList(std::vector<TraceScalar> items)
    {
        TraceValue v;
        v.list = std::move(items);
        v.isList = true;
        return v;
    }
};

struct TraceEvent {
    std::string ev;
    std::vector<std::pair<std::string, TraceValue>> fields;

    const TraceValue* field(std::string_view key) const;
    // The field as text ("" when absent); numbers and bools are written as JSON.
    std::string fieldText(std::string_view key) const;
};

using TraceSink = std::function<void(const TraceEvent&)>;

class Trace {
  public:
    static void emit(std::string_view ev, std::initializer_list<std::pair<std::string, TraceValue>> fields);
    static void emit(TraceEvent event);
    static TraceSink setSink(TraceSink sink);
    static bool hasSink();
};

// The event as one JSON object, keys in field order, with `t` first when given.
std::string toJson(const TraceEvent& event, const double* time = nullptr);
std::string jsonEscape(std::string_view text);
std::string toJson(const TraceScalar& scalar);

// An event with the time it was recorded at.
struct TimedTraceEvent {
    double time = 0.0;
    TraceEvent event;
};

// Records every event while it lives (tests), stamped with `clock` (0 without one). Restores the
// previous sink.
class TraceCapture {
  public:
    explicit TraceCapture(std::function<double()> clock = nullptr);
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<TraceEvent> events() const;
    std::vector<TraceEvent> events(std::string_view ev) const;
    // Events of kind `ev` whose field `key` (when given) reads `value`, in order, with their times.
    std::vector<TimedTraceEvent> find(std::string_view ev, std::string_view key = {},
                                      std::string_view value = {}) const;
    // The Java calls of `method`.
    std::vector<TimedTraceEvent> java(std::string_view method) const
    {
        return find("java", "method", method);
    }
    // The Java methods called, in order, from the `first` call on.
    std::vector<std::string> javaMethods(std::size_t first = 0) const;
    // The effects played of `file`.
    std::vector<TimedTraceEvent> played(std::string_view file) const;
    // The scene replacements asked for.
    std::vector<TimedTraceEvent> replaces() const { return find("replace"); }
    void clear();

  private:
    mutable std::mutex mutex_;
    std::function<double()> clock_;
    std::vector<TimedTraceEvent> events_;
    TraceSink previous_;
};

}  // namespace engine
