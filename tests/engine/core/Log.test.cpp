/*
 * Checks the log from both ends: what a LogCapture receives from log and logf, and the text that
 * formatLogLine and escapeForTerminal produce for a terminal. A capture takes over the log sink
 * for its lifetime and gives back the previous one when it is destroyed, so captures nest and must
 * end in reverse order. Captured messages are formatted but carry no prefix.
 */
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

TEST(Log, CaptureRecordsFormattedLinesAndRestoresThePreviousSink)
{
    engine::LogCapture outer;
    {
        engine::LogCapture inner;
        engine::logf(engine::LogLevel::Warning, "bath", "show %d", 3);
        // log takes no tag and files its line under "engine"; %f prints six decimals, so 2.5 reads
        // 2.500000.
        engine::log("X:%f,Y:%f", 1.0, 2.5);
        const auto records = inner.records();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].tag, "bath");
        EXPECT_EQ(records[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(records[0].message, "show 3");
        EXPECT_EQ(records[1].tag, "engine");
        EXPECT_EQ(records[1].message, "X:1.000000,Y:2.500000");
    }
    engine::log("after");
    EXPECT_EQ(outer.count("after"), 1u);
    // The inner capture took its lines alone; nothing is passed on to the outer one.
    EXPECT_EQ(outer.count("show"), 0u);
}

TEST(Log, MinimumLevelDropsLowerLines)
{
    engine::LogCapture capture;
    engine::Log::setMinimumLevel(engine::LogLevel::Info);
    engine::log("dropped");
    engine::logf(engine::LogLevel::Error, "t", "kept");
    // The minimum outlives the capture, so it is lowered again for the tests that follow.
    engine::Log::setMinimumLevel(engine::LogLevel::Debug);
    EXPECT_FALSE(capture.contains("dropped"));
    EXPECT_TRUE(capture.contains("kept"));
}

// What a terminal line shows of a message: printable text and UTF-8 as they are, everything
// that could end the line or drive the terminal escaped, long values cut.
TEST(Log, TerminalLinesEscapeControlBytesAndCutLongValues)
{
    // Some literals are split because a hex escape swallows every hex digit after it: "\x9B31"
    // would be read as one character. The Nul row gives its length, since the text would otherwise
    // end at the zero byte.
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"Plain", "tap at 512,384", "tap at 512,384"},
        {"Utf8Kept", "Stick \xE2\x9C\xBF here", "Stick \xE2\x9C\xBF here"},
        {"ForgedLine", "x\n[error] host: forged", "x\\n[error] host: forged"},
        {"CarriageReturnAndTab", "a\rb\tc", "a\\rb\\tc"},
        {"EscapeSequence", "\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
        {"C1Control",
         "a\xC2\x9B"
         "31mb",
         "a\\xC2\\x9B31mb"},
        {"InvalidUtf8", "a\xFF\xC3", "a\\xFF\\xC3"},
        {"Backslash", "C:\\n", "C:\\\\n"},
        {"Delete", "a\x7f", "a\\x7F"},
        {"Nul", std::string("a\0b", 3), "a\\x00b"},
        // Text that would be shown reordered or broken: bidirectional overrides, embeddings,
        // isolates and marks, and the line separators.
        {"RightToLeftOverride", "abc\xE2\x80\xAE\x74\x78\x74.exe", "abc\\u202Etxt.exe"},
        {"EmbeddingAndPop", "\xE2\x80\xAAx\xE2\x80\xAC", "\\u202Ax\\u202C"},
        {"Isolates", "\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},
        {"Marks", "\xE2\x80\x8F\xD8\x9C", "\\u200F\\u061C"},
        {"LineSeparator",
         "a\xE2\x80\xA8"
         "b",
         "a\\u2028b"},
        {"NeighboursKept", "\xE2\x80\x94\xE2\x81\xB0", "\xE2\x80\x94\xE2\x81\xB0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::escapeForTerminal(c.text), c.shown) << c.name;

    const std::string huge(50'000'000, 'v');
    const std::string line = engine::formatLogLine({engine::LogLevel::Info, "script", huge});
    EXPECT_LT(line.size(), engine::kLogLineMessageLimit + 100);
    // Of 50,000,000 bytes 2,000 are kept, which leaves 49,998,000 to report.
    EXPECT_NE(line.find("(49998000 more bytes)"), std::string::npos);
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    // The tag is escaped as well, so a line break in it cannot split the line.
    EXPECT_EQ(engine::formatLogLine({engine::LogLevel::Warning, "t\n", "m"}), "[warning] t\\n: m\n");
}
