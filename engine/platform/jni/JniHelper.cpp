/*
 * Calls static Java methods from C++ and converts strings and arrays between the two sides. The
 * callStatic methods meet in invoke(), which checks the arguments against the JNI signature and
 * then picks a route: callThroughJni() once setJavaVM() has supplied a VM, callThroughHost() while
 * there is none. The host route asks a replaceable handler or falls back to default results, so
 * callers also work without Java. Shared state is the atomic VM pointer, the handler behind its
 * mutex, and a per-thread record of attachment. Java exceptions are logged and cleared here, and
 * callers see them as false or an empty optional.
 */
#include "engine/platform/jni/JniHelper.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/platform/jni/JniSignature.hpp"
#include "engine/platform/jni/Utf16.hpp"

#include <atomic>
#include <mutex>

namespace engine {
namespace {

constexpr const char* kTag = "JniHelper";

// Null means there is no Java side, and invoke() then uses the host route. It is atomic because
// getEnv() may run on any thread.
std::atomic<JavaVM*> attachedVM{nullptr};

// The mutex guards the handler: callThroughHost() copies it while setHostHandler() may be
// replacing it on another thread.
struct HostTable {
    std::mutex mutex;
    JniHelper::HostHandler handler;
};

HostTable& hostTable()
{
    // Built on first use, so a handler can be installed even while other static objects are still
    // being constructed.
    static HostTable table;
    return table;
}

// Detaches, when the thread ends, a thread that getEnv() attached.
struct ThreadAttachment {
    // Stays null on threads that were attached by someone else, such as Java's own threads.
    // Detaching those from here would break the Java code they are running.
    JavaVM* vm = nullptr;
    ThreadAttachment() = default;
    ThreadAttachment(const ThreadAttachment&) = delete;
    ThreadAttachment& operator=(const ThreadAttachment&) = delete;
    ~ThreadAttachment()
    {
        if (vm) vm->DetachCurrentThread();
    }
};

// One per thread, since attachment belongs to a thread; its destructor runs as that thread ends. A
// native thread must not exit while it is still attached.
thread_local ThreadAttachment threadAttachment;

// Needs the exact type and converts nothing: an int32 does not fit a long parameter.
// callThroughJni() picks the jvalue member by the C++ type, so a loose match would let Java read
// the wrong member.
bool argumentFits(const JavaArg& arg, JavaType type)
{
    switch (type) {
    case JavaType::Boolean:
        return std::holds_alternative<bool>(arg);
    case JavaType::Int:
        return std::holds_alternative<std::int32_t>(arg);
    case JavaType::Long:
        return std::holds_alternative<std::int64_t>(arg);
    case JavaType::Float:
        return std::holds_alternative<float>(arg);
    case JavaType::Double:
        return std::holds_alternative<double>(arg);
    case JavaType::String:
        return std::holds_alternative<std::string>(arg);
    default:
        return false;  // byte, char, short, objects and arrays are not passed by this helper
    }
}

// Accepts the five return types that the public call methods can ask for. invokeAs() depends on
// this check, because std::get throws if the variant holds another type.
bool resultFits(const JavaResult& result, JavaType type)
{
    switch (type) {
    case JavaType::Void:
        return std::holds_alternative<std::monostate>(result);
    case JavaType::Boolean:
        return std::holds_alternative<bool>(result);
    case JavaType::Int:
        return std::holds_alternative<std::int32_t>(result);
    case JavaType::Float:
        return std::holds_alternative<float>(result);
    case JavaType::String:
        return std::holds_alternative<std::string>(result);
    default:
        return false;
    }
}

// bool is tested before the integers because it is an integral type too and would otherwise be
// traced as 0 or 1. Both integer widths become int64, and float becomes double.
TraceScalar toTraceScalar(const JavaArg& arg)
{
    return std::visit(
        [](const auto& v) -> TraceScalar {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_integral_v<T>)
                return std::int64_t{v};
            else
                return static_cast<double>(v);
        },
        arg);
}

void traceCall(const JavaClass& cls, const char* method, const char* signature,
               std::initializer_list<JavaArg> args)
{
    std::vector<TraceScalar> list;
    list.reserve(args.size());
    for (const JavaArg& arg : args)
        list.push_back(toTraceScalar(arg));
    TraceEvent event;
    event.ev = "java";
    // Records the role of the class and not its Java name.
    event.fields = {{"role", TraceValue(cls.role)},
                    {"method", TraceValue(method)},
                    {"sig", TraceValue(signature)},
                    {"args", TraceValue::makeList(std::move(list))}};
    Trace::emit(std::move(event));
}

// Builds text such as a/B.f(I)V. Neither pointer may be null; invoke() has turned those away
// before this is reached.
std::string callName(const JavaClass& cls, const char* method, const char* signature)
{
    return std::string(cls.name) + "." + method + signature;
}

// Checks the call against its signature (a mismatch is a programmer error: logged, not called).
bool checkCall(const JavaClass& cls, const char* method, const char* signature,
               std::initializer_list<JavaArg> args, JavaType expectedReturn)
{
    const auto parsed = JniSignature::parse(signature ? signature : "");
    if (!parsed) {
        logf(LogLevel::Error, kTag, "malformed JNI signature in call of %s",
             callName(cls, method, signature).c_str());
        return false;
    }
    // JNI does not check that the CallStatic function used matches the method's return type, and a
    // mismatch is undefined behaviour, so it is caught here.
    if (parsed->returnType() != expectedReturn) {
        logf(LogLevel::Error, kTag, "%s returns %s, called as returning %s",
             callName(cls, method, signature).c_str(), toString(parsed->returnType()),
             toString(expectedReturn));
        return false;
    }
    const auto& params = parsed->parameters();
    // The counts are compared first, which keeps the loop from reading past the shorter list. For
    // (IF)V, an int32 and a float fit; an int32 and a double do not.
    bool fits = params.size() == args.size();
    for (std::size_t i = 0; fits && i < params.size(); ++i)
        fits = argumentFits(*(args.begin() + i), params[i]);
    if (!fits) {
        logf(LogLevel::Error, kTag, "the %zu arguments given do not fit %s", args.size(),
             callName(cls, method, signature).c_str());
        return false;
    }
    return true;
}

std::optional<JavaResult> callThroughJni(JNIEnv* env, const JavaClass& cls, const char* method,
                                         const char* signature, std::initializer_list<JavaArg> args,
                                         JavaType expectedReturn)
{
    JniMethodInfo info;
    const std::string className(cls.name);
    // On success, info.classID is a local reference that this function must delete, which happens
    // after the call. The lookup has already logged its own failure.
    if (!JniHelper::getStaticMethodInfo(info, className.c_str(), method, signature)) return std::nullopt;

    // One slot per argument, in order. `locals` remembers the Java strings made on the way, so
    // that they can be released afterwards.
    std::vector<jvalue> values(args.size());
    std::vector<jobject> locals;
    bool ready = true;
    std::size_t i = 0;
    for (const JavaArg& arg : args) {
        jvalue& v = values[i++];
        if (const auto* b = std::get_if<bool>(&arg))
            v.z = *b ? JNI_TRUE : JNI_FALSE;
        else if (const auto* n = std::get_if<std::int32_t>(&arg))
            v.i = *n;
        else if (const auto* l = std::get_if<std::int64_t>(&arg))
            v.j = *l;
        else if (const auto* f = std::get_if<float>(&arg))
            v.f = *f;
        else if (const auto* d = std::get_if<double>(&arg))
            v.d = *d;
        else if (const auto* s = std::get_if<std::string>(&arg)) {
            jstring js = JniHelper::newJavaString(env, *s);
            // Leaves the loop and skips the call, but still reaches the clean-up below, where
            // strings already made for earlier arguments are released.
            if (!js) {
                ready = false;
                break;
            }
            locals.push_back(js);
            v.l = js;
        }
    }

    JavaResult result;
    // Starts out true when an argument could not be made, so that case ends in the same empty
    // result as a Java exception.
    bool threw = !ready;
    if (ready) {
        // Traced before the call, so a Java method that throws still appears in the trace.
        traceCall(cls, method, signature, args);
        const jvalue* argv = values.empty() ? nullptr : values.data();
        switch (expectedReturn) {
        case JavaType::Boolean:
            result = env->CallStaticBooleanMethodA(info.classID, info.methodID, argv) != JNI_FALSE;
            break;
        case JavaType::Int:
            result = std::int32_t{env->CallStaticIntMethodA(info.classID, info.methodID, argv)};
            break;
        case JavaType::Float:
            result = float{env->CallStaticFloatMethodA(info.classID, info.methodID, argv)};
            break;
        case JavaType::String: {
            jobject text = env->CallStaticObjectMethodA(info.classID, info.methodID, argv);
            // The exception has to be cleared before the string is read, because most JNI
            // functions must not be called while one is pending.
            threw = JniHelper::clearPendingException(env, "calling " + callName(cls, method, signature));
            result = threw ? std::string() : JniHelper::toStdString(env, static_cast<jstring>(text));
            if (text) env->DeleteLocalRef(text);
            break;
        }
        default:
            env->CallStaticVoidMethodA(info.classID, info.methodID, argv);
            break;
        }
        // The check stands left of || so that it runs even if threw is already true. The right
        // side keeps what the string case found, since its exception has been cleared by now.
        threw = JniHelper::clearPendingException(env, "calling " + callName(cls, method, signature)) || threw;
    } else {
        JniHelper::clearPendingException(env, "passing the arguments of " + callName(cls, method, signature));
    }
    // Local references otherwise live until control returns to Java or the thread detaches. On a
    // long-lived native thread they would pile up until the table is full.
    for (jobject local : locals)
        env->DeleteLocalRef(local);
    env->DeleteLocalRef(info.classID);
    // After an exception the value returned by JNI means nothing, so it is dropped.
    if (threw) return std::nullopt;
    return result;
}

std::optional<JavaResult> callThroughHost(const JavaClass& cls, const char* method, const char* signature,
                                          std::initializer_list<JavaArg> args, JavaType expectedReturn)
{
    JniHelper::HostHandler handler;
    {
        HostTable& table = hostTable();
        std::lock_guard lock(table.mutex);
        // Copied under the lock and called after it is released, so a handler may itself make Java
        // calls or install another handler without a deadlock.
        handler = table.handler;
    }
    JavaCall call{std::string(cls.role), std::string(cls.name), method, signature,
                  std::vector<JavaArg>(args)};
    // An empty optional from the handler stands for a failed call: it is passed on as it is and,
    // unlike an answered call, is not traced.
    std::optional<JavaResult> result = handler ? handler(call) : JniHelper::defaultResult(signature);
    if (!result) return std::nullopt;
    if (!resultFits(*result, expectedReturn)) {
        logf(LogLevel::Warning, kTag,
             "the host answered %s with a value of the wrong type; using the default",
             callName(cls, method, signature).c_str());
        // checkCall() has matched the signature's return type with the expected one, so this
        // default has the type that invokeAs() takes out.
        result = JniHelper::defaultResult(signature);
    }
    traceCall(cls, method, signature, args);
    return result;
}

std::optional<JavaResult> invoke(const JavaClass& cls, const char* method, const char* signature,
                                 std::initializer_list<JavaArg> args, JavaType expectedReturn)
{
    // Null pointers are refused first, since the checks build text from them. Checking before the
    // route is chosen makes a wrong call fail the same way with and without Java.
    if (!method || !signature || !checkCall(cls, method, signature, args, expectedReturn))
        return std::nullopt;
    if (JniHelper::getJavaVM() == nullptr)
        return callThroughHost(cls, method, signature, args, expectedReturn);
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return std::nullopt;
    return callThroughJni(env, cls, method, signature, args, expectedReturn);
}

// T must be the C++ type that belongs to expectedReturn, such as float with JavaType::Float;
// another pairing makes std::get throw.
template <class T>
std::optional<T> invokeAs(const JavaClass& cls, const char* method, const char* signature,
                          std::initializer_list<JavaArg> args, JavaType expectedReturn)
{
    auto result = invoke(cls, method, signature, args, expectedReturn);
    if (!result) return std::nullopt;
    return std::get<T>(*result);
}

}  // namespace

