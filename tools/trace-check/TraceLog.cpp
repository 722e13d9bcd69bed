/*
 * Turns JSON lines into trace records, each owning copies of its text and values. Every line that
 * is neither blank nor a comment ends up as one record or one error, so a bad line never stops the
 * rest.
 */
#include "tools/trace-check/TraceLog.hpp"

#include "tools/trace-check/JsonLines.hpp"

namespace tracecheck {

// Linear search; with a repeated key the first one wins. The pointer goes into this record's
// fields and is good only while they stay unchanged.
const TraceFieldValue* TraceRecord::field(std::string_view key) const
{
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

TraceLog TraceLog::parse(std::string_view text, std::string origin)
{
    TraceLog log;
    log.origin_ = std::move(origin);
    forEachJsonObject(
        text,
        [&](int line, std::string_view lineText, const simdjson::dom::object& object) {
            TraceRecord record;
            record.line = line;
            // Copied because the view points into the caller's text, which in load is a local that
            // dies on return.
            record.text = std::string(lineText);
            bool hasTime = false, hasName = false;
            for (const auto field : object) {
                if (field.key == "t") {
                    // A "t" that is not a number counts as missing; if the key repeats, the last
                    // one decides.
                    hasTime = field.value.get_double().get(record.t) == simdjson::SUCCESS;
                } else if (field.key == "ev") {
                    std::string_view name;
                    hasName = field.value.get_string().get(name) == simdjson::SUCCESS;
                    record.ev = std::string(name);
                } else {
                    record.fields.emplace_back(std::string(field.key), toFieldValue(field.value));
                }
            }
            if (!hasTime)
                log.errors_.push_back({line, "no time \"t\""});
            else if (!hasName)
                log.errors_.push_back({line, "no event name \"ev\""});
            else
                log.records_.push_back(std::move(record));
        },
        [&](int line, std::string message) {
            log.errors_.push_back({line, std::move(message)});
        });
    return log;
}

TraceLog TraceLog::load(const std::string& path)
{
    std::string text;
    if (std::string problem = readTextFile(path, text); !problem.empty()) {
        TraceLog log;
        log.origin_ = path;
        // Lines count from 1, so 0 marks a failure of the file itself.
        log.errors_.push_back({0, std::move(problem)});
        return log;
    }
    return parse(text, path);
}

}  // namespace tracecheck
