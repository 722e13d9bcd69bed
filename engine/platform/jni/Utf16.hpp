#pragma once
// UTF-8 <-> UTF-16 conversion for strings that cross into Java.
// Java strings are UTF-16; JNI's "modified UTF-8" differs from real UTF-8 for NUL and for
// characters outside the basic plane, so strings are always passed as UTF-16 code units.
// Malformed input never fails: each ill-formed sequence becomes U+FFFD.

#include <string>
#include <string_view>

namespace engine {

// Decodes UTF-8 strictly (no overlong forms, no encoded surrogates, nothing above U+10FFFF);
// each maximal ill-formed subsequence becomes one U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
// Pairs surrogates; a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine
