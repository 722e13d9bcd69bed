/*
 * Turns a script text, one JSON object per line, into events sorted by time plus a list of errors
 * that carry line numbers. Script::parse splits the text and hands each line that is not blank or
 * a comment to parseLine, which checks it strictly and throws a LineError at the first problem.
 * The throw is caught for that line alone, so one pass reports every bad line and keeps the good
 * ones. Later checks can still withdraw events through reject(), which finds them by line number,
 * and errorLines() formats whatever has been collected.
 */
#include "app/Script.hpp"

#include "app/DecimalNumber.hpp"

#include "engine/core/Trace.hpp"
#include "engine/platform/FileUtils.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <simdjson.h>
#include <unordered_set>

namespace host {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

// Coordinates beyond this are certainly a typo, and would overflow float maths downstream.
constexpr double kMaxCoordinate = 1.0e6;

// Thrown by the helpers below and caught in Script::parse, which adds the line number. It must not
// leave that loop, as no other code here catches it.
struct LineError {
    std::string message;
};

// Copies a JSON value into the script's own model, going down into nested lists. The
// value_unsafe() calls skip the error check, which holds only because each case has already
// established the type.
ScriptValue toValue(const element& e)
{
    ScriptValue v;
    switch (e.type()) {
    case element_type::NULL_VALUE:
        break;
    case element_type::BOOL:
        v.type = ScriptValue::Type::Bool;
        v.boolean = e.get_bool().value_unsafe();
        break;
    case element_type::INT64:
        v.type = ScriptValue::Type::Number;
        v.integer = e.get_int64().value_unsafe();
        v.number = static_cast<double>(v.integer);
        v.integral = true;
        break;
    case element_type::UINT64:  // above the int64 range: a number, never an integer
        v.type = ScriptValue::Type::Number;
        v.number = static_cast<double>(e.get_uint64().value_unsafe());
        break;
    case element_type::DOUBLE:
        v.type = ScriptValue::Type::Number;
        v.number = e.get_double().value_unsafe();
        break;
    case element_type::STRING:
        v.type = ScriptValue::Type::String;
        v.text = std::string(e.get_string().value_unsafe());
        break;
    case element_type::ARRAY: {
        v.type = ScriptValue::Type::Array;
        const simdjson::dom::array list = e.get_array().value_unsafe();
        for (const element item : list)
            v.items.push_back(toValue(item));
        break;
    }
    case element_type::OBJECT:  // no callback takes an object; keep it out of the model
        throw LineError{"an argument is an object"};
    }
    return v;
}

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, written C2 80 to C2 9F in UTF-8).
bool hasControlCharacter(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // Looking at the upper bound is enough, because the byte after C2 in valid UTF-8 is never
        // below 80. A no-break space (C2 A0) passes, and so does an e acute (C3 A9).
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
    }
    return false;
}

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

double number(const object& map, const char* key)
{
    element e;
    if (map.at_key(key).get(e) != simdjson::SUCCESS) throw LineError{inQuotes(key) + " is missing"};
    double d = 0.0;
    // get_double also converts JSON whole numbers, so 2 and 2.0 both pass, while the string "2" is
    // refused.
    if (e.get_double().get(d) != simdjson::SUCCESS) throw LineError{inQuotes(key) + " is not a number"};
    return d;
}

std::string text(const object& map, const char* key)
{
    element e;
    if (map.at_key(key).get(e) != simdjson::SUCCESS) throw LineError{inQuotes(key) + " is missing"};
    std::string_view s;
    if (e.get_string().get(s) != simdjson::SUCCESS) throw LineError{inQuotes(key) + " is not a string"};
    return std::string(s);
}

float coordinate(const object& map, const char* key)
{
    const double d = number(map, key);
    // The test runs on the double, before the narrowing to float. Exactly 1000000 or -1000000
    // still passes.
    if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate)
        throw LineError{inQuotes(key) + " is out of range"};
    return static_cast<float>(d);
}

// Matches the whole word, case included. On failure the message lists the table's own entries, so
// "tap" for "touch" gives: "touch" is "tap", not one of "down", "move", "up", "cancel".
template <class Enum, std::size_t N>
Enum choice(const std::string& value, const char* key, const std::pair<const char*, Enum> (&names)[N])
{
    for (const auto& [name, e] : names)
        if (value == name) return e;
    std::string allowed;
    for (const auto& [name, e] : names)
        allowed += (allowed.empty() ? "" : ", ") + inQuotes(name);
    throw LineError{inQuotes(key) + " is " + inQuotes(value) + ", not one of " + allowed};
}

