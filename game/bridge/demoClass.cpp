/*
 * Turns game requests into calls of static Java methods, keeping no state of its own. Requests
 * without a result go through callVoid(), and a bool is expressed by picking one of two method
 * names instead of being passed. The two requests that read a result call JniHelper directly and
 * replace a missing answer with false or zero. The remaining operations are empty or return a
 * fixed value.
 */
#include "game/bridge/demoClass.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/jni/JniHelper.hpp"

#include "game/bridge/BridgeConfig.hpp"

namespace {

using engine::JavaArg;
using engine::JavaClass;
using engine::JniHelper;

// JNI signature of a method that takes nothing and returns void.
constexpr const char* kNoArgs = "()V";

// The arguments must match the signature in number, order and type; nothing here compares them.
void callVoid(const JavaClass& cls, const char* method, const char* signature = kNoArgs,
              std::initializer_list<JavaArg> args = {})
{
    JniHelper::callStaticVoidMethod(cls, method, signature, args);
}

// Building a std::string from a null pointer is undefined, so null becomes an empty string.
std::string text(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace

// Operations that call Java: class, method, signature, arguments.
void demoClass::VyxPromotion_ShowMoreButton() { callVoid(JavaClasses::Activity, "showMore"); }
void demoClass::VyxPromotion_HideMoreButton() { callVoid(JavaClasses::Activity, "hideMore"); }
void demoClass::VyxPromotion_ShowHomeScreenPopup(bool show)
{
    callVoid(JavaClasses::Activity, show ? "mainScreenTrue" : "mainScreenFalse");
}
void demoClass::Show_Banner() { callVoid(JavaClasses::Activity, "adshow"); }
void demoClass::Hide_Banner() { callVoid(JavaClasses::Activity, "adhide"); }
void demoClass::ShowFullScreenAd() { callVoid(JavaClasses::AdsActivity, "showInterstitialAd"); }
void demoClass::setMultiTouchOn(bool on)
{
    callVoid(JavaClasses::GLSurfaceView, on ? "multitouchon" : "multitouchoff");
}
// The flag is dropped: true and false reach the same Java method.
void demoClass::MoreAppBTNOnClickListener(bool)
{
    callVoid(JavaClasses::Activity, "MoreAppBTNOnClickListenerF");
}
// Returns nothing to the caller, despite its name; it only triggers the Java method.
void demoClass::getInstance() { callVoid(JavaClasses::Activity, "getInstance"); }
void demoClass::signIn() { callVoid(JavaClasses::Activity, "signin"); }
void demoClass::signOut() { callVoid(JavaClasses::Activity, "signout"); }
void demoClass::submitScore(int score, const char* board)
{
    // Java takes the string first and the int second, the reverse of this function's own
    // parameters.
    callVoid(JavaClasses::Activity, "submitScore", "(Ljava/lang/String;I)V",
             {text(board), std::int32_t{score}});
}
void demoClass::showLeaderboard(const char* board)
{
    callVoid(JavaClasses::Activity, "showLeaderboard", "(Ljava/lang/String;)V", {text(board)});
}
void demoClass::rateThisApp() { callVoid(JavaClasses::JniCallback, "rateThisApp"); }
void demoClass::Show_Small_Ad() { callVoid(JavaClasses::AdsActivity, "showRectAd"); }
void demoClass::Hide_Small_Ad() { callVoid(JavaClasses::AdsActivity, "hideRectAd"); }

// The false says nothing about the connection, so callers must not branch on it.
bool demoClass::CheckInternetConnection()
{
    callVoid(JavaClasses::AdsActivity, "isInternetAvailable");
    return false;
}

bool demoClass::isNewVersionOfAppInstalled()
{
    const auto installed =
        JniHelper::callStaticBooleanMethod(JavaClasses::Activity, "CheckInstalledAppVersion", "()Z");
    // No answer from Java and an answer of false look the same to the caller; only the latter
    // writes the log line.
    if (!installed) return false;
    engine::logf(engine::LogLevel::Debug, "bridge", "CheckInstalledAppVersion==========%u",
                 *installed ? 1u : 0u);
    return *installed;
}

float demoClass::GetSoundDuration(const char* file)
{
    const auto seconds = JniHelper::callStaticFloatMethod(JavaClasses::Media, "getTotalDuration",
                                                          "(Ljava/lang/String;)F", {text(file)});
    // Zero can likewise be a missing answer or a measured length.
    if (!seconds) return 0.0f;
    engine::logf(engine::LogLevel::Debug, "bridge", "abc=======%f", static_cast<double>(*seconds));
    return *seconds;
}

// Operations without a Java call.
void demoClass::LoadVyxPromotion() {}
void demoClass::Initialize_AdmobBanner() {}
void demoClass::ScaleMyView_Global() {}
void demoClass::StartAnimation() {}
void demoClass::StopAnimation() {}
void demoClass::OpenCamera() {}
void demoClass::CloseCamera() {}
void demoClass::My_LanguageCodeIs(int) {}
void demoClass::Open_Share_Sheet() {}
void demoClass::saveToGallry(std::string) {}
// This and the next two answer true without asking Java or looking at an argument.
bool demoClass::isSignInLeaderboard() { return true; }
bool demoClass::isAdVisible() { return true; }
bool demoClass::isGameAvailable(const char*) { return true; }
std::string demoClass::addPath() { return {}; }
