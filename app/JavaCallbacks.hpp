#pragma once
// The native callbacks a script's "java" lines call, as the Java part calls them:
// by name, with Java-typed arguments, from a thread of the Java part's own.
//
// Arguments as JSON: a Java String is a JSON string (null for a null reference), a
// boolean is true or false, a String[] a list of strings, an int[] a list of whole
// numbers in the int range (null for a null array). Null values arrive as empty
// ones, as the JNI layer hands them on.

#include "app/Script.hpp"

#include <string>
#include <vector>

namespace host {

class JavaCallbacks {
  public:
    // "" when `name` is a callback that takes these arguments; else why not.
    static std::string check(const std::string& name, const std::vector<ScriptValue>& args);
    // Calls the callback on a new thread and waits for it to return. The callback
    // hands its work to the engine thread, which does it at the start of the next
    // frame. Call check() first: an unknown call does nothing.
    static void call(const std::string& name, const std::vector<ScriptValue>& args);
    // Every callback's name, comma-separated, for messages.
    static std::string names();
};

}  // namespace host
