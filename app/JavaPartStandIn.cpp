/*
 * install() registers answer() as the JNI helper's host handler and uninstall() clears it. Each
 * call gets the default value for its signature; the two multi-touch methods also switch the input
 * queue, but only with the matching role and signature.
 */
#include "app/JavaPartStandIn.hpp"

#include "engine/input/InputQueue.hpp"

namespace host {
namespace {

constexpr const char* kGLViewRole = "glSurfaceView";

}  // namespace

std::optional<engine::JavaResult> JavaPartStandIn::answer(const engine::JavaCall& call)
{
    if (call.role == kGLViewRole && call.signature == "()V") {
        if (call.method == "multitouchon")
            engine::InputQueue::getInstance()->setMultipleTouchEnabled(true);
        else if (call.method == "multitouchoff")
            engine::InputQueue::getInstance()->setMultipleTouchEnabled(false);
    }
    return engine::JniHelper::defaultResult(call.signature);
}

void JavaPartStandIn::install() { engine::JniHelper::setHostHandler(&JavaPartStandIn::answer); }

void JavaPartStandIn::uninstall() { engine::JniHelper::setHostHandler(nullptr); }

}  // namespace host
