// The bridge against a real Java part through JNI.
#include "JvmFixture.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/platform/jni/JniHelper.hpp"

#include "game/bridge/BridgeCallTable.hpp"

#include <thread>

namespace {

// Runs bridge functions and JniHelper inside a live Java VM and compares two records of each step:
// the calls Java noted down, fetched with takeJavaCalls, and the log and trace lines captured on
// the native side. The table suite drives ordinary calls from kBridgeCalls, while the other tests
// arrange an answer, a thrown exception or a lookup that cannot succeed. Both failure tests end
// with a plain bridge call, because most JNI calls are illegal while an exception is pending.
class JavaPartCall : public jnitest::JvmTest {};

using bridgetest::BridgeCall;
using engine::JniHelper;
using jnitest::takeJavaCalls;

class BridgeThroughJni : public jnitest::JvmTest, public ::testing::WithParamInterface<BridgeCall> {};

TEST_P(BridgeThroughJni, MakesExactlyItsJavaCall)
{
    engine::TraceCapture trace;
    engine::LogCapture log;
    GetParam().call();
    // An entry with an empty javaRecord stands for a bridge function that makes no Java call, so
    // the expected list is empty and the trace count below must be 0 instead of 1.
    const std::vector<std::string> expected = GetParam().javaRecord.empty()
                                                  ? std::vector<std::string>{}
                                                  : std::vector<std::string>{GetParam().javaRecord};
    EXPECT_EQ(takeJavaCalls(), expected);
    EXPECT_EQ(trace.events("java").size(), expected.size());
    // A failed lookup also leaves no Java record, so without the two log checks an entry that
    // expects no call could pass for the wrong reason.
    EXPECT_EQ(log.count("Failed to find"), 0u);
    EXPECT_EQ(log.count("exception"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, BridgeThroughJni, ::testing::ValuesIn(bridgetest::kBridgeCalls),
                         [](const auto& p) { return bridgetest::caseName(p.param); });

TEST_F(JavaPartCall, ResultsComeBackFromJavaWithTheirDebugLines)
{
    engine::LogCapture log;
    EXPECT_TRUE(demoClass::isNewVersionOfAppInstalled());
    // The first answer was true, so switching the Java field to false shows that the value really
    // comes from Java.
    jnitest::setCallLogBoolean("booleanResult", false);
    EXPECT_FALSE(demoClass::isNewVersionOfAppInstalled());
    jnitest::setCallLogFloat("floatResult", 12.5f);
    EXPECT_FLOAT_EQ(demoClass::GetSoundDuration("awesome.mp3"), 12.5f);
    EXPECT_FALSE(demoClass::CheckInternetConnection());
    EXPECT_EQ(log.count("CheckInstalledAppVersion==========1"), 1u);
    EXPECT_EQ(log.count("CheckInstalledAppVersion==========0"), 1u);
    EXPECT_EQ(log.count("abc=======12.500000"), 1u);
    // Two version checks, one duration and one connection check make 4 records, so the false from
    // CheckInternetConnection was Java's answer and not a failed lookup.
    EXPECT_EQ(takeJavaCalls().size(), 4u);
}

TEST_F(JavaPartCall, ExceptionInTheJavaMethodIsLoggedClearedAndGivesTheFailureValue)
{
    engine::LogCapture log;
    jnitest::setCallLogBoolean("throwNext", true);
    EXPECT_FALSE(demoClass::isNewVersionOfAppInstalled());
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(log.count("IllegalStateException"), 1u);
    // The debug line is missing on failure, which tells this false apart from one that Java
    // returned.
    EXPECT_EQ(log.count("CheckInstalledAppVersion=========="), 0u);
    // The next call is legal and reaches Java.
    demoClass::Show_Banner();
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"adshow()"});
}

struct MissingCase {
    const char* name;
    engine::JavaClass cls;
    const char* method;
    const char* signature;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingJavaMethod : public jnitest::JvmTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingJavaMethod, DoesNothingReturnsTheFailureValueAndLeavesNoException)
{
    engine::TraceCapture trace;
    engine::LogCapture log;
    const MissingCase& c = GetParam();
    // The empty optional is what separates a failed call from a Java method that returned false.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(c.cls, c.method, c.signature).has_value());
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(log.count("Java exception"), 1u);
    EXPECT_TRUE(trace.events("java").empty());
    EXPECT_TRUE(takeJavaCalls().empty());
    demoClass::Hide_Banner();
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"adhide()"});
}

// The last two cases need methods that nearly match: a lookup compares the return type too, and
// String.isEmpty has the right signature but is an instance method, which a static lookup rejects.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingJavaMethod,
    ::testing::Values(MissingCase{"MissingClass",
                                  {"activity", "org/nowhere/NoActivity"},
                                  "CheckInstalledAppVersion",
                                  "()Z"},
                      MissingCase{"MissingMethod", JavaClasses::Activity, "isTablet", "()Z"},
                      MissingCase{"WrongSignature", JavaClasses::Activity, "showMore", "()Z"},
                      MissingCase{"InstanceNotStatic", {"string", "java/lang/String"}, "isEmpty", "()Z"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(JavaPartCall, StringsCrossAsValidJavaStringsBothWays)
{
    const engine::JavaClass string{"string", "java/lang/String"};
    EXPECT_EQ(JniHelper::callStaticStringMethod(string, "valueOf", "(Z)Ljava/lang/String;", {true}), "true");
    // The last character takes four bytes in UTF-8. JNI's NewStringUTF expects modified UTF-8,
    // which has no four-byte form, so this text catches a conversion that passes the bytes
    // straight through.
    const std::string text = "\xE0\xA4\xA6\xE0\xA5\x81\xF0\x9F\x92\x8D";
    jstring java = JniHelper::newJavaString(env_, text);
    EXPECT_EQ(env_->GetStringLength(java), 4);  // two characters of the basic plane and one surrogate pair
    EXPECT_EQ(JniHelper::toStdString(env_, java), text);
    env_->DeleteLocalRef(java);
}

TEST_F(JavaPartCall, AThreadIsAttachedOnFirstUse)
{
    // A JNIEnv belongs to one thread, so the worker cannot borrow env_ and has to get its own. The
    // join comes before the record is read, so the call has finished by then.
    std::thread worker([] { demoClass::VyxPromotion_ShowMoreButton(); });
    worker.join();
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"showMore()"});
}

}  // namespace
