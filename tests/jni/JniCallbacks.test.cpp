// The native callbacks as the Java part calls them: registered under their exported JNI names and
// called from a Java thread of its own; their values reach the game at the next frame.
#include "game/bridge/JniCallbacks.hpp"

#include "JvmFixture.hpp"

#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/jni/JniHelper.hpp"

#include "game/GameFixture.hpp"
#include "game/bridge/BridgeConfig.hpp"

#include <cstdio>
#include <dlfcn.h>

namespace {

using engine::JniHelper;

// The JNI short name of a class or method, written out here from the JNI rules so that the names
// the build exports are checked against an independent spelling.
std::string jniMangle(const std::string& name)
{
    // Works byte by byte. Since '/' becomes a plain underscore, a real underscore needs its own
    // escape, or "a/b" and "a_b" would give the same symbol.
    std::string out;
    for (const char ch : name) {
        // Where char is signed, a byte above 0x7F would be negative and print as eight hex digits;
        // going through unsigned char keeps it within the four digits of the escape.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/')
            out += '_';
        else if (c == '_')
            out += "_1";
        else if (c == ';')
            out += "_2";
        else if (c == '[')
            out += "_3";
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += static_cast<char>(c);
        else {
            // The escape is "_0", four hex digits and the terminator, 7 bytes in all. For example
            // '$' is 0x24 and gives "_00024".
            char buf[8];
            std::snprintf(buf, sizeof buf, "_0%04x", c);
            out += buf;
        }
    }
    return out;
}

// One row serves two uses: the name and function are checked against the exported symbol, and all
// three fields are passed to RegisterNatives. The texts are string literals, so the pointers stay
// valid for the whole run.
struct Native {
    const char* name;
    const char* signature;
    void* function;
};

// Erases the function's type, so a type check has to happen before the pointer gets here.
template <class F> void* address(F* f) { return reinterpret_cast<void*>(f); }

// The Java declaration's signature next to the function the game exports for it; the casts check
// each function's parameter types against the signature's.
using NoArgs = void(JNICALL*)(JNIEnv*, jclass);
using StringArg = void(JNICALL*)(JNIEnv*, jclass, jstring);
using BooleanArg = void(JNICALL*)(JNIEnv*, jclass, jboolean);
using StringArrays = void(JNICALL*)(JNIEnv*, jclass, jobjectArray, jobjectArray);
using IntArray = void(JNICALL*)(JNIEnv*, jclass, jintArray);

// Braces around the function pointer allow no conversion between function types, so a callback
// whose parameters differ from the alias fails to compile. The compiler does not compare the alias
// with the signature text: a new row needs both chosen to agree, such as "(Z)V" with BooleanArg.
const Native kNatives[] = {
    {"getMorePath", "(Ljava/lang/String;)V", address(StringArg{&BRIDAL_JNI_CALLBACK(getMorePath)})},
    {"isMoreAppShowFromService", "(Z)V", address(BooleanArg{&BRIDAL_JNI_CALLBACK(isMoreAppShowFromService)})},
    {"isshowFullAdAtLevelScreenFromService", "(Z)V",
     address(BooleanArg{&BRIDAL_JNI_CALLBACK(isshowFullAdAtLevelScreenFromService)})},
    {"FullAdClosedCallback", "(Z)V", address(BooleanArg{&BRIDAL_JNI_CALLBACK(FullAdClosedCallback)})},
    {"PauseView", "()V", address(NoArgs{&BRIDAL_JNI_CALLBACK(PauseView)})},
    {"ResumeView", "()V", address(NoArgs{&BRIDAL_JNI_CALLBACK(ResumeView)})},
    {"getMoreAppImgPath", "([Ljava/lang/String;[Ljava/lang/String;)V",
     address(StringArrays{&BRIDAL_JNI_CALLBACK(getMoreAppImgPath)})},
    {"getMoreAppBtnImgPath", "([Ljava/lang/String;[Ljava/lang/String;)V",
     address(StringArrays{&BRIDAL_JNI_CALLBACK(getMoreAppBtnImgPath)})},
    {"getMoreAppExtras", "([I)V", address(IntArray{&BRIDAL_JNI_CALLBACK(getMoreAppExtras)})},
    {"InternetTrueCallback", "()V", address(NoArgs{&BRIDAL_JNI_CALLBACK(InternetTrueCallback)})},
    {"InternetFalseCallback", "()V", address(NoArgs{&BRIDAL_JNI_CALLBACK(InternetFalseCallback)})},
    {"SignInSuccessfully", "()V", address(NoArgs{&BRIDAL_JNI_CALLBACK(SignInSuccessfully)})},
    {"SignOutSuccessfully", "()V", address(NoArgs{&BRIDAL_JNI_CALLBACK(SignOutSuccessfully)})},
    {"ScaleMyView", "(Ljava/lang/String;)V", address(StringArg{&BRIDAL_JNI_CALLBACK(ScaleMyView)})},
};

TEST(JniCallbackNames, EachIsExportedUnderItsJniName)
{
    const std::string prefix = "Java_" + jniMangle(JavaClasses::JniCallback.name.data()) + "_";
    for (const Native& n : kNatives) {
        const std::string symbol = prefix + jniMangle(n.name);
        // Looks the name up among the symbols visible to the whole process. Comparing addresses,
        // and not just testing for null, also catches a name that is exported but leads to another
        // function.
        EXPECT_EQ(dlsym(RTLD_DEFAULT, symbol.c_str()), n.function) << symbol;
    }
}

TEST(JniCallbackNames, ManglingFollowsTheJniRules)
{
    // The slash and the underscore part ways here: "org/bridal" gives "org_bridal", while
    // "bridal_wedding" gives "bridal_1wedding".
    EXPECT_EQ(jniMangle("org/bridal_wedding/JniCallbacks"), "org_bridal_1wedding_JniCallbacks");
    EXPECT_EQ(jniMangle("a/B$C"), "a_B_00024C");
}

// Joins the game fixture with a Java VM. A test fires a callback, which runs on a Java thread,
// then advances one frame so that the value reaches the game's globals on the test's own thread,
// and only then reads them. Reading before the frame would see the old values.
class JniCallbackFromJava : public gametest::GameFixture {
  protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        env_ = jnitest::startJvm();
        ASSERT_NE(env_, nullptr);
        // The static makes registration happen once per process and keeps its result, so after a
        // failure the later tests stop here as well.
        static const bool registered = registerNatives(env_);
        ASSERT_TRUE(registered);
        // The result is dropped on purpose: records left from earlier tests must not show up in a
        // test that compares the whole list.
        jnitest::takeJavaCalls();
    }
    void TearDown() override
    {
        // Checked while env_ is still in use by this test, so a pending exception is blamed on the
        // test that caused it and not on the next one.
        EXPECT_FALSE(env_->ExceptionCheck());
        GameFixture::TearDown();
    }

