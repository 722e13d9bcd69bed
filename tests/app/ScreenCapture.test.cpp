/*
 * Checks how periodic screenshots are named and that saving without a GL context fails with one
 * log line.
 */
#include "app/ScreenCapture.hpp"

#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(ScreenCapture, PeriodicShotsAreNamedByTheirTime)
{
    // The time is written in milliseconds, padded to six digits, before the extension: 1.5 s gives
    // 001500, while 1000 s needs seven digits and is not cut. Only the last dot starts the
    // extension, so "a.b.png" keeps "a.b".
    const std::pair<const char*, double> in[] = {
        {"", 0.5}, {"end.png", 1.5}, {"shots/run.png", 12.25}, {"noext", 2.0}, {"/tmp/a.b.png", 1000.0}};
    const char* out[] = {"screenshot-000500.png", "end-001500.png", "shots/run-012250.png",
                         "noext-002000.png", "/tmp/a.b-1000000.png"};
    for (std::size_t i = 0; i < std::size(in); ++i)
        EXPECT_EQ(ScreenCapture::periodicName(in[i].first, in[i].second), out[i]);
}

TEST(ScreenCapture, WithoutAContextNothingIsTakenAndOneLineSaysSo)
{
    engine::LogCapture log;
    EXPECT_FALSE(ScreenCapture(nullptr).save("/tmp/bridal-never.png"));
    EXPECT_EQ(log.count("no GL context"), 1u);
}

}  // namespace
}  // namespace host
