/*
 * Checks which texts DecimalNumber::parse accepts as numbers and how DecimalNumber::inRange treats
 * its limits and non-finite values.
 */
#include "app/DecimalNumber.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(DecimalNumber, ReadsPlainDecimalsOnly)
{
    // Each row pairs a text with its exact result, where nullopt means refused. The whole text
    // must be a number, so "2s" and "2 " fail although they begin with one, and "1e400" fails
    // because it exceeds the largest double.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2", 2.0},
        {"2.5", 2.5},
        {"-0.5", -0.5},
        {"+3", 3.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"007", 7.0},
        {"", std::nullopt},
        {"0x10", std::nullopt},
        {"0x1p3", std::nullopt},
        {" 2", std::nullopt},
        {"2 ", std::nullopt},
        {"\t2", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"infinity", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,5", std::nullopt},
        {"++1", std::nullopt},
        {"1e400", std::nullopt},
        {"2s", std::nullopt},
        {"\xD9\xA3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalNumber::parse(c.text), c.value) << '"' << c.text << '"';
}

TEST(DecimalNumber, RangesAreFiniteWithAnOpenOrClosedLowerEnd)
{
    // The last argument opens the lower end: 0.0 passes against a lower limit of 0.0 with false
    // and fails with true. The upper limit itself is still accepted.
    EXPECT_TRUE(DecimalNumber::inRange(0.0, 0.0, 1.0, false));
    EXPECT_FALSE(DecimalNumber::inRange(0.0, 0.0, 1.0, true));
    EXPECT_TRUE(DecimalNumber::inRange(1.0, 0.0, 1.0, true));
    EXPECT_FALSE(DecimalNumber::inRange(1.0000001, 0.0, 1.0, false));
    EXPECT_FALSE(DecimalNumber::inRange(std::numeric_limits<double>::infinity(), 0.0, 1.0e300, false));
    EXPECT_FALSE(DecimalNumber::inRange(std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0, false));
}

}  // namespace
}  // namespace host