// Passing null sends later calls down the host route.
void JniHelper::setJavaVM(JavaVM* vm) { attachedVM.store(vm); }

JavaVM* JniHelper::getJavaVM() { return attachedVM.load(); }

// A JNIEnv is valid on its own thread only, so it is asked for on each call and must not be stored
// or handed to another thread.
JNIEnv* JniHelper::getEnv()
{
    JavaVM* vm = attachedVM.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    if (rc == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            logf(LogLevel::Error, kTag, "could not attach this thread to the Java VM");
            return nullptr;
        }
        // Recorded only if this call did the attaching. The thread then stays attached until it
        // ends, and later calls take the short JNI_OK path.
        threadAttachment.vm = vm;
        return env;
    }
    logf(LogLevel::Error, kTag, "the Java VM does not support JNI 1.6 (GetEnv returned %d)", rc);
    return nullptr;
}

// On success the caller owns info.classID and must delete that local reference. On failure info is
// left empty, with no exception pending.
bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature)
{
    info = {};
    if (!className || !methodName || !signature) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = env->FindClass(className);
    if (!cls) {
        // A failed lookup leaves a Java exception pending, which would make the next JNI calls
        // invalid, so it is cleared before returning.
        clearPendingException(env, std::string("looking up class ") + className);
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, methodName, signature);
    if (!id) {
        clearPendingException(env, std::string("looking up ") + className + "." + methodName + signature);
        env->DeleteLocalRef(cls);
        return false;
    }
    info = {env, cls, id};
    return true;
}

