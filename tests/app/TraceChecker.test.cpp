/*
 * Checks the tool that compares a recorded trace with a list of expectations, both written as one
 * JSON object per line. Most cases run a single expectation text against the same small trace and
 * look at the verdict and the first failure line. Expectations match in order, and keys starting
 * with "$" add rules on time, absence or partial text. Further tests cover lines that the
 * expectation and trace parsers must refuse.
 */
#include "tools/trace-check/TraceChecker.hpp"

#include <gtest/gtest.h>

namespace tracecheck {
namespace {

// A small run: splash, title, a Java call, a log line, a fade back.
constexpr const char* kTrace = R"({"t":0,"ev":"scene","class":"SplashScreen"}
{"t":0.5,"ev":"replace","class":"MainScreen","transition":"none","duration":0}
{"t":0.516667,"ev":"scene","class":"MainScreen"}
{"t":1.5,"ev":"java","role":"activity","method":"VyxPromotion_ShowMoreButton","sig":"()V","args":[]}
{"t":1.5,"ev":"log","tag":"bridge","level":"debug","msg":"MoreAppBTNImgPath : /tmp/a.png"}
{"t":3,"ev":"replace","class":"LevelScreen","transition":"roundFade","duration":1}
{"t":4.016667,"ev":"scene","class":"LevelScreen"}
)";

// For a case that should pass, failure is left empty and not looked at.
struct Case {
    const char* name;
    const char* expectations;
    bool ok;
    const char* failure;  // part of the first failure line
};

class TraceCheckerCase : public ::testing::TestWithParam<Case> {};

TEST_P(TraceCheckerCase, Checks)
{
    const TraceLog trace = TraceLog::parse(kTrace);
    // The trace and the expectations must parse without errors first, so a failed check below
    // comes from matching and not from a typo in the test data.
    ASSERT_TRUE(trace.errors().empty());
    std::vector<ExpectationError> errors;
    const auto expectations = parseExpectations(GetParam().expectations, errors);
    ASSERT_TRUE(errors.empty()) << errors.front().message;
    const TraceCheckResult result = TraceChecker::check(trace, expectations, "x.expect");
    EXPECT_EQ(result.ok, GetParam().ok);
    if (!GetParam().ok) {
        ASSERT_FALSE(result.failures.empty());
        // A substring is enough, so the full wording of the message may change. The name
        // "x.expect" given to check() is what appears before the line number.
        EXPECT_NE(result.failures.front().find(GetParam().failure), std::string::npos)
            << result.failures.front();
    } else {
        EXPECT_TRUE(result.failures.empty()) << result.failures.front();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TraceCheckerCase,
    ::testing::Values(
        Case{"InOrder", R"({"ev":"scene","class":"SplashScreen"}
{"ev":"scene","class":"MainScreen"}
{"ev":"scene","class":"LevelScreen"})",
             true, ""},
        Case{"OutOfOrder",
             "{\"ev\":\"scene\",\"class\":\"LevelScreen\"}\n{\"ev\":\"scene\",\"class\":\"MainScreen\"}",
             false, "x.expect:2: "},
        Case{"Missing", R"({"ev":"url"})", false, "never happens"},
        Case{"FieldsNotNamedAreFree", R"({"ev":"java","method":"VyxPromotion_ShowMoreButton"})", true, ""},
        Case{"WrongFieldValue", R"({"ev":"java","method":"VyxPromotion_HideMoreButton"})", false,
             "never happens"},
        Case{"NumbersByValue", R"({"ev":"replace","transition":"roundFade","duration":1.0})", true, ""},
        Case{"ListsCompareWhole", R"({"ev":"java","args":[]})", true, ""},
        Case{"Contains", R"({"ev":"log","msg":{"$contains":"MoreAppBTNImgPath"}})", true, ""},
        Case{"ContainsNot", R"({"ev":"log","msg":{"$contains":"img Path over"}})", false, "never happens"},
        Case{"AtWindowHolds", R"({"ev":"scene","class":"MainScreen","$at":[0.5,0.55]})", true, ""},
        Case{"AtWindowMissed", R"({"ev":"scene","class":"MainScreen","$at":[0.6,0.9]})", false,
             "outside its time"},
        Case{"WithinHolds",
             "{\"ev\":\"replace\",\"class\":\"LevelScreen\"}\n{\"ev\":\"scene\",\"class\":\"LevelScreen\",\"$"
             "within\":1.02}",
             true, ""},
        Case{"WithinMissed",
             "{\"ev\":\"replace\",\"class\":\"LevelScreen\"}\n{\"ev\":\"scene\",\"class\":\"LevelScreen\",\"$"
             "within\":0.5}",
             false, "outside its time"},
        Case{"AbsentHolds",
             "{\"ev\":\"scene\",\"class\":\"SplashScreen\"}\n{\"ev\":\"url\",\"$absent\":true}", true, ""},
        Case{"AbsentBetweenMatches", R"({"ev":"scene","class":"SplashScreen"}
{"ev":"java","$absent":true}
{"ev":"scene","class":"LevelScreen"})",
             false, "happens at t=1.5"},
        Case{"AbsentOutsideItsSpan", R"({"ev":"scene","class":"MainScreen"}
{"ev":"scene","class":"SplashScreen","$absent":true})",
             true, ""},
        Case{"AbsentInWindowOnly", R"({"ev":"java","$absent":true,"$at":[2,10]})", true, ""}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

struct BadExpectationCase {
    const char* line;
    const char* message;
};

TEST(TraceExpectation, BadLinesAreReportedWithTheirNumbers)
{
    // Besides malformed values, two rows are refused for their meaning: a plain "t" would demand
    // an exact time where a window is wanted, and "$within" on an absent event has no match to
    // measure.
    const BadExpectationCase cases[] = {
        {R"({"class":"x"})", "no event name"},
        {R"({"ev":"scene","$at":[1]})", "\"$at\" is not a [from, until] pair"},
        {R"({"ev":"scene","$at":[2,1]})", "ends before it starts"},
        {R"({"ev":"scene","$within":-1})", "negative"},
        {R"({"ev":"scene","$within":"soon"})", "not a number of seconds"},
        {R"({"ev":"scene","$soon":1})", "unknown rule"},
        {R"({"ev":"scene","t":1})", "give a window"},
        {R"({"ev":"log","msg":{"$has":"x"}})", "$contains"},
        {R"({"ev":"log","$absent":true,"$within":1})", "no meaning"},
        {R"({"ev":"log")", "not JSON"},
    };
    for (const BadExpectationCase& c : cases) {
        std::vector<ExpectationError> errors;
        const std::string text = std::string("{\"ev\":\"scene\"}\n") + c.line;
        const auto parsed = parseExpectations(text, errors);
        EXPECT_EQ(parsed.size(), 1u) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0].line, 2);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos)
            << c.line << " -> " << errors[0].message;
    }
}

