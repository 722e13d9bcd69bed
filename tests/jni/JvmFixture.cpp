/*
 * Starts the test process's Java VM and reaches the static members of the Java call log through
 * JNI. startJvm must succeed first, since it hands the VM to JniHelper, from which the other
 * functions take their JNIEnv.
 */
#include "JvmFixture.hpp"

#include "engine/platform/jni/JniHelper.hpp"

namespace jnitest {
namespace {

constexpr const char* kCallLog = "bridaltest/CallLog";

JavaVM* createVm()
{
    // Both option strings are named locals because the options hold bare pointers into them, which
    // must stay valid until JNI_CreateJavaVM returns.
    std::string classPath = std::string("-Djava.class.path=") + BRIDAL_TEST_CLASSPATH;
    std::string checkJni = "-Xcheck:jni";
    JavaVMOption options[2];
    options[0].optionString = classPath.data();
    options[0].extraInfo = nullptr;
    options[1].optionString = checkJni.data();
    options[1].extraInfo = nullptr;
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    // With JNI_FALSE an option the VM does not know makes creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return vm;
}

}  // namespace

JNIEnv* startJvm()
{
    // Runs createVm once per process. A failure is kept too: later calls return null without
    // another try.
    static JavaVM* vm = createVm();
    if (!vm) return nullptr;
    engine::JniHelper::setJavaVM(vm);
    return engine::JniHelper::getEnv();
}

std::vector<std::string> takeJavaCalls()
{
    JNIEnv* env = engine::JniHelper::getEnv();
    jclass log = env->FindClass(kCallLog);
    jmethodID take = env->GetStaticMethodID(log, "take", "()[Ljava/lang/String;");
    auto calls = static_cast<jobjectArray>(env->CallStaticObjectMethod(log, take));
    // A pending exception must be cleared before the JNI calls that follow.
    EXPECT_FALSE(engine::JniHelper::clearPendingException(env, "reading the call log"));
    std::vector<std::string> out = engine::JniHelper::toStringVector(env, calls);
    // Native code called from no Java method has no return that frees local references, so they
    // are released by hand.
    env->DeleteLocalRef(calls);
    env->DeleteLocalRef(log);
    return out;
}

void setCallLogBoolean(const char* field, bool value)
{
    JNIEnv* env = engine::JniHelper::getEnv();
    jclass log = env->FindClass(kCallLog);
    env->SetStaticBooleanField(log, env->GetStaticFieldID(log, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
    EXPECT_FALSE(engine::JniHelper::clearPendingException(env, field));
    env->DeleteLocalRef(log);
}

void setCallLogFloat(const char* field, float value)
{
    JNIEnv* env = engine::JniHelper::getEnv();
    jclass log = env->FindClass(kCallLog);
    env->SetStaticFloatField(log, env->GetStaticFieldID(log, field, "F"), value);
    EXPECT_FALSE(engine::JniHelper::clearPendingException(env, field));
    env->DeleteLocalRef(log);
}

}  // namespace jnitest