bool JniHelper::callStaticVoidMethod(const JavaClass& cls, const char* method, const char* signature,
                                     std::initializer_list<JavaArg> args)
{
    // True means the call went through: Java did not throw, or the host route gave an answer.
    return invoke(cls, method, signature, args, JavaType::Void).has_value();
}

std::optional<bool> JniHelper::callStaticBooleanMethod(const JavaClass& cls, const char* method,
                                                       const char* signature,
                                                       std::initializer_list<JavaArg> args)
{
    // The optional keeps a failed call apart from a method that answered false, so callers should
    // test it before using the value.
    return invokeAs<bool>(cls, method, signature, args, JavaType::Boolean);
}

std::optional<std::int32_t> JniHelper::callStaticIntMethod(const JavaClass& cls, const char* method,
                                                           const char* signature,
                                                           std::initializer_list<JavaArg> args)
{
    // Likewise 0 is a real answer here, and failure is the empty optional.
    return invokeAs<std::int32_t>(cls, method, signature, args, JavaType::Int);
}

std::optional<float> JniHelper::callStaticFloatMethod(const JavaClass& cls, const char* method,
                                                      const char* signature,
                                                      std::initializer_list<JavaArg> args)
{
    return invokeAs<float>(cls, method, signature, args, JavaType::Float);
}

