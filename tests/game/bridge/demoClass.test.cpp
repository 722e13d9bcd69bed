// Bridge calls without a Java VM: each reaches the host table and the trace as the call it is.
#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/platform/jni/JniHelper.hpp"

#include "game/bridge/BridgeCallTable.hpp"

#include <gtest/gtest.h>

namespace {

using bridgetest::BridgeCall;

// Installs no handler, so the host table itself answers. No Java method runs, which is why
// javaRecord is not compared here.
class BridgeThroughHostTable : public ::testing::TestWithParam<BridgeCall> {};

TEST_P(BridgeThroughHostTable, TracesTheRoleMethodSignatureAndArguments)
{
    engine::TraceCapture trace;
    GetParam().call();
    const auto events = trace.events("java");
    // For a row without a Java call, the absence of events is the whole check.
    if (std::string(GetParam().method).empty()) {
        EXPECT_TRUE(events.empty());
        return;
    }
    // Stops the test here, since the lines below index the first event. It also catches an
    // operation that calls Java twice.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fieldText("role"), GetParam().role);
    EXPECT_EQ(events[0].fieldText("method"), GetParam().method);
    EXPECT_EQ(events[0].fieldText("sig"), GetParam().signature);
    EXPECT_EQ(events[0].fieldText("args"), GetParam().args);
}

INSTANTIATE_TEST_SUITE_P(Table, BridgeThroughHostTable, ::testing::ValuesIn(bridgetest::kBridgeCalls),
                         [](const auto& p) { return bridgetest::caseName(p.param); });

class demoClassResults : public ::testing::Test {
  protected:
    // The handler captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { engine::JniHelper::setHostHandler(nullptr); }
    // Makes the host answer every call with `value`, or lack every method.
    void answer(std::optional<engine::JavaResult> value)
    {
        answer_ = std::move(value);
        // Reads answer_ at the time of the call and ignores which method was asked for, so the
        // stored type has to suit the next operation: a bool for the version check, a float for
        // the duration.
        engine::JniHelper::setHostHandler([this](const engine::JavaCall&) { return answer_; });
    }

    std::optional<engine::JavaResult> answer_;
};

TEST_F(demoClassResults, ResultsOfTheJavaPartAreReturnedWithTheirDebugLines)
{
    engine::LogCapture log;
    answer(true);
    EXPECT_TRUE(demoClass::isNewVersionOfAppInstalled());
    answer(2.5f);
    EXPECT_FLOAT_EQ(demoClass::GetSoundDuration("awesome.mp3"), 2.5f);
    // The bool is logged as 1, and the float below with six decimals.
    EXPECT_EQ(log.count("CheckInstalledAppVersion==========1"), 1u);
    EXPECT_EQ(log.count("abc=======2.500000"), 1u);
}

TEST_F(demoClassResults, MissingMethodsGiveFalseOrZeroAndNoLine)
{
    engine::LogCapture log;
    answer(std::nullopt);
    EXPECT_FALSE(demoClass::isNewVersionOfAppInstalled());
    EXPECT_EQ(demoClass::GetSoundDuration("awesome.mp3"), 0.0f);
    EXPECT_TRUE(log.records().empty());
}

TEST_F(demoClassResults, ConnectivityCheckIsFalseEvenWhenTheCallSucceeds)
{
    // The Java method returns void, so even a successful call brings no answer about the
    // connection, and the C++ result stays false.
    answer(engine::JniHelper::defaultResult("()V"));
    EXPECT_FALSE(demoClass::CheckInternetConnection());
}

TEST_F(demoClassResults, OperationsWithoutJavaGiveTheirConstants)
{
    EXPECT_TRUE(demoClass::isSignInLeaderboard());
    EXPECT_TRUE(demoClass::isAdVisible());
    EXPECT_TRUE(demoClass::isGameAvailable(nullptr));
    EXPECT_EQ(demoClass::addPath(), "");
}

TEST_F(demoClassResults, NullTextArgumentsTravelAsEmptyStrings)
{
    engine::TraceCapture trace;
    demoClass::showLeaderboard(nullptr);
    demoClass::submitScore(3, nullptr);
    const auto events = trace.events("java");
    ASSERT_EQ(events.size(), 2u);
    // A null text still takes its place as an empty string, so the list has one element. In
    // submitScore it comes before the 3, in Java's argument order.
    EXPECT_EQ(events[0].fieldText("args"), "[\"\"]");
    EXPECT_EQ(events[1].fieldText("args"), "[\"\",3]");
}

}  // namespace
