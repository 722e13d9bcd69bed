#pragma once
// A trace as the hosts write it: JSON lines, each an object with the virtual time
// "t", the event name "ev" and the event's fields. Reading never throws: a line
// that is not such an object is reported with its line number and left out.

#include <string>
#include <string_view>
#include <vector>

namespace tracecheck {

// One field value, kept as compact JSON so that any value (lists included) compares.
struct TraceFieldValue {
    std::string json;  // compact JSON text
    bool isNumber = false;
    double number = 0.0;  // when isNumber
    bool isString = false;
    std::string text;  // the string itself, unescaped, when isString
};

struct TraceRecord {
    int line = 0;
    double t = 0.0;
    std::string ev;
    std::vector<std::pair<std::string, TraceFieldValue>> fields;  // in line order, without "t" and "ev"

    const TraceFieldValue* field(std::string_view key) const;
    // The line as read, for messages.
    std::string text;
};

struct TraceReadError {
    int line = 0;
    std::string message;
};

class TraceLog {
  public:
    static TraceLog parse(std::string_view text, std::string origin = "trace");
    // A missing file gives an empty log and one error (line 0).
    static TraceLog load(const std::string& path);

    const std::vector<TraceRecord>& records() const { return records_; }
    const std::vector<TraceReadError>& errors() const { return errors_; }
    const std::string& origin() const { return origin_; }

  private:
    std::string origin_;
    std::vector<TraceRecord> records_;
    std::vector<TraceReadError> errors_;
};

}  // namespace tracecheck
