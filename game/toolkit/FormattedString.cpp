/*
 * Formats one or two ints with a caller-supplied printf format, after checking that the format
 * fits them. Both public overloads send the format through takesInts first and reach formatInts
 * only if it passes; otherwise they log a warning and return the format unchanged. That order
 * matters because snprintf trusts its format and would read arguments that were not passed.
 */
#include "game/toolkit/FormattedString.hpp"

#include "engine/core/Log.hpp"

#include <cstdio>
#include <cstring>

namespace {

// Whether `format` holds at most `most` conversions and each takes an int.
bool takesInts(const std::string& format, int most)
{
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // Steps past the percent sign. A lone one at the end of the text falls through to the
        // final check and is refused.
        if (++i < format.size() && format[i] == '%') continue;
        while (i < format.size() && std::strchr("-+ #0'", format[i]))
            ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                ++i;
        }
        while (i < format.size() && format[i] == 'h')
            ++i;
        // A star, a length such as l, or a conversion such as s stops the scan on a character
        // outside this set, so the format is refused.
        if (i >= format.size() || !std::strchr("diouxXc", format[i]) || ++conversions > most) return false;
    }
    return true;
}

// `format` with the ints; the caller has checked that it takes no more than it is given.
template <class... Ints> std::string formatInts(const std::string& format, Ints... values)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The first pass only measures: "Hair_%d.png" with 7 gives 10, so the buffer takes 11 for the
    // terminating zero, which the resize drops again.
    const int length = std::snprintf(nullptr, 0, format.c_str(), values...);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), values...);
#pragma GCC diagnostic pop
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

std::string getFormatedString(const std::string& format, int value)
{
    if (!takesInts(format, 1)) {
        engine::logf(engine::LogLevel::Warning, "toolkit", "getFormatedString: \"%s\" does not take one int",
                     format.c_str());
        return format;
    }
    return formatInts(format, value);
}

std::string getFormatedString(const std::string& format, int first, int second)
{
    if (!takesInts(format, 2)) {
        engine::logf(engine::LogLevel::Warning, "toolkit", "getFormatedString: \"%s\" does not take two ints",
                     format.c_str());
        return format;
    }
    return formatInts(format, first, second);
}
