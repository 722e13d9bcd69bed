#pragma once
// printf-style formatting of one or two ints, for file names such as "Hair_%d.png" and
// "Item_%d_%d.png".

#include <string>

// `format` formatted with `value`. The text is the caller's own. A format that asks for
// anything but one int conversion (%d, %i, %u, %x, %X, %o or %c, with flags, width and
// precision; %% is fine) is not formatted: one log line, and the format comes back as given.
std::string getFormatedString(const std::string& format, int value);
// The same with two ints, in order: a format of up to two int conversions.
std::string getFormatedString(const std::string& format, int first, int second);
