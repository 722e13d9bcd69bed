#pragma once
// Calls from native code into static Java methods, and the conversions JNI needs.
//
// Two modes:
// - A JavaVM is attached (setJavaVM, by the host's glue or a test): calls go through real JNI
//   with the calling thread's JNIEnv. Threads are attached on first use and detached when they
//   end. Every local reference a call makes is deleted before it returns, and a Java exception
//   left pending by a failed lookup or by the call itself is logged and cleared, so the next
//   JNI call is legal; the call then returns its failure value.
// - No JavaVM (desktop host, headless runner, most tests): calls go to the host table, a handler
//   the host installs. The default handler answers like a Java part that has every method and
//   does nothing: it returns the return type's default value (false, 0, 0.0, "").
// In both modes a call that reaches a method is reported as the trace event "java" with the
// class's "role", the "method", the "sig" and the "args".
//
// Arguments are checked against the signature before anything is called: a mismatch is a
// programmer error, logged, and the call returns its failure value.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <jni.h>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A Java class as the native side names it: a role for logs and traces, and its JNI name
// ("org/example/AppActivity").
struct JavaClass {
    std::string_view role;
    std::string_view name;
};

// One argument of a call; its kind must match the signature's parameter (bool for Z, int32 for
// I, int64 for J, float for F, double for D, std::string, UTF-8, for java.lang.String).
using JavaArg = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string>;
// What a call returned: monostate for void.
using JavaResult = std::variant<std::monostate, bool, std::int32_t, float, std::string>;

// A call as the host table sees it.
struct JavaCall {
    std::string role;
    std::string className;
    std::string method;
    std::string signature;
    std::vector<JavaArg> args;
};

// The result of a raw lookup. classID is a local reference the caller deletes.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniHelper {
  public:
    // The VM that calls go to; nullptr returns to the host table.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's env, attaching the thread when needed; nullptr without a VM.
    static JNIEnv* getEnv();

    // Looks up a static method; false (and nothing pending) when the class or method is missing.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // Each returns false / std::nullopt when the method is missing, the arguments do not fit the
    // signature, or the call threw.
    static bool callStaticVoidMethod(const JavaClass& cls, const char* method, const char* signature,
                                     std::initializer_list<JavaArg> args = {});
    static std::optional<bool> callStaticBooleanMethod(const JavaClass& cls, const char* method,
                                                       const char* signature,
                                                       std::initializer_list<JavaArg> args = {});
    static std::optional<std::int32_t> callStaticIntMethod(const JavaClass& cls, const char* method,
                                                           const char* signature,
                                                           std::initializer_list<JavaArg> args = {});
    static std::optional<float> callStaticFloatMethod(const JavaClass& cls, const char* method,
                                                      const char* signature,
                                                      std::initializer_list<JavaArg> args = {});
    // A null Java string comes back as "".
    static std::optional<std::string> callStaticStringMethod(const JavaClass& cls, const char* method,
                                                             const char* signature,
                                                             std::initializer_list<JavaArg> args = {});

    // The host table: answers every call while no VM is attached. Returning std::nullopt means
    // "no such method"; a result of the wrong kind is logged and replaced by the default.
    using HostHandler = std::function<std::optional<JavaResult>(const JavaCall&)>;
    // Installs a handler (nullptr restores the default) and returns the previous one.
    static HostHandler setHostHandler(HostHandler handler);
    // The value a Java part that has every method but does nothing returns for this signature.
    static JavaResult defaultResult(std::string_view signature);

    // Conversions. A null reference is an empty value; strings go through UTF-16 so any text,
    // also outside ASCII, is a valid Java string.
    static jstring newJavaString(JNIEnv* env, std::string_view utf8);
    static std::string toStdString(JNIEnv* env, jstring text);
    static std::vector<std::string> toStringVector(JNIEnv* env, jobjectArray array);
    static std::vector<int> toIntVector(JNIEnv* env, jintArray array);

    // Logs and clears a pending Java exception; true when there was one.
    static bool clearPendingException(JNIEnv* env, std::string_view context);
};

}  // namespace engine
