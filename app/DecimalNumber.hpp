#pragma once
// The one reader of numbers a person types: option values and script times.

#include <optional>
#include <string_view>

namespace host {

// The longest run a command line or a script may ask for, in seconds of game time: far above any
// real use, and low enough that frame counts and deadlines computed from it stay exact.
inline constexpr double kMostSeconds = 1.0e6;

class DecimalNumber {
  public:
    // `text` as a plain decimal number ("2", "-0.5", ".5", "1e3"): optional sign, digits with at
    // most one point, an optional exponent, and nothing else. Hexadecimal ("0x10", "0x1p3"),
    // spaces, "inf" and "nan" are not numbers here; neither is a value too large for a double.
    static std::optional<double> parse(std::string_view text);
    // Whether `value` is finite and from `least` (excluded when `leastOpen`) to `most`.
    static bool inRange(double value, double least, double most, bool leastOpen);
};

}  // namespace host
