#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

TEST(Log, CaptureRecordsFormattedLinesAndRestoresThePreviousSink)
{
    engine::LogCapture outer;
    {
        engine::LogCapture inner;
        engine::logf(engine::LogLevel::Warning, "bath", "show %d", 3);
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
    EXPECT_EQ(outer.count("show"), 0u);
}

TEST(Log, MinimumLevelDropsLowerLines)
{
    engine::LogCapture capture;
    engine::Log::setMinimumLevel(engine::LogLevel::Info);
    engine::log("dropped");
    engine::logf(engine::LogLevel::Error, "t", "kept");
    engine::Log::setMinimumLevel(engine::LogLevel::Debug);
    EXPECT_FALSE(capture.contains("dropped"));
    EXPECT_TRUE(capture.contains("kept"));
}
