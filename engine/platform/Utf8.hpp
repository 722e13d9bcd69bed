#pragma once
// Strict UTF-8 decoding, shared by text layout and the strings that cross into Java.
// No overlong forms, no encoded surrogates, nothing above U+10FFFF; each maximal
// ill-formed subsequence becomes one U+FFFD, so malformed input never fails.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The code point that starts at text[at] (at < text.size()); moves `at` past it.
char32_t nextCodePoint(std::string_view text, std::size_t& at);
std::u32string decodeUtf8(std::string_view text);

}  // namespace engine