// Read in both directions, by choice() when parsing and by toString() when writing, so the two
// spellings cannot drift apart.
constexpr std::pair<const char*, TouchPhase> kPhases[] = {{"down", TouchPhase::Down},
                                                          {"move", TouchPhase::Move},
                                                          {"up", TouchPhase::Up},
                                                          {"cancel", TouchPhase::Cancel}};
constexpr std::pair<const char*, AppState> kAppStates[] = {{"background", AppState::Background},
                                                           {"foreground", AppState::Foreground}};
// The keys each action allows besides "t" and the action's own key.
struct ActionKeys {
    const char* action;
    ScriptEvent::Kind kind;
    // Being listed here only makes a key allowed. Whether it is required is settled in parseLine:
    // a touch needs all three of its keys, a java line may omit "args".
    std::vector<std::string_view> extra;
};
const ActionKeys kActions[] = {
    {"touch", ScriptEvent::Kind::Touch, {"id", "x", "y"}},
    {"key", ScriptEvent::Kind::Key, {}},
    {"app", ScriptEvent::Kind::App, {}},
    {"java", ScriptEvent::Kind::Java, {"args"}},
    {"screenshot", ScriptEvent::Kind::Screenshot, {}},
};

ScriptEvent parseLine(simdjson::dom::parser& parser, std::string_view line)
{
    element root;
    // simdjson reads some bytes past the end of its input, and a slice of the script's text has no
    // such spare room, hence the padded copy.
    const simdjson::padded_string padded(line);
    if (const auto code = parser.parse(padded).get(root); code != simdjson::SUCCESS)
        throw LineError{std::string("not JSON (") + simdjson::error_message(code) + ")"};
    object map;
    if (root.get_object().get(map) != simdjson::SUCCESS) throw LineError{"not a JSON object"};

    ScriptEvent event;
    event.t = number(map, "t");
    if (!DecimalNumber::inRange(event.t, 0.0, kMostSeconds, false))
        throw LineError{"\"t\" must be a time in seconds from 0 to " +
                        std::to_string(static_cast<long long>(kMostSeconds))};

    // Tries every action rather than stopping at the first match, so a line with both "touch" and
    // "key" is an error instead of silently losing one of them.
    const ActionKeys* action = nullptr;
    for (const ActionKeys& a : kActions) {
        element ignored;
        if (map.at_key(a.action).get(ignored) != simdjson::SUCCESS) continue;
        if (action)
            throw LineError{"both " + inQuotes(action->action) + " and " + inQuotes(a.action) + " given"};
        action = &a;
    }
    if (!action)
        throw LineError{"no action: give one of \"touch\", \"key\", \"app\", \"java\", \"screenshot\""};
    event.kind = action->kind;
    // Any other key fails the line, so a misspelt "arg" on a java line is reported rather than the
    // call going out without its arguments.
    for (const auto field : map) {
        const std::string_view key = field.key;
        if (key == "t" || key == action->action) continue;
        if (std::find(action->extra.begin(), action->extra.end(), key) == action->extra.end())
            throw LineError{"unknown key " + inQuotes(key) + " for " + inQuotes(action->action)};
    }

    switch (event.kind) {
    case ScriptEvent::Kind::Touch: {
        event.phase = choice(text(map, "touch"), "touch", kPhases);
        element idValue;
        std::int64_t id = 0;
        if (map.at_key("id").get(idValue) != simdjson::SUCCESS) throw LineError{"\"id\" is missing"};
        // The range is checked on the 64-bit value: 2147483648 is refused here, where the cast to
        // int below could not hold it. 1.0 is refused too, being a decimal in JSON.
        if (idValue.get_int64().get(id) != simdjson::SUCCESS || id < 0 ||
            id > std::numeric_limits<int>::max())
            throw LineError{"\"id\" must be a whole number from 0"};
        event.id = static_cast<int>(id);
        event.x = coordinate(map, "x");
        event.y = coordinate(map, "y");
        break;
    }
    case ScriptEvent::Kind::Key:
        if (const std::string key = text(map, "key"); key != "back")
            throw LineError{"\"key\" is " + inQuotes(key) + ", not \"back\""};
        break;
    case ScriptEvent::Kind::App:
        event.app = choice(text(map, "app"), "app", kAppStates);
        break;
    case ScriptEvent::Kind::Java: {
        event.name = text(map, "java");
        // Only an empty name is refused at this point; JavaCallbacks::check is what tells whether
        // a callback of that name takes these arguments.
        if (event.name.empty()) throw LineError{"\"java\" names no callback"};
        element args;
        // Leaving "args" out means a call with no arguments, but "args": null is an error because
        // null is not a list.
        if (map.at_key("args").get(args) == simdjson::SUCCESS) {
            simdjson::dom::array list;
            if (args.get_array().get(list) != simdjson::SUCCESS) throw LineError{"\"args\" is not a list"};
            for (const element item : list)
                event.args.push_back(toValue(item));
        }
        break;
    }
    case ScriptEvent::Kind::Screenshot:
        event.name = text(map, "screenshot");
        if (event.name.empty()) throw LineError{"\"screenshot\" names no file"};
        // JSON escapes are already decoded here, so a name written with \n in the script holds a
        // real line break by now.
        if (hasControlCharacter(event.name))
            throw LineError{"\"screenshot\" names a file with a control character in its name"};
        break;
    }
    return event;
}

