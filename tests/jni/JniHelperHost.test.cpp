// The JNI helper without a Java VM: calls go to the host table and the trace.
#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/platform/jni/JniHelper.hpp"

#include <gtest/gtest.h>

namespace {

using engine::JavaArg;
using engine::JavaCall;
using engine::JavaResult;
using engine::JniHelper;

// Drives JniHelper with no Java VM in the process. A call is first checked against its signature,
// then goes to the installed host handler or the default one, and leaves a "java" trace event if
// the handler knows the method; the answer's type is checked on the way back. The handler is
// static state shared between tests, so the fixture puts the default back after each one.
constexpr engine::JavaClass kActivity{"activity", "org/example/AppActivity"};

class JniHelperHost : public ::testing::Test {
  protected:
    // With a VM present the calls would go to Java and the host handler would not be asked, so the
    // tests would prove nothing.
    void SetUp() override { ASSERT_EQ(JniHelper::getJavaVM(), nullptr); }
    // Some handlers capture a test's local variables by reference and must not outlive that test.
    void TearDown() override { JniHelper::setHostHandler(nullptr); }

    engine::TraceCapture trace_;
    engine::LogCapture log_;
};

TEST_F(JniHelperHost, DefaultHostAnswersEveryMethodWithTheTypesDefault)
{
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(kActivity, "showMore", "()V"));
    // An empty optional does not equal false, so this checks that the call was answered as well as
    // the value.
    EXPECT_EQ(JniHelper::callStaticBooleanMethod(kActivity, "CheckInstalledAppVersion", "()Z"), false);
    EXPECT_EQ(JniHelper::callStaticIntMethod(kActivity, "count", "()I"), 0);
    EXPECT_EQ(JniHelper::callStaticFloatMethod(kActivity, "getTotalDuration", "(Ljava/lang/String;)F",
                                               {std::string("a.mp3")}),
              0.0f);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kActivity, "name", "()Ljava/lang/String;"), std::string());
    EXPECT_EQ(trace_.events("java").size(), 5u);
    EXPECT_EQ(log_.records().size(), 0u);
}

TEST_F(JniHelperHost, TraceNamesRoleMethodSignatureAndArguments)
{
    const std::string bride = "Dulhan \xE0\xA4\xA6\xE0\xA5\x81\xF0\x9F\x92\x8D";
    // The exact C++ types matter, because each argument must match its letter in the signature:
    // int32 for I, bool for Z, float for F, int64 for J and double for D. Shifting a 64-bit one by
    // 40 gives 1099511627776, too large for 32 bits.
    JniHelper::callStaticVoidMethod(kActivity, "sendEvent", "(Ljava/lang/String;IZFJD)V",
                                    {bride, std::int32_t{-7}, true, 0.5f, std::int64_t{1} << 40, 2.25});
    const auto events = trace_.events("java");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fieldText("role"), "activity");
    EXPECT_EQ(events[0].fieldText("method"), "sendEvent");
    EXPECT_EQ(events[0].fieldText("sig"), "(Ljava/lang/String;IZFJD)V");
    EXPECT_EQ(events[0].fieldText("args"), "[\"" + bride + "\",-7,true,0.5,1099511627776,2.25]");
}

TEST_F(JniHelperHost, InstalledHandlerSeesTheCallAndAnswersIt)
{
    std::vector<JavaCall> seen;
    // An empty optional from the handler means that the method does not exist, which differs from
    // answering with a default value.
    JniHelper::setHostHandler([&](const JavaCall& call) -> std::optional<JavaResult> {
        seen.push_back(call);
        if (call.method == "missing") return std::nullopt;
        if (call.signature == "()Z") return true;
        if (call.signature == "()F") return 7.5f;
        return JniHelper::defaultResult(call.signature);
    });
    EXPECT_EQ(JniHelper::callStaticBooleanMethod(kActivity, "CheckInstalledAppVersion", "()Z"), true);
    EXPECT_EQ(JniHelper::callStaticFloatMethod(kActivity, "length", "()F"), 7.5f);
    // The handler still sees this call, so seen holds 3 entries while the trace holds 2.
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(kActivity, "missing", "(I)V", {std::int32_t{3}}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].role, "activity");
    EXPECT_EQ(seen[2].className, "org/example/AppActivity");
    EXPECT_EQ(seen[2].args, std::vector<JavaArg>{std::int32_t{3}});
    // A missing method is not a call.
    EXPECT_EQ(trace_.events("java").size(), 2u);
}

