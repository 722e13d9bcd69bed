/*
 * Pairs a ready-made call into demoClass or GoogleAnalytics with the Java call it should turn
 * into, one row per case, so that one parameterized test body can walk the whole table. A test
 * runs a row's lambda and compares what it observed with the texts in the same row. Some functions
 * have more than one row, because a bool may pick the Java method or because a text or number has
 * to be converted on the way. Variables and functions here are inline, so several test sources can
 * include the header without duplicate definitions.
 */
#pragma once
// Every bridge operation with the Java call it must make: role, method, signature, the arguments
// as the trace writes them, and the call as the Java part records it (CallLog format). Shared by
// the host-table tests and the tests that run a real Java VM. Operations without a Java call have
// an empty method.

#include "game/bridge/BridgeConfig.hpp"
#include "game/bridge/GoogleAnalytics.hpp"
#include "game/bridge/demoClass.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace bridgetest {

// Rows are brace lists in member order, so this must stay an aggregate, and a new member belongs
// at the end unless all rows are rewritten. A row with an empty method expects no Java call, and
// its role, signature, args and record are empty as well.
struct BridgeCall {
    // Becomes the test name through caseName. GoogleTest accepts only letters, digits and
    // underscores there and refuses duplicates, so two rows for one function need different names,
    // such as MultiTouchOn and MultiTouchOff.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; their
    // arguments are fixed in the body. Results of operations that return something are dropped.
    void (*call)();
    const char* role;
    // Not one-to-one with the C++ function: ShowHomeScreenPopup reaches mainScreenTrue or
    // mainScreenFalse depending on its bool, while MoreAppBTNOnClickListener reaches the same
    // method for both values. Must not be null, since a std::string is built from it to test for
    // emptiness.
    const char* method;
    // A JNI descriptor: argument types in brackets, then the return type, so ()Z takes nothing and
    // returns a boolean. The order is Java's and can differ from the C++ one: submitScore(42,
    // "weekly") has (Ljava/lang/String;I)V and passes the text first.
    const char* signature;
    // Numbers appear as the Java type holds them. sendEvent is given (1L << 32) + 5 = 4294967301,
    // but its last parameter is a 32-bit int, so the low bits remain and the list ends in 5. A
    // call without arguments has [], while a row without a Java call has an empty string.
    std::string args;        // the trace's "args" list as JSON
    std::string javaRecord;  // what the Java method records
};

// Built from the same constant that the TrackerId row passes in, so the expectation follows a
// changed id. It must stay above kBridgeCalls: these inline variables are initialised in order of
// definition, and the table copies the strings while it is built.
inline const std::string kTrackerRecord =
    std::string("setTrackerWithTrackingId(\"") + kAnalyticsTrackerId + "\")";
// The id is inserted without JSON escaping, which holds as long as it contains no quote or
// backslash.
inline const std::string kTrackerArgs = std::string("[\"") + kAnalyticsTrackerId + "\"]";

