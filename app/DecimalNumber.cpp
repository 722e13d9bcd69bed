#include "app/DecimalNumber.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace host {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `text` is spelled as a decimal number: [+-] digits [. digits] [(e|E) [+-] digits],
// with at least one digit before the exponent.
bool isDecimalSpelling(std::string_view text)
{
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

}  // namespace

std::optional<double> DecimalNumber::parse(std::string_view text)
{
    if (!isDecimalSpelling(text)) return std::nullopt;
    // from_chars takes no leading '+'; the spelling is checked, so dropping it is safe.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool DecimalNumber::inRange(double value, double least, double most, bool leastOpen)
{
    return std::isfinite(value) && value <= most && (leastOpen ? value > least : value >= least);
}

}  // namespace host
