#pragma once
// A real Java VM in the test process, started once (on first use) with the test's Java classes on
// its class path (BRIDAL_TEST_CLASSPATH) and attached to the JNI helper, so every bridge call goes
// through JNI. The Java side records the calls it receives in bridaltest.CallLog.

#include <gtest/gtest.h>
#include <jni.h>
#include <string>
#include <vector>

namespace jnitest {

JNIEnv* startJvm();
// The calls the Java part received since the last take, in order.
std::vector<std::string> takeJavaCalls();
// Sets a static field of bridaltest.CallLog.
void setCallLogBoolean(const char* field, bool value);
void setCallLogFloat(const char* field, float value);

class JvmTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        env_ = startJvm();
        ASSERT_NE(env_, nullptr);
        takeJavaCalls();
    }
    void TearDown() override
    {
        EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
        setCallLogBoolean("throwNext", false);
        setCallLogBoolean("booleanResult", true);
    }

    JNIEnv* env_ = nullptr;
};

}  // namespace jnitest
