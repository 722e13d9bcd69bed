// bridal_trace_check: checks a trace the game wrote against expectations.
//   bridal_trace_check TRACE EXPECTATIONS...   expectation files, one JSON object a line
//   bridal_trace_check TRACE -e '{"ev":"scene","class":"MainScreen"}' ...
// Exit status: 0 when every expectation holds, 1 when one does not, 2 for unreadable
// or malformed input (every bad line is reported).

#include "tools/trace-check/JsonLines.hpp"
#include "tools/trace-check/TraceChecker.hpp"

#include "engine/core/Log.hpp"

#include <cstdio>
// CLI11's header-only code trips -Wnull-dereference inside the standard library.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop

int main(int argc, char** argv)
{
    CLI::App app{"Checks a game trace (JSON lines) against expected events, in order and in time."};
    std::string tracePath;
    std::vector<std::string> files;
    std::vector<std::string> inlineExpectations;
    app.add_option("trace", tracePath, "The trace file the game wrote (--trace)")->required();
    app.add_option("expectations", files, "Files of expectations, one JSON object a line");
    app.add_option("-e,--expect", inlineExpectations,
                   "One expectation as JSON (in order, after the files' ones)");
    CLI11_PARSE(app, argc, argv);

    bool malformed = false;
    const tracecheck::TraceLog trace = tracecheck::TraceLog::load(tracePath);
    for (const tracecheck::TraceReadError& e : trace.errors()) {
        std::fprintf(stderr, "%s:%d: %s\n", tracePath.c_str(), e.line, e.message.c_str());
        malformed = true;
    }

    struct Source {
        std::string origin, text;
    };
    std::vector<Source> sources;
    for (const std::string& path : files) {
        std::string text;
        if (const std::string problem = tracecheck::readTextFile(path, text); !problem.empty()) {
            std::fprintf(stderr, "%s\n", engine::escapeForTerminal(problem).c_str());
            return 2;
        }
        sources.push_back({path, std::move(text)});
    }
    if (!inlineExpectations.empty()) {
        // One ordered list; line N is the N-th -e.
        std::string text;
        for (const std::string& e : inlineExpectations)
            text += e + "\n";
        sources.push_back({"-e", std::move(text)});
    }
    if (sources.empty()) {
        std::fprintf(stderr, "no expectations given\n");
        return 2;
    }

    int failed = 0;
    std::size_t checked = 0;
    for (const Source& source : sources) {
        std::vector<tracecheck::ExpectationError> errors;
        const auto expectations = tracecheck::parseExpectations(source.text, errors);
        for (const tracecheck::ExpectationError& e : errors) {
            std::fprintf(stderr, "%s:%d: %s\n", source.origin.c_str(), e.line, e.message.c_str());
            malformed = true;
        }
        const tracecheck::TraceCheckResult result =
            tracecheck::TraceChecker::check(trace, expectations, source.origin);
        for (const std::string& f : result.failures)
            std::fprintf(stderr, "%s\n", f.c_str());
        failed += result.ok ? 0 : 1;
        checked += expectations.size();
    }
    if (malformed) return 2;
    if (failed) return 1;
    std::printf("%zu expectations hold over %zu trace events\n", checked, trace.records().size());
    return 0;
}
