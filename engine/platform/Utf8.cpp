/*
 * Decodes UTF-8 one code point at a time, and decodeUtf8() repeats that step to the end of the
 * text. The lead byte selects a LeadRule, which gives the length and the range of the second byte;
 * further bytes must lie in 80..BF. Each step consumes at least one byte, so the loop ends on
 * malformed input too.
 */
#include "engine/platform/Utf8.hpp"

#include <cstdint>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Lead byte -> sequence length and the allowed range of the second byte; the narrower
// second-byte ranges are what exclude overlong forms, surrogates and values past U+10FFFF.
struct LeadRule {
    int length;
    std::uint8_t secondMin;
    std::uint8_t secondMax;
};

LeadRule leadRule(std::uint8_t b)
{
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

char32_t nextCodePoint(std::string_view text, std::size_t& at)
{
    const auto b0 = static_cast<std::uint8_t>(text[at]);
    if (b0 < 0x80) {
        ++at;
        return b0;
    }
    const LeadRule rule = leadRule(b0);
    if (rule.length == 0) {
        ++at;
        return kReplacement;
    }
    // Keeps the payload bits of the lead byte: five for length 2, four for 3, three for 4. E2 82
    // AC starts with 0x2, becomes 0x82 and ends as U+20AC.
    char32_t cp = b0 & (0xFF >> (rule.length + 1));
    std::size_t used = 1;
    for (int k = 1; k < rule.length; ++k) {
        if (at + used >= text.size()) break;
        const auto b = static_cast<std::uint8_t>(text[at + used]);
        const std::uint8_t lo = k == 1 ? rule.secondMin : 0x80;
        const std::uint8_t hi = k == 1 ? rule.secondMax : 0xBF;
        if (b < lo || b > hi) break;
        cp = (cp << 6) | (b & 0x3F);
        ++used;
    }
    // The byte that broke the sequence is not consumed: E2 41 gives U+FFFD, then 'A'.
    at += used;
    return used == static_cast<std::size_t>(rule.length) ? cp : kReplacement;
}

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        out.push_back(nextCodePoint(text, i));
    return out;
}

}  // namespace engine
