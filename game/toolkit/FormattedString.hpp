#pragma once
// printf-style formatting of one int, for file names such as "Hair_%d.png".

#include <string>

// `format` formatted with `value`. The text is the caller's own. A format that asks for
// anything but one int conversion (%d, %i, %u, %x, %X, %o or %c, with flags, width and
// precision; %% is fine) is not formatted: one log line, and the format comes back as given.
std::string getFormatedString(const std::string& format, int value);
