#pragma once
// The analytics tracker, which lives in the Java part: each operation forwards to one static
// method of the analytics class. Debug lines go to the log under the tag "GoogleAnalyticsJni";
// a missing method is one such line ("Failed to find static method of <method>") and no call.
// Engine thread only.

#include <string>

class GoogleAnalytics {
  public:
    static void setTrackUncaughtExceptions(bool track);
    static void setDispatchInterval(int seconds);
    static void setTrackerWithTrackingId(const std::string& trackingId);
    static void setCustomDimension(int index, const std::string& value);
    // Reports the screen now shown; logs "called" first, every time.
    static void sendScreen(const std::string& name);
    // `value` reaches Java as a 32-bit int (its low 32 bits).
    static void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                          long value);
};
