#include "game/toolkit/FormattedString.hpp"

#include "engine/core/Log.hpp"

#include <cstdio>
#include <cstring>

namespace {

// Whether `format` holds at most one conversion and that one takes an int.
bool takesOneInt(const std::string& format)
{
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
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
        if (i >= format.size() || !std::strchr("diouxXc", format[i]) || ++conversions > 1) return false;
    }
    return true;
}

}  // namespace

std::string getFormatedString(const std::string& format, int value)
{
    if (!takesOneInt(format)) {
        engine::logf(engine::LogLevel::Warning, "toolkit", "getFormatedString: \"%s\" does not take one int",
                     format.c_str());
        return format;
    }
    // The format was checked above to take exactly the one int it is given.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int length = std::snprintf(nullptr, 0, format.c_str(), value);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), value);
#pragma GCC diagnostic pop
    text.resize(static_cast<std::size_t>(length));
    return text;
}
