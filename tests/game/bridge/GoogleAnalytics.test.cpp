/*
 * Checks which debug lines the analytics calls write when the Java method is found and when it is
 * missing. Each case runs one GoogleAnalytics call while a LogCapture is open, keeps the records
 * with the analytics tag and compares their messages in order. The second test installs a host
 * handler that finds nothing; it would outlast the test, so the fixture removes it in TearDown.
 */
#include "game/bridge/GoogleAnalytics.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/jni/JniHelper.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct AnalyticsCase {
    const char* method;
    std::function<void()> call;
};

void PrintTo(const AnalyticsCase& c, std::ostream* os) { *os << c.method; }

const std::vector<AnalyticsCase> kOperations = {
    {"setTrackUncaughtExceptions", [] { GoogleAnalytics::setTrackUncaughtExceptions(false); }},
    {"setDispatchInterval", [] { GoogleAnalytics::setDispatchInterval(10); }},
    {"setTrackerWithTrackingId", [] { GoogleAnalytics::setTrackerWithTrackingId("UA-000000000-1"); }},
    {"setCustomDimension", [] { GoogleAnalytics::setCustomDimension(1, "v"); }},
    {"sendScreen", [] { GoogleAnalytics::sendScreen("Bridal : MainScreen"); }},
    {"sendEvent", [] { GoogleAnalytics::sendEvent("c", "a", "l", 1); }},
};

std::vector<std::string> analyticsLines(const engine::LogCapture& log)
{
    std::vector<std::string> lines;
    for (const auto& r : log.records()) {
        if (r.tag != "GoogleAnalyticsJni") continue;
        EXPECT_EQ(r.level, engine::LogLevel::Debug);
        lines.push_back(r.message);
    }
    return lines;
}

class AnalyticsOperation : public ::testing::TestWithParam<AnalyticsCase> {
  protected:
    void TearDown() override { engine::JniHelper::setHostHandler(nullptr); }
    std::vector<std::string> called() const
    {
        // sendScreen is the one operation here with a line of its own. It writes it even when the
        // lookup fails, so a missing method gives "called" followed by the failure line.
        return std::string(GetParam().method) == "sendScreen" ? std::vector<std::string>{"called"}
                                                              : std::vector<std::string>{};
    }
};

TEST_P(AnalyticsOperation, FoundMethodWritesOnlyTheScreenLine)
{
    engine::LogCapture log;
    GetParam().call();
    EXPECT_EQ(analyticsLines(log), called());
}

TEST_P(AnalyticsOperation, MissingMethodWritesItsFailureLine)
{
    // An empty optional means that the method does not exist, which differs from a call that
    // succeeds without a value.
    engine::JniHelper::setHostHandler(
        [](const engine::JavaCall&) { return std::optional<engine::JavaResult>(); });
    engine::LogCapture log;
    GetParam().call();
    auto expected = called();
    expected.push_back(std::string("Failed to find static method of ") + GetParam().method);
    EXPECT_EQ(analyticsLines(log), expected);
}

INSTANTIATE_TEST_SUITE_P(Each, AnalyticsOperation, ::testing::ValuesIn(kOperations),
                         [](const auto& p) { return std::string(p.param.method); });

}  // namespace
