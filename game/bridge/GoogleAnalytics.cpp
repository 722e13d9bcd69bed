/*
 * Turns each analytics operation into a static Java call. The public methods pair a Java method
 * name with its JNI signature and arguments, and one shared helper makes the call and logs a
 * failure. Nothing is stored or returned, so callers can't tell whether a call got through.
 */
#include "game/bridge/GoogleAnalytics.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/jni/JniHelper.hpp"

#include "game/bridge/BridgeConfig.hpp"

#include <cstdint>

namespace {

constexpr const char* kTag = "GoogleAnalyticsJni";

// The signature must match the argument list in order and type: "(ILjava/lang/String;)V" means an
// int, then a string, with no result.
void forward(const char* method, const char* signature, std::initializer_list<engine::JavaArg> args)
{
    if (!engine::JniHelper::callStaticVoidMethod(JavaClasses::Analytics, method, signature, args))
        engine::logf(engine::LogLevel::Debug, kTag, "Failed to find static method of %s", method);
}

}  // namespace

void GoogleAnalytics::setTrackUncaughtExceptions(bool track)
{
    forward("setTrackUncaughtExceptions", "(Z)V", {track});
}

void GoogleAnalytics::setDispatchInterval(int seconds)
{
    forward("setDispatchInterval", "(I)V", {std::int32_t{seconds}});
}

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId)
{
    forward("setTrackerWithTrackingId", "(Ljava/lang/String;)V", {trackingId});
}

void GoogleAnalytics::setCustomDimension(int index, const std::string& value)
{
    forward("setCustomDimension", "(ILjava/lang/String;)V", {std::int32_t{index}, value});
}

void GoogleAnalytics::sendScreen(const std::string& name)
{
    engine::logf(engine::LogLevel::Debug, kTag, "called");
    forward("sendScreen", "(Ljava/lang/String;)V", {name});
}

void GoogleAnalytics::sendEvent(const std::string& category, const std::string& action,
                                const std::string& label, long value)
{
    // Only the low 32 bits travel, as the Java method takes an int.
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned long>(value)));
    // Where long has 64 bits, 4294967301 (2^32 + 5) arrives as 5, while -1 stays -1.
    forward("sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
            {category, action, label, low});
}
