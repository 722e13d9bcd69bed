#pragma once
// What the Java part tells the game, once the JNI layer (JniCallbacks) has copied the arguments
// into owned values. Each operation may be called from any thread: it hands its values to the
// engine thread through the task queue, where the globals are written, the director is paused or
// resumed and the debug lines are logged, in call order, at the start of the next frame (paused
// or not). Hosts without Java call these directly.

#include <string>
#include <vector>

class NativeCallbacks {
  public:
    // The promotion image's path -> MoreAppPath.
    static void getMorePath(std::string path);
    static void isMoreAppShowFromService(bool show);
    static void isshowFullAdAtLevelScreenFromService(bool show);
    static void FullAdClosedCallback(bool closed);
    static void PauseView();
    static void ResumeView();
    static void getMoreAppImgPath(std::vector<std::string> paths, std::vector<std::string> links);
    static void getMoreAppBtnImgPath(std::vector<std::string> paths, std::vector<std::string> links);
    // The extras list, then the three rates from its first three elements where present.
    static void getMoreAppExtras(std::vector<int> extras);
    static void InternetTrueCallback();
    static void InternetFalseCallback();
    static void SignInSuccessfully();
    static void SignOutSuccessfully();
    // `value` holds a decimal integer n: ScalePixels becomes n + 1. A number outside the int range
    // keeps the old values and logs one line.
    static void ScaleMyView(std::string value);
};