TEST(TraceLog, BadLinesAreReportedAndLeftOut)
{
    const TraceLog log =
        TraceLog::parse("{\"t\":0,\"ev\":\"a\"}\nnot "
                        "json\n{\"ev\":\"b\"}\n{\"t\":1}\n[]\n{\"t\":2,\"ev\":\"c\",\"k\":[1,\"x\"]}\n");
    ASSERT_EQ(log.records().size(), 2u);
    EXPECT_EQ(log.records()[1].ev, "c");
    // A field's value is held as compact JSON text, so a list can be compared as a whole.
    EXPECT_EQ(log.records()[1].field("k")->json, "[1,\"x\"]");
    ASSERT_EQ(log.errors().size(), 4u);
    EXPECT_EQ(log.errors()[0].line, 2);
    EXPECT_EQ(log.errors()[1].line, 3);
    EXPECT_EQ(log.errors()[2].line, 4);
    EXPECT_EQ(log.errors()[3].line, 5);
}

TEST(TraceExpectation, ParsesOneForTests)
{
    std::string error;
    EXPECT_TRUE(parseExpectation(R"({"ev":"scene"})", &error).has_value());
    // The event name must be a string; a number gives no expectation and fills the error text.
    EXPECT_FALSE(parseExpectation(R"({"ev":1})", &error).has_value());
    EXPECT_NE(error.find("\"ev\""), std::string::npos);
}

}  // namespace
}  // namespace tracecheck
