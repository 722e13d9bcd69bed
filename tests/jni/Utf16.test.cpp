/*
 * Checks the engine's conversions between UTF-8 and UTF-16 in each direction against tables, then
 * once as a round trip. Malformed input is expected to give U+FFFD in the output, with the valid
 * text around it kept.
 */
#include "engine/platform/jni/Utf16.hpp"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Names the case in failure output, since the text itself may hold a NUL or broken bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8ToUtf16 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, DecodesStrictlyWithOneReplacementPerBadSequence)
{
    EXPECT_EQ(engine::utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

// The number of U+FFFD follows how much of a sequence could still have been valid. E2 82 is a good
// start cut short, so it gives one; in E0 80 AF the 80 may not follow E0, so each of the three
// bytes gives its own. EmbeddedNul passes its length, or the string would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16,
    ::testing::Values(Utf8Case{"Empty", "", u""},
                      Utf8Case{"Ascii", "Apply some soap.mp3", u"Apply some soap.mp3"},
                      Utf8Case{"EmbeddedNul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                      Utf8Case{"TwoAndThreeBytes", "\xC3\xA9\xE0\xA4\xB5", u"\u00E9\u0935"},
                      Utf8Case{"SupplementaryBecomesSurrogatePair", "\xF0\x9F\x98\x80", u"\U0001F600"},
                      Utf8Case{"LargestCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                      Utf8Case{"OverlongSlash", "\xC0\xAF", u"\uFFFD\uFFFD"},
                      Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"TruncatedAtEnd", "ab\xE2\x82", u"ab\uFFFD"},
                      Utf8Case{"TruncatedBeforeAscii", "\xE2\x82x", u"\uFFFDx"},
                      Utf8Case{"LoneContinuation", "\x80z", u"\uFFFDz"},
                      Utf8Case{"InvalidLead", "\xFF", u"\uFFFD"}),
    [](const auto& p) { return std::string(p.param.name); });

struct Utf16Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
};

void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.name; }

class Utf16ToUtf8 : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8, PairsSurrogatesAndReplacesLoneOnes)
{
    EXPECT_EQ(engine::utf16ToUtf8(GetParam().utf16), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16ToUtf8,
    ::testing::Values(Utf16Case{"Empty", u"", ""}, Utf16Case{"Ascii", u"img Path", "img Path"},
                      Utf16Case{"Bmp", u"\u00E9\u0935\uFFFF", "\xC3\xA9\xE0\xA4\xB5\xEF\xBF\xBF"},
                      Utf16Case{"Pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
                      Utf16Case{"LoneHigh", std::u16string{u'a', char16_t(0xD83D), u'b'},
                                "a\xEF\xBF\xBD"
                                "b"},
                      Utf16Case{"LoneLowFirst", std::u16string{char16_t(0xDE00), char16_t(0xD83D)},
                                "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Utf16, WellFormedTextRoundTrips)
{
    // Mixes one-, three- and four-byte sequences; the four-byte one passes through a surrogate
    // pair.
    const std::string text =
        "Mehndi \xE0\xA4\xAE\xE0\xA5\x87\xE0\xA4\xB9\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80 \xF0\x9F\x92\x8D";
    EXPECT_EQ(engine::utf16ToUtf8(engine::utf8ToUtf16(text)), text);
}

}  // namespace
