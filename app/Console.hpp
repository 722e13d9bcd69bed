#pragma once
// What the host itself writes to the terminal: its error lines on stderr, escaped as the log
// escapes its lines (a value from the command line or a script can neither forge a line nor
// drive the terminal), and its reports on stdout, whose failure (a full disk, a closed pipe) is
// reported to the caller so the run can end with a non-zero status.

#include <string_view>

namespace host {

class Console {
  public:
    // Writes `line` and a line break to stderr, escaped.
    static void error(std::string_view line);
    // Writes `text` to stdout as it is and flushes it; false when any of it could not be written.
    static bool print(std::string_view text);
};

}  // namespace host