std::optional<std::string> JniHelper::callStaticStringMethod(const JavaClass& cls, const char* method,
                                                             const char* signature,
                                                             std::initializer_list<JavaArg> args)
{
    return invokeAs<std::string>(cls, method, signature, args, JavaType::String);
}

// Hands back the previous handler so that a caller can put it back later. An empty handler
// restores the default results.
JniHelper::HostHandler JniHelper::setHostHandler(HostHandler handler)
{
    HostTable& table = hostTable();
    std::lock_guard lock(table.mutex);
    HostHandler previous = std::move(table.handler);
    table.handler = std::move(handler);
    return previous;
}

JavaResult JniHelper::defaultResult(std::string_view signature)
{
    const auto parsed = JniSignature::parse(signature);
    // A malformed signature gives the same answer as a void method.
    if (!parsed) return std::monostate{};
    switch (parsed->returnType()) {
    case JavaType::Boolean:
        return false;
    case JavaType::Byte:
    case JavaType::Char:
    case JavaType::Short:
    case JavaType::Int:
    case JavaType::Long:
        // The smaller integer types and long share one int32 zero, as double shares the float
        // below. Such calls cannot come from invoke(), whose callers do not ask for these return
        // types.
        return std::int32_t{0};
    case JavaType::Float:
    case JavaType::Double:
        return 0.0f;
    case JavaType::String:
        return std::string();
    default:
        return std::monostate{};
    }
}

