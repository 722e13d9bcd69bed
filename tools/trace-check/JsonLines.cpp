/*
 * Splits text into lines and hands each JSON object to a callback with its line number, or reports
 * why the line is not one. TraceLog::parse builds its records on this, using toFieldValue to turn
 * borrowed parser values into owned ones.
 */
#include "tools/trace-check/JsonLines.hpp"

#include "engine/platform/FileUtils.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tracecheck {

void forEachJsonObject(std::string_view text, const ObjectHandler& onObject, const LineErrorHandler& onError)
{
    // One parser serves the whole text, so an object and its strings hold only until the next line
    // is parsed; handlers must copy what they keep.
    simdjson::dom::parser parser;
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        // Without a final newline, end becomes the text's size and start passes it, ending the
        // loop: "a\nb" gives ends 1 and 3.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before the skip below, so blank and '#' lines keep later numbers true to the
        // file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        simdjson::dom::element root;
        const simdjson::padded_string padded(line);
        if (const auto code = parser.parse(padded).get(root); code != simdjson::SUCCESS) {
            onError(lineNumber, std::string("not JSON (") + simdjson::error_message(code) + ")");
            continue;
        }
        simdjson::dom::object object;
        if (root.get_object().get(object) != simdjson::SUCCESS) {
            onError(lineNumber, "not a JSON object");
            continue;
        }
        onObject(lineNumber, line, object);
    }
}

TraceFieldValue toFieldValue(const simdjson::dom::element& value)
{
    TraceFieldValue out;
    out.json = simdjson::minify(value);
    double number = 0.0;
    if (value.is_number() && value.get_double().get(number) == simdjson::SUCCESS) {
        // Integers convert too, so 1 and 1.0 share a number though their JSON text differs.
        out.isNumber = true;
        out.number = number;
    }
    std::string_view text;
    if (value.get_string().get(text) == simdjson::SUCCESS) {
        out.isString = true;
        out.text = std::string(text);
    }
    return out;
}

std::string readTextFile(const std::string& path, std::string& text)
{
    std::vector<std::uint8_t> bytes;
    std::string problem = engine::readFile(path, engine::FileKind::Trace, bytes);
    text.assign(bytes.begin(), bytes.end());
    return problem;
}

}  // namespace tracecheck