    static bool registerNatives(JNIEnv* env)
    {
        std::vector<JNINativeMethod> methods;
        // The JDK's JNINativeMethod declares its texts as plain char*, hence the casts.
        for (const Native& n : kNatives)
            methods.push_back({const_cast<char*>(n.name), const_cast<char*>(n.signature), n.function});
        jclass cls = env->FindClass(std::string(JavaClasses::JniCallback.name).c_str());
        if (!cls) return false;
        // Java looks for native methods by name only in libraries that were loaded through Java.
        // Binding them explicitly lets the driver reach functions linked into the test program.
        const bool ok =
            env->RegisterNatives(cls, methods.data(), static_cast<jint>(methods.size())) == JNI_OK;
        env->DeleteLocalRef(cls);
        return ok;
    }

    // Calls CallbackDriver.<driver>(name, args...) and expects the Java thread to succeed.
    template <class... Args>
    void fire(const char* driver, const char* signature, const char* name, Args... args)
    {
        // The ASSERT checks in this helper return from the helper only; the test that called it
        // goes on, already marked as failed.
        jclass cls = env_->FindClass("bridaltest/CallbackDriver");
        ASSERT_NE(cls, nullptr);
        jmethodID method = env_->GetStaticMethodID(cls, driver, signature);
        ASSERT_NE(method, nullptr);
        jstring jname = env_->NewStringUTF(name);
        // The extra arguments travel through C varargs, so nothing checks them against the
        // signature: each caller must pass the JNI types that its signature text names.
        auto failure = static_cast<jstring>(env_->CallStaticObjectMethod(cls, method, jname, args...));
        // The exception has to be cleared before the next JNI call, so this check comes ahead of
        // the conversion of the result.
        ASSERT_FALSE(JniHelper::clearPendingException(env_, "calling the driver"));
        // The driver returns the text of what went wrong. An empty text passes, and so does a null
        // reference, since the helper turns null into an empty string.
        EXPECT_EQ(JniHelper::toStdString(env_, failure), "") << name;
        // No Java frame ends when a test returns, so local references would pile up on this thread
        // if they were not deleted here.
        env_->DeleteLocalRef(failure);
        env_->DeleteLocalRef(jname);
        env_->DeleteLocalRef(cls);
    }
    void fireNoArgs(const char* name) { fire("fireNoArgs", "(Ljava/lang/String;)Ljava/lang/String;", name); }
    void fireString(const char* name, jstring value)
    {
        fire("fireString", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", name, value);
    }
    void fireBoolean(const char* name, bool value)
    {
        fire("fireBoolean", "(Ljava/lang/String;Z)Ljava/lang/String;", name, value ? JNI_TRUE : JNI_FALSE);
    }
    void fireStringArrays(const char* name, jobjectArray first, jobjectArray second)
    {
        fire("fireStringArrays",
             "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)Ljava/lang/String;", name, first,
             second);
    }
    void fireIntArray(const char* name, jintArray values)
    {
        fire("fireIntArray", "(Ljava/lang/String;[I)Ljava/lang/String;", name, values);
    }

    // A Java string from UTF-16 units, made without the helper's own conversion.
    jstring javaString(std::initializer_list<jchar> units)
    {
        // NewString takes UTF-16 units with a count, so no terminator is needed and surrogates go
        // in as two separate units.
        return env_->NewString(std::data(units), static_cast<jsize>(units.size()));
    }
    // A String[]; a null entry stays null.
    jobjectArray stringArray(std::initializer_list<jstring> items)
    {
        jclass stringClass = env_->FindClass("java/lang/String");
        // The slots start as null, and storing a null item leaves them so.
        jobjectArray array = env_->NewObjectArray(static_cast<jsize>(items.size()), stringClass, nullptr);
        jsize i = 0;
        for (jstring s : items)
            env_->SetObjectArrayElement(array, i++, s);
        env_->DeleteLocalRef(stringClass);
        return array;
    }

    JNIEnv* env_ = nullptr;
};

TEST_F(JniCallbackFromJava, StringsArriveAsUtf8AndNullAsEmpty)
{
    // 0x00E9 becomes two bytes and the surrogate pair 0xD83D 0xDC8D joins into 0x1F48D, four bytes
    // in UTF-8. Converting each surrogate on its own would give six bytes and fail the comparison.
    fireString("getMorePath", javaString({'m', 0x00E9, 0xD83D, 0xDC8D, '.', 'p', 'n', 'g'}));
    advance(1.0 / 60.0);
    EXPECT_EQ(MoreAppPath, "m\xC3\xA9\xF0\x9F\x92\x8D.png");
    // The path is not empty at this point, so null must overwrite the old value and not be
    // skipped.
    fireString("getMorePath", nullptr);
    advance(1.0 / 60.0);
    EXPECT_EQ(MoreAppPath, "");
}

TEST_F(JniCallbackFromJava, FlagsArriveAsBools)
{
    fireBoolean("isMoreAppShowFromService", true);
    fireBoolean("isshowFullAdAtLevelScreenFromService", true);
    fireBoolean("FullAdClosedCallback", true);
    advance(1.0 / 60.0);
    EXPECT_TRUE(isMoreAppShowFromService);
    EXPECT_TRUE(isshowFullAdAtLevelScreenFromService);
    EXPECT_TRUE(FullAdClosed);
    // Sending false after true shows that the argument is stored, and that the callback does not
    // merely raise the flag.
    fireBoolean("isMoreAppShowFromService", false);
    advance(1.0 / 60.0);
    EXPECT_FALSE(isMoreAppShowFromService);
}

TEST_F(JniCallbackFromJava, ArraysArriveWithNullEntriesEmptyAndNullArraysEmpty)
{
    // Seeded so that the null array below has something to clear; without it, a callback that
    // ignored null would pass too.
    MoreAppImgUrl = {"old"};
    fireStringArrays("getMoreAppImgPath", stringArray({javaString({'a'}), nullptr, javaString({0x0926})}),
                     nullptr);
    fireStringArrays("getMoreAppBtnImgPath", stringArray({}), stringArray({javaString({'u'})}));
    advance(1.0 / 60.0);
    // The null entry keeps its place as an empty string, so the entries after it do not move to a
    // lower index.
    EXPECT_EQ(MoreAppImgPath, (std::vector<std::string>{"a", "", "\xE0\xA4\xA6"}));
    EXPECT_TRUE(MoreAppImgUrl.empty());
    EXPECT_TRUE(MoreAppBTNImgPath.empty());
    EXPECT_EQ(MoreAppBTNImgUrl, std::vector<std::string>{"u"});
}

TEST_F(JniCallbackFromJava, ExtrasArriveInOrderAndANullArrayChangesNoRate)
{
    jintArray values = env_->NewIntArray(2);
    const jint data[] = {9, -4};
    env_->SetIntArrayRegion(values, 0, 2, data);
    fireIntArray("getMoreAppExtras", values);
    advance(1.0 / 60.0);
    EXPECT_EQ(MoreAppExtras, (std::vector<int>{9, -4}));
    // The first value goes to the display rate and the second to the refresh rate; the negative
    // one arrives unchanged. With only two values sent, the button rate still reads 3.
    EXPECT_EQ(MoreInterstitialDisplayRate, 9);
    EXPECT_EQ(MoreInterstitialRefreshRate, -4);
    EXPECT_EQ(MoreBTNRefreshRate, 3);
    fireIntArray("getMoreAppExtras", nullptr);
    advance(1.0 / 60.0);
    EXPECT_TRUE(MoreAppExtras.empty());
    // The null array empties the list but leaves the rate that the earlier values had set.
    EXPECT_EQ(MoreInterstitialDisplayRate, 9);
}

TEST_F(JniCallbackFromJava, ScaleBeforeAnySceneCallsTheJavaPartBack)
{
    // Must come before the callback, so that no scene is running when its value is handled in the
    // next frame.
    stopScene();
    fireString("ScaleMyView", javaString({' ', '7'}));
    advance(1.0 / 60.0);
    // The text is " 7" with a leading blank, and the stored value is 8, one more than the number
    // sent.
    EXPECT_EQ(ScalePixels, 8.0f);
    EXPECT_TRUE(IsScaleWithAnimation);
    EXPECT_EQ(jnitest::takeJavaCalls(), std::vector<std::string>{"taskbarRemoveCallback()"});
}

TEST_F(JniCallbackFromJava, PauseAndResumeReachTheDirector)
{
    fireNoArgs("PauseView");
    advance(1.0 / 60.0);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    fireNoArgs("ResumeView");
    // The director is paused at this point, yet the frame must still deliver the callback, or a
    // paused game could never resume.
    advance(1.0 / 60.0);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
}

TEST_F(JniCallbackFromJava, CallbacksThatOnlyLog)
{
    engine::LogCapture log;
    for (const char* name :
         {"InternetTrueCallback", "InternetFalseCallback", "SignInSuccessfully", "SignOutSuccessfully"})
        fireNoArgs(name);
    // The four callbacks were fired before this single frame, so it has to deliver all that were
    // waiting. The counts of 1 show that neither internet line is lost or doubled.
    advance(1.0 / 60.0);
    EXPECT_EQ(log.count("Internet True Callback"), 1u);
    EXPECT_EQ(log.count("Internet False Callback"), 1u);
}

}  // namespace
