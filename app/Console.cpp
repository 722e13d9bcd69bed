/*
 * Hands whole byte runs to fwrite, so a NUL inside the text does not cut it short.
 */
#include "app/Console.hpp"

#include "engine/core/Log.hpp"

#include <cstdio>
#include <string>

namespace host {

void Console::error(std::string_view line)
{
    const std::string escaped = engine::escapeForTerminal(line) + "\n";
    std::fwrite(escaped.data(), 1, escaped.size(), stderr);
}

bool Console::print(std::string_view text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The flush makes a full disk show here.
    return std::fflush(stdout) == 0 && written && !std::ferror(stdout);
}

}  // namespace host
