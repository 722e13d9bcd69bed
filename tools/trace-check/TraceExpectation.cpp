/*
 * Turns lines of JSON into expectations and tests single trace records against them. Parsing sorts
 * keys into the event name, time and absence rules that start with '$', and plain fields to
 * compare; a line that breaks a rule becomes an error entry and the next lines are still read.
 * Matching looks at the name and fields only, and the time window is a separate test, so a caller
 * can tell a wrong event from one at the wrong time.
 */
#include "tools/trace-check/TraceExpectation.hpp"

#include "tools/trace-check/JsonLines.hpp"

#include <cmath>

namespace tracecheck {
namespace {

// Thrown by build() and seconds(), and caught for each line in parseExpectations(), so it does not
// leave this file.
struct BadExpectation {
    std::string message;
};

// The allowed gap grows with the expected value `b`: about 1e-6 near zero, 2e-6 at 1000.
bool sameNumber(double a, double b) { return std::fabs(a - b) <= 1.0e-6 + 1.0e-9 * std::fabs(b); }

double seconds(const simdjson::dom::element& value, const char* what)
{
    double d = 0.0;
    if (value.get_double().get(d) != simdjson::SUCCESS || !std::isfinite(d))
        throw BadExpectation{std::string(what) + " is not a number of seconds"};
    return d;
}

// Keys may come in any order, so checks that involve the whole line wait until the loop is done.
TraceExpectation build(int line, std::string_view text, const simdjson::dom::object& object)
{
    TraceExpectation e;
    e.line = line;
    e.text = std::string(text);
    for (const auto field : object) {
        const std::string_view key = field.key;
        if (key == "ev") {
            std::string_view name;
            if (field.value.get_string().get(name) != simdjson::SUCCESS)
                throw BadExpectation{"\"ev\" is not a string"};
            e.ev = std::string(name);
        } else if (key == "$at") {
            simdjson::dom::array window;
            if (field.value.get_array().get(window) != simdjson::SUCCESS || window.size() != 2)
                throw BadExpectation{"\"$at\" is not a [from, until] pair"};
            // value_unsafe() skips the error check; the size test above is what guarantees that
            // elements 0 and 1 exist.
            e.from = seconds(window.at(0).value_unsafe(), "\"$at\"");
            e.until = seconds(window.at(1).value_unsafe(), "\"$at\"");
            // Equal ends are allowed: [0.5,0.5] asks for that moment, give or take the slack in
            // inWindow().
            if (*e.until < *e.from) throw BadExpectation{"\"$at\" ends before it starts"};
        } else if (key == "$within") {
            e.within = seconds(field.value, "\"$within\"");
            if (*e.within < 0) throw BadExpectation{"\"$within\" is negative"};
        } else if (key == "$absent") {
            if (field.value.get_bool().get(e.absent) != simdjson::SUCCESS)
                throw BadExpectation{"\"$absent\" is not true or false"};
        } else if (key == "t") {
            throw BadExpectation{"\"t\" is not matched exactly; give a window with \"$at\""};
        } else if (!key.empty() && key.front() == '$') {
            // Without this, a misspelt rule would be taken for a field to match in the trace.
            throw BadExpectation{"unknown rule \"" + std::string(key) + "\""};
        } else {
            FieldMatch match;
            match.key = std::string(key);
            simdjson::dom::object op;
            // An object value is read only as a rule, so a nested object cannot be compared for
            // equality. The size test refuses extra keys beside "$contains" instead of ignoring
            // them.
            if (field.value.get_object().get(op) == simdjson::SUCCESS) {
                std::string_view needle;
                if (op.size() != 1 || op.at_key("$contains").get_string().get(needle) != simdjson::SUCCESS)
                    throw BadExpectation{"\"" + match.key +
                                         "\": an object value must be {\"$contains\": \"text\"}"};
                match.op = FieldMatch::Op::Contains;
                match.value.isString = true;
                match.value.text = std::string(needle);
            } else {
                match.value = toFieldValue(field.value);
            }
            e.fields.push_back(std::move(match));
        }
    }
    // Catches a missing "ev" and an empty one alike.
    if (e.ev.empty()) throw BadExpectation{"no event name \"ev\""};
    if (e.absent && e.within) throw BadExpectation{"\"$within\" has no meaning for an absent event"};
    return e;
}

}  // namespace

bool TraceExpectation::matches(const TraceRecord& record) const
{
    if (record.ev != ev) return false;
    for (const FieldMatch& m : fields) {
        const TraceFieldValue* actual = record.field(m.key);
        if (!actual) return false;
        if (m.op == FieldMatch::Op::Contains) {
            // Numbers compare by value only when both sides are numbers. Anything else compares as
            // compact JSON: [1, 2] equals [1,2], but the string "1" does not equal the number 1.
            if (!actual->isString || actual->text.find(m.value.text) == std::string::npos) return false;
        } else if (m.value.isNumber && actual->isNumber) {
            if (!sameNumber(actual->number, m.value.number)) return false;
        } else if (actual->json != m.value.json) {
            return false;
        }
    }
    return true;
}

bool TraceExpectation::inWindow(double t) const
{
    constexpr double kSlack = 1.0e-6;  // trace times are written to the microsecond
    // A bound that is not set leaves its side open. With "$at" [0.4,0.6], a time of 0.6000005
    // still passes.
    return (!from || t >= *from - kSlack) && (!until || t <= *until + kSlack);
}

std::vector<TraceExpectation> parseExpectations(std::string_view text, std::vector<ExpectationError>& errors)
{
    std::vector<TraceExpectation> out;
    forEachJsonObject(
        text,
        [&](int line, std::string_view lineText, const simdjson::dom::object& object) {
            try {
                out.push_back(build(line, lineText, object));
            } catch (const BadExpectation& e) {
                errors.push_back({line, e.message});
            }
        },
        [&](int line, std::string message) {
            errors.push_back({line, std::move(message)});
        });
    return out;
}

std::optional<TraceExpectation> parseExpectation(std::string_view json, std::string* error)
{
    std::vector<ExpectationError> errors;
    std::vector<TraceExpectation> parsed = parseExpectations(json, errors);
    // Blank text gives no errors and no expectation, and two good lines give two; both end in the
    // "not exactly one" message.
    if (errors.empty() && parsed.size() == 1) return std::move(parsed.front());
    if (error) *error = errors.empty() ? "not exactly one expectation" : errors.front().message;
    return std::nullopt;
}

}  // namespace tracecheck
