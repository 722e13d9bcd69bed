// The bridge with a Java VM whose Java part has none of the game's classes: nothing is called,
// operations with a result give their failure value and no exception is left pending.
#include "JvmFixture.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"

#include "game/bridge/BridgeCallTable.hpp"

namespace {

// Sends the bridge table and a few direct calls to a Java VM where their lookups fail, and tells
// the outcomes apart by the log. Analytics entries report the missing method by name, the other
// roles leave that line out, and operations with a result skip their debug line.
class AbsentJavaPart : public jnitest::JvmTest {};

using bridgetest::BridgeCall;
using jnitest::takeJavaCalls;

class BridgeWithoutJavaPart : public jnitest::JvmTest, public ::testing::WithParamInterface<BridgeCall> {};

TEST_P(BridgeWithoutJavaPart, CallsNothingAndAnalyticsSaysWhatIsMissing)
{
    engine::TraceCapture trace;
    engine::LogCapture log;
    GetParam().call();
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_TRUE(takeJavaCalls().empty());
    EXPECT_TRUE(trace.events("java").empty());
    const bool analytics = std::string(GetParam().role) == "analytics";
    EXPECT_EQ(log.count(std::string("Failed to find static method of ") + GetParam().method),
              analytics ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, BridgeWithoutJavaPart, ::testing::ValuesIn(bridgetest::kBridgeCalls),
                         [](const auto& p) { return bridgetest::caseName(p.param); });

TEST_F(AbsentJavaPart, OperationsWithAResultGiveFalseOrZeroWithoutTheirDebugLines)
{
    engine::LogCapture log;
    // False and 0 could also be real answers from Java; the missing debug lines below show that no
    // result arrived.
    EXPECT_FALSE(demoClass::isNewVersionOfAppInstalled());
    EXPECT_EQ(demoClass::GetSoundDuration("awesome.mp3"), 0.0f);
    EXPECT_FALSE(demoClass::CheckInternetConnection());
    EXPECT_EQ(log.count("CheckInstalledAppVersion=========="), 0u);
    EXPECT_EQ(log.count("abc======="), 0u);
}

TEST_F(AbsentJavaPart, SendScreenWritesCalledThenTheFailureLine)
{
    engine::LogCapture log;
    GoogleAnalytics::sendScreen("Bridal : LevelScreen");
    std::vector<std::string> lines;
    // Filtering by tag keeps lines from other sources out, so the comparison can demand exactly
    // these two messages in this order: "called" is written before the lookup fails.
    for (const auto& r : log.records())
        if (r.tag == "GoogleAnalyticsJni") lines.push_back(r.message);
    EXPECT_EQ(lines, (std::vector<std::string>{"called", "Failed to find static method of sendScreen"}));
}

}  // namespace