TEST_F(JniHelperHost, AnswerOfTheWrongTypeIsLoggedAndReplacedByTheDefault)
{
    JniHelper::setHostHandler(
        [](const JavaCall&) -> std::optional<JavaResult> { return std::string("yes"); });
    // The caller gets a real false and not an empty optional: the method was found, only its
    // answer could not be used.
    EXPECT_EQ(JniHelper::callStaticBooleanMethod(kActivity, "CheckInstalledAppVersion", "()Z"), false);
    EXPECT_EQ(log_.count("wrong type"), 1u);
}

struct BadCall {
    const char* name;
    const char* signature;
    std::vector<JavaArg> args;
    bool asBoolean;  // called through callStaticBooleanMethod rather than the void form
};

void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }

class JniHelperBadCall : public JniHelperHost, public ::testing::WithParamInterface<BadCall> {};

TEST_P(JniHelperBadCall, IsRefusedWithOneLogLineAndNeverReachesTheHost)
{
    bool reached = false;
    JniHelper::setHostHandler([&](const JavaCall& call) -> std::optional<JavaResult> {
        reached = true;
        return JniHelper::defaultResult(call.signature);
    });
    const BadCall& c = GetParam();
    const std::initializer_list<JavaArg> none{};
    bool ok = false;
    // An initializer_list cannot be built from a vector at run time, so no argument and one
    // argument are separate branches. The assertion stops a case with more from being cut short
    // unnoticed, and asBoolean counts only when there are no arguments.
    if (c.args.empty()) {
        ok = c.asBoolean ? JniHelper::callStaticBooleanMethod(kActivity, "m", c.signature, none).has_value()
                         : JniHelper::callStaticVoidMethod(kActivity, "m", c.signature, none);
    } else {
        ASSERT_EQ(c.args.size(), 1u);
        ok = JniHelper::callStaticVoidMethod(kActivity, "m", c.signature, {c.args[0]});
    }
    EXPECT_FALSE(ok);
    EXPECT_FALSE(reached);
    EXPECT_TRUE(trace_.events("java").empty());
    // Exactly one line: a refusal must not be silent, and must not be reported again further along
    // the call.
    EXPECT_EQ(log_.records().size(), 1u);
}

// The malformed signature lacks the semicolon that ends a class name. BoolForInt shows that no
// conversion is tried, although C++ itself would turn true into 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, JniHelperBadCall,
    ::testing::Values(BadCall{"MalformedSignature", "(Ljava/lang/String)V", {}, false},
                      BadCall{"MissingArgument", "(I)V", {}, false},
                      BadCall{"ExtraArgument", "()V", {std::int32_t{1}}, false},
                      BadCall{"BoolForInt", "(I)V", {true}, false},
                      BadCall{"IntForString", "(Ljava/lang/String;)V", {std::int32_t{1}}, false},
                      BadCall{
                          "UnsupportedArrayParameter", "([Ljava/lang/String;)V", {std::string("a")}, false},
                      BadCall{"VoidCalledAsBoolean", "()V", {}, true},
                      BadCall{"BooleanCalledAsVoid", "()Z", {}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(JniHelperDefaults, DefaultResultFollowsTheReturnType)
{
    // A void method's result is the value-initialised JavaResult, distinct from the false, 0 and
    // empty string of the other types.
    EXPECT_EQ(JniHelper::defaultResult("()V"), JavaResult{});
    EXPECT_EQ(JniHelper::defaultResult("()Z"), JavaResult{false});
    EXPECT_EQ(JniHelper::defaultResult("(I)I"), JavaResult{std::int32_t{0}});
    EXPECT_EQ(JniHelper::defaultResult("()F"), JavaResult{0.0f});
    EXPECT_EQ(JniHelper::defaultResult("()Ljava/lang/String;"), JavaResult{std::string()});
}

TEST(JniHelperDefaults, ConversionsOfNullReferencesAreEmptyWithoutAnEnv)
{
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    // Both the environment and the reference are null, so the conversion must give its empty value
    // without touching the environment.
    EXPECT_EQ(JniHelper::toStdString(nullptr, nullptr), "");
    EXPECT_TRUE(JniHelper::toStringVector(nullptr, nullptr).empty());
    EXPECT_TRUE(JniHelper::toIntVector(nullptr, nullptr).empty());
    engine::JniMethodInfo info;
    // String.valueOf(int) exists in any Java library, so the lookup fails here only because there
    // is no VM to ask.
    EXPECT_FALSE(
        JniHelper::getStaticMethodInfo(info, "java/lang/String", "valueOf", "(I)Ljava/lang/String;"));
}

}  // namespace