// The carriage return counts as blank because lines are split at the line feed alone, which leaves
// one at the end of each line in a CRLF file. A '#' starts a comment only as the first visible
// character.
bool skipped(std::string_view line)
{
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

const char* toString(TouchPhase phase)
{
    for (const auto& [name, p] : kPhases)
        if (p == phase) return name;
    return "down";
}

const char* toString(AppState state) { return state == AppState::Background ? "background" : "foreground"; }

// Sets only what describes the touch; the time is left for the caller to fill in, as in the two
// factories that follow.
ScriptEvent ScriptEvent::touch(TouchPhase phase, int id, float x, float y)
{
    ScriptEvent e;
    e.kind = Kind::Touch;
    e.phase = phase;
    e.id = id;
    e.x = x;
    e.y = y;
    return e;
}

ScriptEvent ScriptEvent::backKey()
{
    ScriptEvent e;
    e.kind = Kind::Key;
    return e;
}

ScriptEvent ScriptEvent::appState(AppState state)
{
    ScriptEvent e;
    e.kind = Kind::App;
    e.app = state;
    return e;
}

std::string ScriptValue::toJson() const
{
    switch (type) {
    case Type::Null:
        return "null";
    case Type::Bool:
        return boolean ? "true" : "false";
    case Type::Number: {
        // Whole numbers are printed from the integer, not the double, which would lose digits
        // above 2^53: 9007199254740993 would come out ending in 2.
        if (integral) return std::to_string(integer);
        return engine::toJson(engine::TraceScalar{number});
    }
    case Type::String:
        return "\"" + engine::jsonEscape(text) + "\"";
    case Type::Array: {
        std::string out = "[";
        for (std::size_t i = 0; i < items.size(); ++i)
            out += (i ? "," : "") + items[i].toJson();
        return out + "]";
    }
    }
    return "null";
}

Script Script::parse(std::string_view text, std::string origin)
{
    Script script;
    script.origin_ = std::move(origin);
    simdjson::dom::parser parser;
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        // With no line feed left, find() returns npos and min() turns that into the end of the
        // text, so a last line without one is still read.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before the skip, so blank and comment lines keep the numbers in step with the
        // file.
        ++lineNumber;
        if (skipped(line)) continue;
        try {
            ScriptEvent event = parseLine(parser, line);
            event.line = lineNumber;
            script.events_.push_back(std::move(event));
        } catch (const LineError& e) {
            script.errors_.push_back({lineNumber, e.message});
        }
    }
    // Stable, so events with equal times keep their order in the file. A "down" and an "up" both
    // at 1.5 must not change places.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    return script;
}

Script Script::load(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (std::string problem = engine::readFile(path, engine::FileKind::Script, bytes); !problem.empty()) {
        Script script;
        script.origin_ = path;
        script.errors_.push_back({0, std::move(problem)});
        return script;
    }
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
}

std::vector<std::string> Script::errorLines() const
{
    // Sorts a copy, because reject() appends its errors after those from parsing. Several errors
    // on one line stay in the order they were added.
    std::vector<ScriptError> sorted = errors_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ScriptError& a, const ScriptError& b) { return a.line < b.line; });
    std::vector<std::string> lines;
    lines.reserve(sorted.size());
    for (const ScriptError& e : sorted)
        lines.push_back(origin_ + ":" + std::to_string(e.line) + ": " + e.message);
    return lines;
}

void Script::reject(int line, std::string message) { reject({{line, std::move(message)}}); }

// Drops the events that came from the given lines and records why. A line that has no event still
// gets its error, and two rejections of one line are both kept.
void Script::reject(std::vector<ScriptError> rejected)
{
    // One pass over the events for all the lines, however many are left out.
    std::unordered_set<int> lines;
    for (const ScriptError& r : rejected)
        lines.insert(r.line);
    std::erase_if(events_, [&lines](const ScriptEvent& e) { return lines.count(e.line) > 0; });
    // The messages are moved out, so `rejected` must not be read after this; the line numbers were
    // collected above.
    errors_.insert(errors_.end(), std::make_move_iterator(rejected.begin()),
                   std::make_move_iterator(rejected.end()));
}

}  // namespace host