// clang-format off
inline const std::vector<BridgeCall> kBridgeCalls = {
    {"ShowMoreButton",        [] { demoClass::VyxPromotion_ShowMoreButton(); },           "activity", "showMore", "()V", "[]", "showMore()"},
    {"HideMoreButton",        [] { demoClass::VyxPromotion_HideMoreButton(); },           "activity", "hideMore", "()V", "[]", "hideMore()"},
    {"HomeScreenPopupOn",     [] { demoClass::VyxPromotion_ShowHomeScreenPopup(true); },  "activity", "mainScreenTrue", "()V", "[]", "mainScreenTrue()"},
    {"HomeScreenPopupOff",    [] { demoClass::VyxPromotion_ShowHomeScreenPopup(false); }, "activity", "mainScreenFalse", "()V", "[]", "mainScreenFalse()"},
    {"ShowBanner",            [] { demoClass::Show_Banner(); },                           "activity", "adshow", "()V", "[]", "adshow()"},
    {"HideBanner",            [] { demoClass::Hide_Banner(); },                           "activity", "adhide", "()V", "[]", "adhide()"},
    {"ShowFullScreenAd",      [] { demoClass::ShowFullScreenAd(); },                      "adsActivity", "showInterstitialAd", "()V", "[]", "showInterstitialAd()"},
    {"MultiTouchOn",          [] { demoClass::setMultiTouchOn(true); },                   "glSurfaceView", "multitouchon", "()V", "[]", "multitouchon()"},
    {"MultiTouchOff",         [] { demoClass::setMultiTouchOn(false); },                  "glSurfaceView", "multitouchoff", "()V", "[]", "multitouchoff()"},
    {"PromotionClickFalse",   [] { demoClass::MoreAppBTNOnClickListener(false); },        "activity", "MoreAppBTNOnClickListenerF", "()V", "[]", "MoreAppBTNOnClickListenerF()"},
    {"PromotionClickTrue",    [] { demoClass::MoreAppBTNOnClickListener(true); },         "activity", "MoreAppBTNOnClickListenerF", "()V", "[]", "MoreAppBTNOnClickListenerF()"},
    {"BackKeyGetInstance",    [] { demoClass::getInstance(); },                           "activity", "getInstance", "()V", "[]", "getInstance()"},
    {"NewVersionInstalled",   [] { demoClass::isNewVersionOfAppInstalled(); },            "activity", "CheckInstalledAppVersion", "()Z", "[]", "CheckInstalledAppVersion()"},
    {"SoundDuration",         [] { demoClass::GetSoundDuration("Apply some soap.mp3"); }, "media", "getTotalDuration", "(Ljava/lang/String;)F", "[\"Apply some soap.mp3\"]", "getTotalDuration(\"Apply some soap.mp3\")"},
    {"SignIn",                [] { demoClass::signIn(); },                                "activity", "signin", "()V", "[]", "signin()"},
    {"SignOut",               [] { demoClass::signOut(); },                               "activity", "signout", "()V", "[]", "signout()"},
    {"SubmitScore",           [] { demoClass::submitScore(42, "weekly"); },               "activity", "submitScore", "(Ljava/lang/String;I)V", "[\"weekly\",42]", "submitScore(\"weekly\", 42)"},
    {"ShowLeaderboard",       [] { demoClass::showLeaderboard("all time"); },             "activity", "showLeaderboard", "(Ljava/lang/String;)V", "[\"all time\"]", "showLeaderboard(\"all time\")"},
    {"RateThisApp",           [] { demoClass::rateThisApp(); },                           "jniCallback", "rateThisApp", "()V", "[]", "rateThisApp()"},
    {"ShowSmallAd",           [] { demoClass::Show_Small_Ad(); },                         "adsActivity", "showRectAd", "()V", "[]", "showRectAd()"},
    {"HideSmallAd",           [] { demoClass::Hide_Small_Ad(); },                         "adsActivity", "hideRectAd", "()V", "[]", "hideRectAd()"},
    {"CheckInternet",         [] { demoClass::CheckInternetConnection(); },               "adsActivity", "isInternetAvailable", "()V", "[]", "isInternetAvailable()"},
    {"LoadVyxPromotion",      [] { demoClass::LoadVyxPromotion(); },                      "", "", "", "", ""},
    {"InitializeAdmobBanner", [] { demoClass::Initialize_AdmobBanner(); },                "", "", "", "", ""},
    {"ScaleMyViewGlobal",     [] { demoClass::ScaleMyView_Global(); },                    "", "", "", "", ""},
    {"StartAnimation",        [] { demoClass::StartAnimation(); },                        "", "", "", "", ""},
    {"StopAnimation",         [] { demoClass::StopAnimation(); },                         "", "", "", "", ""},
    {"OpenCamera",            [] { demoClass::OpenCamera(); },                            "", "", "", "", ""},
    {"CloseCamera",           [] { demoClass::CloseCamera(); },                           "", "", "", "", ""},
    {"LanguageCode",          [] { demoClass::My_LanguageCodeIs(2); },                    "", "", "", "", ""},
    {"OpenShareSheet",        [] { demoClass::Open_Share_Sheet(); },                      "", "", "", "", ""},
    {"SaveToGallery",         [] { demoClass::saveToGallry("PhotoSave_Save.png"); },      "", "", "", "", ""},
    {"SignedInLeaderboard",   [] { demoClass::isSignInLeaderboard(); },                   "", "", "", "", ""},
    {"AdVisible",             [] { demoClass::isAdVisible(); },                           "", "", "", "", ""},
    {"GameAvailable",         [] { demoClass::isGameAvailable("game"); },                 "", "", "", "", ""},
    {"AddPath",               [] { demoClass::addPath(); },                               "", "", "", "", ""},
    {"TrackUncaughtExceptions", [] { GoogleAnalytics::setTrackUncaughtExceptions(true); }, "analytics", "setTrackUncaughtExceptions", "(Z)V", "[true]", "setTrackUncaughtExceptions(true)"},
    {"DispatchInterval",      [] { GoogleAnalytics::setDispatchInterval(30); },           "analytics", "setDispatchInterval", "(I)V", "[30]", "setDispatchInterval(30)"},
    {"TrackerId",             [] { GoogleAnalytics::setTrackerWithTrackingId(kAnalyticsTrackerId); }, "analytics", "setTrackerWithTrackingId", "(Ljava/lang/String;)V", kTrackerArgs, kTrackerRecord},
    {"CustomDimension",       [] { GoogleAnalytics::setCustomDimension(2, "bride"); },    "analytics", "setCustomDimension", "(ILjava/lang/String;)V", "[2,\"bride\"]", "setCustomDimension(2, \"bride\")"},
    {"SendScreen",            [] { GoogleAnalytics::sendScreen("Bridal : BathView"); },   "analytics", "sendScreen", "(Ljava/lang/String;)V", "[\"Bridal : BathView\"]", "sendScreen(\"Bridal : BathView\")"},
    {"SendScreenNonAscii",    [] { GoogleAnalytics::sendScreen("Dulhan \xC3\xA9\xF0\x9F\x92\x8D"); }, "analytics", "sendScreen", "(Ljava/lang/String;)V", "[\"Dulhan \xC3\xA9\xF0\x9F\x92\x8D\"]", "sendScreen(\"Dulhan \\u00e9\\ud83d\\udc8d\")"},
    {"SendEventLowBits",      [] { GoogleAnalytics::sendEvent("a", "b", "c", (1L << 32) + 5); }, "analytics", "sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", "[\"a\",\"b\",\"c\",5]", "sendEvent(\"a\", \"b\", \"c\", 5)"},
};
// clang-format on

inline std::string caseName(const BridgeCall& c) { return c.name; }
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to be in the namespace of
// BridgeCall. Without it, a failing case would be printed as the bytes of the struct.
inline void PrintTo(const BridgeCall& c, std::ostream* os) { *os << c.name; }

}  // namespace bridgetest
