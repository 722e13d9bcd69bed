#include "game/shell/main.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/jni/JniHelper.hpp"

#include "game/shell/AppDelegate.hpp"

#include <memory>

namespace {

// Holds the application object for the life of the process.
std::unique_ptr<AppDelegate> appDelegateOwner;

}  // namespace

extern "C" JNIEXPORT void bridal_android_app_init(JNIEnv* env)
{
    engine::logf(engine::LogLevel::Debug, "main", "bridal_android_app_init");
    if (env && !engine::JniHelper::getJavaVM()) {
        JavaVM* vm = nullptr;
        if (env->GetJavaVM(&vm) == JNI_OK) engine::JniHelper::setJavaVM(vm);
    }
    // The new object is made before the old one goes, so it stays the application instance.
    auto created = std::make_unique<AppDelegate>();
    appDelegateOwner = std::move(created);
}
