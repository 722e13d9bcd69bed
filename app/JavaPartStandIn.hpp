#pragma once
// The host's stand-in for the app's Java part. With no JVM every bridge call reaches the JNI
// helper's host table; this answers each one as a Java part that has every method would (the
// type's default value), and carries out the one call whose effect the host itself owns: the
// GL view's multi-touch switch, which decides whether a second finger reaches the game.

#include "engine/platform/jni/JniHelper.hpp"

#include <optional>

namespace host {

class JavaPartStandIn {
  public:
    static void install();
    static void uninstall();
    // What the stand-in answers for one call (public for the tests).
    static std::optional<engine::JavaResult> answer(const engine::JavaCall& call);
};

}  // namespace host