jstring JniHelper::newJavaString(JNIEnv* env, std::string_view utf8)
{
    if (!env) return nullptr;
    // Goes through UTF-16 because NewStringUTF expects Java's modified UTF-8, which encodes NUL
    // and characters above U+FFFF differently.
    const std::u16string utf16 = utf8ToUtf16(utf8);
    std::vector<jchar> units(utf16.begin(), utf16.end());
    const jchar empty = 0;
    // data() of an empty vector may be null, so an empty string passes the address of a dummy unit
    // with length 0. The caller owns the returned local reference.
    jstring text = env->NewString(units.empty() ? &empty : units.data(), static_cast<jsize>(units.size()));
    if (!text) clearPendingException(env, "making a Java string");
    return text;
}

std::string JniHelper::toStdString(JNIEnv* env, jstring text)
{
    // A null Java string reads as "", so callers cannot tell it from an empty one.
    if (!env || !text) return {};
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    // Copies the units into our own buffer, so there is nothing to release afterwards. The length
    // counts UTF-16 units: a character above U+FFFF takes two.
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    if (clearPendingException(env, "reading a Java string")) return {};
    return utf16ToUtf8(std::u16string(units.begin(), units.end()));
}

std::vector<std::string> JniHelper::toStringVector(JNIEnv* env, jobjectArray array)
{
    std::vector<std::string> out;
    if (!env || !array) return out;
    const jsize length = env->GetArrayLength(array);
    out.reserve(static_cast<std::size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        jobject element = env->GetObjectArrayElement(array, i);
        // Stops at the first failure and returns the elements read so far. A null element is no
        // failure and becomes "".
        if (clearPendingException(env, "reading a Java string array")) break;
        out.push_back(toStdString(env, static_cast<jstring>(element)));
        // Released in each round, so that a long array does not fill the table of local
        // references.
        if (element) env->DeleteLocalRef(element);
    }
    return out;
}

std::vector<int> JniHelper::toIntVector(JNIEnv* env, jintArray array)
{
    if (!env || !array) return {};
    const jsize length = env->GetArrayLength(array);
    std::vector<jint> values(static_cast<std::size_t>(length));
    if (length > 0) env->GetIntArrayRegion(array, 0, length, values.data());
    // Unlike toStringVector(), a failure here gives an empty vector, not a partial one.
    if (clearPendingException(env, "reading a Java int array")) return {};
    return std::vector<int>(values.begin(), values.end());
}

bool JniHelper::clearPendingException(JNIEnv* env, std::string_view context)
{
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Must come before the calls below, which ask the exception for its text and are not allowed
    // while it is pending. The reference fetched above keeps the object reachable.
    env->ExceptionClear();
    std::string description = "(no description)";
    if (thrown) {
        jclass throwableClass = env->GetObjectClass(thrown);
        jmethodID describe =
            throwableClass ? env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;") : nullptr;
        if (describe) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, describe));
            // toString() is Java code and can throw as well. That second exception is dropped, and
            // the log shows the placeholder text.
            if (env->ExceptionCheck())
                env->ExceptionClear();
            else
                description = toStdString(env, text);
            if (text) env->DeleteLocalRef(text);
        } else if (env->ExceptionCheck()) {
            // A failed method lookup raises an exception of its own, which must not outlive this
            // function.
            env->ExceptionClear();
        }
        if (throwableClass) env->DeleteLocalRef(throwableClass);
        env->DeleteLocalRef(thrown);
    }
    // A string_view need not end in a NUL, so its length is passed along with the pointer.
    logf(LogLevel::Warning, kTag, "Java exception while %.*s: %s (cleared)", static_cast<int>(context.size()),
         context.data(), description.c_str());
    return true;
}

}  // namespace engine
