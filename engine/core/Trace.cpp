/*
 * Passes named events with fields to one process-wide sink, turns them into JSON, and can record
 * them for later queries. Both emit overloads call the sink while holding the shared mutex, so a
 * sink must not emit, call hasSink or replace the sink; without a sink the event is dropped.
 * TraceCapture installs itself as the sink and restores the previous one when destroyed, so nested
 * captures must end in reverse order. Its queries return copies taken under its own mutex, and the
 * narrower ones are built on find, which compares fields through fieldText.
 */
#include "engine/core/Trace.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

struct TraceState {
    std::mutex mutex;
    TraceSink sink;
};

TraceState& state()
{
    static TraceState s;
    return s;
}

}  // namespace

// Returns the first match when a key repeats. The pointer refers into `fields` and is valid only
// until that vector changes or goes away.
const TraceValue* TraceEvent::field(std::string_view key) const
{
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

std::string TraceEvent::fieldText(std::string_view key) const
{
    const TraceValue* v = field(key);
    if (!v) return {};
    if (v->isList) {
        std::string out = "[";
        for (std::size_t i = 0; i < v->list.size(); ++i) {
            if (i) out += ',';
            out += toJson(v->list[i]);
        }
        return out + "]";
    }
    // A scalar string comes back without quotes or escapes, so find can compare it with plain
    // text. Strings inside a list keep theirs: a list of "a" and 1 reads ["a",1].
    if (const auto* s = std::get_if<std::string>(&v->scalar)) return *s;
    return toJson(v->scalar);
}

void Trace::emit(std::string_view ev, std::initializer_list<std::pair<std::string, TraceValue>> fields)
{
    TraceState& s = state();
    std::lock_guard lock(s.mutex);
    // Tested before the event is built, so the name and fields are not copied when nobody listens.
    if (!s.sink) return;
    TraceEvent event{std::string(ev), std::vector<std::pair<std::string, TraceValue>>(fields)};
    s.sink(event);
}

void Trace::emit(TraceEvent event)
{
    TraceState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.sink) s.sink(event);
}

TraceSink Trace::setSink(TraceSink sink)
{
    TraceState& s = state();
    std::lock_guard lock(s.mutex);
    TraceSink previous = std::move(s.sink);
    s.sink = std::move(sink);
    return previous;
}

bool Trace::hasSink()
{
    TraceState& s = state();
    std::lock_guard lock(s.mutex);
    // Another thread may change the sink as soon as the lock is released, so the answer can only
    // serve as a hint.
    return static_cast<bool>(s.sink);
}

std::string jsonEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    for (char ch : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass the `< 0x20` test below,
        // so they are compared as unsigned.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;  // UTF-8 passes through unchanged
            }
        }
    }
    return out;
}

std::string toJson(const TraceScalar& scalar)
{
    struct Visitor {
        std::string operator()(std::nullptr_t) const { return "null"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const
        {
            // JSON has no notation for NaN or infinity.
            if (!std::isfinite(v)) return "null";
            char buf[32];
            // Shortest form that reads back the same value.
            std::snprintf(buf, sizeof buf, "%.17g", v);
            // Plain notation for everyday magnitudes (10, not 1e+01); exponents only
            // for the very small or very large.
            const double magnitude = std::fabs(v);
            const bool plain = magnitude == 0.0 || (magnitude >= 1e-5 && magnitude < 1e15);
            for (int precision = 1; precision < 17; ++precision) {
                char shorter[32];
                std::snprintf(shorter, sizeof shorter, "%.*g", precision, v);
                // %g switches to an exponent when the precision is too small for the integer part.
                // For 10, precision 1 gives 1e+01 and is skipped, and precision 2 gives 10. For
                // 1e20, `plain` is false, so 1e+20 is accepted at once.
                if (plain && std::strchr(shorter, 'e')) continue;
                if (std::strtod(shorter, nullptr) == v) return shorter;
            }
            // Seventeen significant digits identify any double, so this is the fallback when no
            // shorter form was accepted.
            return buf;
        }
        std::string operator()(const std::string& v) const { return "\"" + jsonEscape(v) + "\""; }
    };
    return std::visit(Visitor{}, scalar);
}

std::string toJson(const TraceEvent& event, const double* time)
{
    std::string out = "{";
    // The trailing comma is valid because "ev" always follows. A time of 0.5 and an event "scene"
    // without fields give {"t":0.5,"ev":"scene"}.
    if (time) out += "\"t\":" + toJson(TraceScalar{*time}) + ",";
    out += "\"ev\":\"" + jsonEscape(event.ev) + "\"";
    for (const auto& [key, value] : event.fields) {
        out += ",\"" + jsonEscape(key) + "\":";
        // Decided by the flag and not by the contents, so an empty list is written as [] and not
        // as null.
        if (value.isList) {
            out += '[';
            for (std::size_t i = 0; i < value.list.size(); ++i) {
                if (i) out += ',';
                out += toJson(value.list[i]);
            }
            out += ']';
        } else {
            out += toJson(value.scalar);
        }
    }
    return out + "}";
}

TraceCapture::TraceCapture(std::function<double()> clock) : clock_(std::move(clock))
{
    previous_ = Trace::setSink([this](const TraceEvent& e) {
        // The clock runs before this capture's mutex is taken but still under the trace mutex, so
        // it must not emit events.
        const double time = clock_ ? clock_() : 0.0;
        std::lock_guard lock(mutex_);
        events_.push_back({time, e});
    });
}

TraceCapture::~TraceCapture() { Trace::setSink(std::move(previous_)); }

std::vector<TraceEvent> TraceCapture::events() const
{
    std::lock_guard lock(mutex_);
    std::vector<TraceEvent> out;
    for (const TimedTraceEvent& e : events_)
        out.push_back(e.event);
    return out;
}

std::vector<TraceEvent> TraceCapture::events(std::string_view ev) const
{
    std::vector<TraceEvent> out;
    // find returns its own copies, so moving out of them leaves the recorded events intact.
    for (TimedTraceEvent& e : find(ev))
        out.push_back(std::move(e.event));
    return out;
}

std::vector<TimedTraceEvent> TraceCapture::find(std::string_view ev, std::string_view key,
                                                std::string_view value) const
{
    std::lock_guard lock(mutex_);
    std::vector<TimedTraceEvent> out;
    // An empty key skips the field test. An absent field reads as "", so searching for an empty
    // value also matches events that lack the key.
    for (const TimedTraceEvent& e : events_)
        if (e.event.ev == ev && (key.empty() || e.event.fieldText(key) == value)) out.push_back(e);
    return out;
}

std::vector<std::string> TraceCapture::javaMethods(std::size_t first) const
{
    std::vector<std::string> methods;
    const std::vector<TimedTraceEvent> calls = find("java");
    // `first` counts Java calls, not all events. Passing the number seen so far returns just the
    // later ones, and a value past the end returns nothing.
    for (std::size_t i = first; i < calls.size(); ++i)
        methods.push_back(calls[i].event.fieldText("method"));
    return methods;
}

std::vector<TimedTraceEvent> TraceCapture::played(std::string_view file) const
{
    std::vector<TimedTraceEvent> out;
    for (TimedTraceEvent& e : find("audio", "op", "playEffect"))
        if (e.event.fieldText("file") == file) out.push_back(std::move(e));
    return out;
}

// Only the recorded events go; the sink stays installed and recording continues.
void TraceCapture::clear()
{
    std::lock_guard lock(mutex_);
    events_.clear();
}

}  // namespace engine
