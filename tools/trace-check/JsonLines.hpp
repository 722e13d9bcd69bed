#pragma once
// Reading JSON lines for the trace checker: one object a line; blank lines and lines
// starting with '#' are skipped.

#include "tools/trace-check/TraceLog.hpp"

#include <functional>
#include <simdjson.h>
#include <string_view>

namespace tracecheck {

using ObjectHandler =
    std::function<void(int line, std::string_view text, const simdjson::dom::object& object)>;
using LineErrorHandler = std::function<void(int line, std::string message)>;

void forEachJsonObject(std::string_view text, const ObjectHandler& onObject, const LineErrorHandler& onError);

// A value as compact JSON, with its number or string when it is one.
TraceFieldValue toFieldValue(const simdjson::dom::element& value);

// The whole file into `text`: "" on success, else one line naming the file and why it was not
// read (missing, not a regular file, larger than a trace may be).
std::string readTextFile(const std::string& path, std::string& text);

}  // namespace tracecheck
