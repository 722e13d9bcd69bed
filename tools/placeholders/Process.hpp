#pragma once
// Runs outside programs without a shell: the argument list goes to the program as it is,
// so names with spaces, quotes or other shell characters are safe.

#include <string>
#include <string_view>
#include <vector>

namespace assets {

// The full path of an executable named `name` on PATH, or "" when there is none.
std::string findExecutable(std::string_view name);

// Starts argv[0] (a path) with the arguments argv[1...], its standard streams on
// /dev/null, and waits for it. Returns its exit status, or -1 when it could not start
// or was killed by a signal.
int runProcess(const std::vector<std::string>& argv);

}  // namespace assets
