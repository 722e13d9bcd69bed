#pragma once
// What a trace must hold, one expectation a line of JSON:
//
//   {"ev":"scene","class":"MainScreen"}                  such an event happens
//   {"ev":"replace","transition":"fade","duration":0.1}  numbers compare by value
//   {"ev":"log","msg":{"$contains":"img Path"}}          a string field holds the text
//   {"ev":"scene","class":"MainScreen","$at":[0.4,0.6]}  ... at a time in the window
//   {"ev":"java","method":"PauseView","$within":1.5}     ... at most 1.5 s after the
//                                                         previous expectation's match
//   {"ev":"fault","$absent":true}                        no such event between the
//                                                         neighbouring matches
//
// Every field named must be present with that value; fields not named are free.
// Expectations match in order: each one after the event that the one before matched.

#include "tools/trace-check/TraceLog.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracecheck {

struct FieldMatch {
    enum class Op { Equals, Contains };
    std::string key;
    Op op = Op::Equals;
    TraceFieldValue value;  // Contains: the text to find
};

struct TraceExpectation {
    int line = 0;
    std::string text;  // as written, for messages
    std::string ev;
    std::vector<FieldMatch> fields;
    std::optional<double> from;  // "$at" window, inclusive
    std::optional<double> until;
    std::optional<double> within;  // seconds after the previous match
    bool absent = false;

    // The event and the fields match (time is the checker's business).
    bool matches(const TraceRecord& record) const;
    bool inWindow(double t) const;
};

struct ExpectationError {
    int line = 0;
    std::string message;
};

// Reads expectations, reporting bad lines ("origin:line: message") and leaving them out.
std::vector<TraceExpectation> parseExpectations(std::string_view text, std::vector<ExpectationError>& errors);
// One expectation, as a test writes it; std::nullopt and `error` set when it is not one.
std::optional<TraceExpectation> parseExpectation(std::string_view json, std::string* error = nullptr);

}  // namespace tracecheck
