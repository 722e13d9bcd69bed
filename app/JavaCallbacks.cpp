/*
 * Keeps one table that maps each callback name to its parameter types and to a lambda that unpacks
 * the script values. check() looks a name up and compares the arguments with the row, and call()
 * repeats that check before it runs the lambda on a thread of its own. The lambdas index their
 * arguments and read value fields without testing them, so nothing may reach them unchecked. The
 * types in a row must therefore match what its lambda reads.
 */
#include "app/JavaCallbacks.hpp"

#include "game/bridge/NativeCallbacks.hpp"

#include <cstdint>
#include <limits>
#include <thread>

namespace host {
namespace {

enum class ArgType { String, Bool, StringArray, IntArray };
using Args = std::vector<ScriptValue>;

const char* typeName(ArgType type)
{
    switch (type) {
    case ArgType::String:
        return "a string";
    case ArgType::Bool:
        return "true or false";
    case ArgType::StringArray:
        return "a list of strings";
    case ArgType::IntArray:
        return "a list of whole numbers in the int range";
    }
    // Only a value outside the enumerators gets here.
    return "";
}

bool isInt(const ScriptValue& v)
{
    // `integral` has to be tested as well as the range: toValue() sets `integer` only for whole
    // numbers that fit 64 bits. 2147483648 is such a number but one above the int maximum, so it
    // is refused here and the cast in ints() cannot change a value.
    return v.type == ScriptValue::Type::Number && v.integral &&
           v.integer >= std::numeric_limits<int>::min() && v.integer <= std::numeric_limits<int>::max();
}

bool fits(ArgType type, const ScriptValue& v)
{
    // Null stands for a Java reference, so it fits a string or either array type but not a
    // boolean, which Java cannot make null.
    const bool null = v.type == ScriptValue::Type::Null;
    switch (type) {
    case ArgType::String:
        return null || v.type == ScriptValue::Type::String;
    case ArgType::Bool:
        return v.type == ScriptValue::Type::Bool;
    case ArgType::StringArray:
        if (null) return true;
        if (v.type != ScriptValue::Type::Array) return false;
        // Single items may be null too, as a String[] can hold null references; strings() turns
        // them into empty strings.
        for (const ScriptValue& item : v.items)
            if (item.type != ScriptValue::Type::String && item.type != ScriptValue::Type::Null) return false;
        return true;
    case ArgType::IntArray:
        if (null) return true;
        if (v.type != ScriptValue::Type::Array) return false;
        // Unlike a list of strings, an int[] has no null items, so isInt() refuses them.
        for (const ScriptValue& item : v.items)
            if (!isInt(item)) return false;
        return true;
    }
    return false;
}

std::string text(const ScriptValue& v) { return v.text; }

// A null argument has no items, so it comes out as an empty vector, the same as an empty list.
std::vector<std::string> strings(const ScriptValue& v)
{
    std::vector<std::string> out;
    for (const ScriptValue& item : v.items)
        out.push_back(item.text);
    return out;
}

std::vector<int> ints(const ScriptValue& v)
{
    std::vector<int> out;
    for (const ScriptValue& item : v.items)
        out.push_back(static_cast<int>(item.integer));
    return out;
}

// `params` is in argument order, and its length is the exact count check() demands; there are no
// optional arguments.
struct Callback {
    const char* name;
    std::vector<ArgType> params;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*call)(const Args& a);
};

// The JNI callback class's native methods, with their Java parameter types.
const Callback kCallbacks[] = {
    {"getMorePath", {ArgType::String}, [](const Args& a) { NativeCallbacks::getMorePath(text(a[0])); }},
    {"isMoreAppShowFromService",
     {ArgType::Bool},
     [](const Args& a) { NativeCallbacks::isMoreAppShowFromService(a[0].boolean); }},
    {"isshowFullAdAtLevelScreenFromService",
     {ArgType::Bool},
     [](const Args& a) { NativeCallbacks::isshowFullAdAtLevelScreenFromService(a[0].boolean); }},
    {"FullAdClosedCallback",
     {ArgType::Bool},
     [](const Args& a) { NativeCallbacks::FullAdClosedCallback(a[0].boolean); }},
    {"PauseView", {}, [](const Args&) { NativeCallbacks::PauseView(); }},
    {"ResumeView", {}, [](const Args&) { NativeCallbacks::ResumeView(); }},
    {"getMoreAppImgPath",
     {ArgType::StringArray, ArgType::StringArray},
     [](const Args& a) { NativeCallbacks::getMoreAppImgPath(strings(a[0]), strings(a[1])); }},
    {"getMoreAppBtnImgPath",
     {ArgType::StringArray, ArgType::StringArray},
     [](const Args& a) { NativeCallbacks::getMoreAppBtnImgPath(strings(a[0]), strings(a[1])); }},
    {"getMoreAppExtras",
     {ArgType::IntArray},
     [](const Args& a) { NativeCallbacks::getMoreAppExtras(ints(a[0])); }},
    {"InternetTrueCallback", {}, [](const Args&) { NativeCallbacks::InternetTrueCallback(); }},
    {"InternetFalseCallback", {}, [](const Args&) { NativeCallbacks::InternetFalseCallback(); }},
    {"SignInSuccessfully", {}, [](const Args&) { NativeCallbacks::SignInSuccessfully(); }},
    {"SignOutSuccessfully", {}, [](const Args&) { NativeCallbacks::SignOutSuccessfully(); }},
    {"ScaleMyView", {ArgType::String}, [](const Args& a) { NativeCallbacks::ScaleMyView(text(a[0])); }},
};

// The result points into the constant table, so it stays valid on the thread that call() starts.
const Callback* find(const std::string& name)
{
    for (const Callback& c : kCallbacks)
        if (name == c.name) return &c;
    return nullptr;
}

}  // namespace

// Tests the name, then the count, then each type, and reports the first failure only. The count
// must come before the loop, which uses the argument's position as an index into `params`.
std::string JavaCallbacks::check(const std::string& name, const std::vector<ScriptValue>& args)
{
    const Callback* callback = find(name);
    if (!callback) return "unknown Java callback \"" + name + "\" (one of " + names() + ")";
    if (args.size() != callback->params.size())
        return "\"" + name + "\" takes " + std::to_string(callback->params.size()) + " argument" +
               (callback->params.size() == 1 ? "" : "s") + ", not " + std::to_string(args.size());
    // Positions count from 1 in the message: null for isMoreAppShowFromService gives 'argument 1
    // of "isMoreAppShowFromService" must be true or false, not null'.
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!fits(callback->params[i], args[i]))
            return "argument " + std::to_string(i + 1) + " of \"" + name + "\" must be " +
                   typeName(callback->params[i]) + ", not " + args[i].toJson();
    return {};
}

void JavaCallbacks::call(const std::string& name, const std::vector<ScriptValue>& args)
{
    const Callback* callback = find(name);
    if (!callback || !check(name, args).empty()) return;
    // `args` is captured by reference, which holds only because the join below keeps the caller's
    // vector alive until the thread is done.
    std::thread javaThread([callback, &args] { callback->call(args); });
    // Destroying a thread that is still joinable would terminate the program, so this must run
    // before the function returns.
    javaThread.join();
}

std::string JavaCallbacks::names()
{
    std::string out;
    for (const Callback& c : kCallbacks)
        out += (out.empty() ? "" : ", ") + std::string(c.name);
    return out;
}

}  // namespace host
