/*
 * Calls getFormatedString with one or two ints and checks two things together: the text it returns
 * and whether the log names the function. Formats that the ints can fill come back formatted and
 * leave no log entry. Formats with other conversions, or with more conversions than ints, come
 * back unchanged and are logged. Each table row holds one such pair of expectations.
 */
#include "game/toolkit/FormattedString.hpp"

#include "CaseNames.hpp"

#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

namespace {

using toolkittest::PrintTo;

struct FormatCase {
    const char* name;
    const char* format;
    int value;
    const char* text;
    bool logged;
};

class FormattedStrings : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormattedStrings, FormatOneIntOrGiveTheFormatBack)
{
    const FormatCase& c = GetParam();
    // The capture has to exist before the call, because it is asked afterwards whether that call
    // logged anything.
    engine::LogCapture capture;
    const std::string text = getFormatedString(c.format, c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(capture.contains("getFormatedString"), c.logged);
}

// The row names become part of the test names, so they must stay unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, FormattedStrings,
                         ::testing::Values(FormatCase{"FileName", "Hair_%d.png", 3, "Hair_3.png", false},
                                           FormatCase{"Padded", "Frame_%03d", 7, "Frame_007", false},
                                           FormatCase{"Percent", "%d%%", 50, "50%", false},
                                           FormatCase{"Hex", "%x", 255, "ff", false},
                                           FormatCase{"NoConversion", "plain.png", 1, "plain.png", false},
                                           FormatCase{"StringConversion", "%s.png", 1, "%s.png", true},
                                           FormatCase{"TwoConversions", "%d_%d", 1, "%d_%d", true},
                                           FormatCase{"LongModifier", "%ld", 1, "%ld", true},
                                           FormatCase{"StarWidth", "%*d", 1, "%*d", true},
                                           FormatCase{"TrailingPercent", "100%", 1, "100%", true}),
                         [](const auto& c) { return std::string(c.param.name); });

struct TwoIntCase {
    const char* name;
    const char* format;
    int first, second;
    const char* text;
    bool logged;
};

class FormattedStringsOfTwo : public ::testing::TestWithParam<TwoIntCase> {};

TEST_P(FormattedStringsOfTwo, FormatTwoIntsOrGiveTheFormatBack)
{
    const TwoIntCase& c = GetParam();
    engine::LogCapture capture;
    EXPECT_EQ(getFormatedString(c.format, c.first, c.second), c.text);
    EXPECT_EQ(capture.contains("getFormatedString"), c.logged);
}

// Too few conversions are accepted and the spare int is dropped: "Item_%d.png" with 2 and 5 gives
// "Item_2.png" without a log entry. One conversion too many is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, FormattedStringsOfTwo,
    ::testing::Values(TwoIntCase{"FileName", "Item_%d_%d.png", 2, 5, "Item_2_5.png", false},
                      TwoIntCase{"OneConversion", "Item_%d.png", 2, 5, "Item_2.png", false},
                      TwoIntCase{"ThreeConversions", "%d_%d_%d", 1, 2, "%d_%d_%d", true},
                      TwoIntCase{"StringConversion", "%s_%d", 1, 2, "%s_%d", true}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(FormattedString, LongTextIsWhole)
{
    // The width of 200 pads the 1 with 199 zeros, so a result cut off at a shorter length would
    // fail here.
    EXPECT_EQ(getFormatedString("%0200d", 1), std::string(199, '0') + "1");
}

}  // namespace
