#pragma once
// Checks a trace against a list of expectations (see TraceExpectation.hpp): the
// expected events happen in the order listed, each at the first matching event after
// the previous match that also keeps its time rules, and no absent event happens
// between the matches around it. Checking stops at the first expected event that
// cannot be found; every absent event that happens is reported.

#include "tools/trace-check/TraceExpectation.hpp"
#include "tools/trace-check/TraceLog.hpp"

#include <string>
#include <vector>

namespace tracecheck {

struct TraceCheckResult {
    bool ok = true;
    std::vector<std::string> failures;  // one line each, naming the expectation's line
};

class TraceChecker {
  public:
    // `origin` names the expectations in the messages ("bath.expect:4: ...").
    static TraceCheckResult check(const TraceLog& trace, const std::vector<TraceExpectation>& expectations,
                                  const std::string& origin = "expect");
};

}  // namespace tracecheck
