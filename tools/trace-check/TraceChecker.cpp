/*
 * Walks the expectations in order with a cursor over the trace records: each expected event takes
 * the first record from the cursor on that matches and keeps its time rules, and the cursor moves
 * past it. Absent expectations wait in a list until the next match fixes the end of their span. An
 * expected event that is not found ends the check, while an absent event that happens is noted and
 * the check goes on.
 */
#include "tools/trace-check/TraceChecker.hpp"

#include <cstdio>

namespace tracecheck {
namespace {

std::string timeText(double t)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", t);
    return buf;
}

}  // namespace

TraceCheckResult TraceChecker::check(const TraceLog& trace, const std::vector<TraceExpectation>& expectations,
                                     const std::string& origin)
{
    TraceCheckResult result;
    const std::vector<TraceRecord>& records = trace.records();
    auto fail = [&](const TraceExpectation& e, const std::string& why) {
        result.ok = false;
        result.failures.push_back(origin + ":" + std::to_string(e.line) + ": " + e.text + ": " + why);
    };

    std::size_t cursor = 0;                       // the first record the next expectation may match
    double previousTime = 0.0;                    // time of the previous match
    std::vector<const TraceExpectation*> absent;  // waiting for the next match to close their span
    // Searches [cursor, end), so it must run before the cursor moves: with cursor 3 and the next
    // match at 7, records 3 to 6 are searched. Each hit is a failure of its own.
    auto closeAbsent = [&](std::size_t end) {
        for (const TraceExpectation* e : absent)
            for (std::size_t i = cursor; i < end; ++i)
                if (e->matches(records[i]) && e->inWindow(records[i].t))
                    fail(*e, "happens at t=" + timeText(records[i].t) + " (trace line " +
                                 std::to_string(records[i].line) + ")");
        absent.clear();
    };

    for (const TraceExpectation& e : expectations) {
        if (e.absent) {
            absent.push_back(&e);
            continue;
        }
        const TraceRecord* outside = nullptr;  // the first match that broke a time rule
        std::size_t found = records.size();
        for (std::size_t i = cursor; i < records.size(); ++i) {
            if (!e.matches(records[i])) continue;
            // A match out of time is passed over, since a later record may still fit. With the
            // previous match at 2.0, a `within` of 1.5 accepts times up to 3.5 plus the slack;
            // before any match it counts from time 0.
            const bool inTime =
                e.inWindow(records[i].t) && (!e.within || records[i].t <= previousTime + *e.within + 1.0e-6);
            if (inTime) {
                found = i;
                break;
            }
            if (!outside) outside = &records[i];
        }
        if (found == records.size()) {
            // Past the first match, cursor - 1 is the record matched last.
            std::string why = cursor == 0 ? "never happens"
                                          : "does not happen after trace line " +
                                                std::to_string(records[cursor - 1].line) +
                                                " (t=" + timeText(previousTime) + ")";
            if (outside)
                why += "; it happens at t=" + timeText(outside->t) + " (trace line " +
                       std::to_string(outside->line) + "), outside its time";
            fail(e, why);
            return result;
        }
        closeAbsent(found);
        cursor = found + 1;
        previousTime = records[found].t;
    }
    // Absent expectations at the end of the list have no next match, so their span runs to the end
    // of the trace.
    closeAbsent(records.size());
    return result;
}

}  // namespace tracecheck
