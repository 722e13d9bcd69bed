#pragma once
// The values the Java part sends through its callbacks, kept in globals. They are defined, with
// their load values, by the start-up source (game/shell/AppDelegate.cpp). Engine thread only:
// the callbacks hand their values over through the task queue.

#include <string>
#include <vector>

extern std::string MoreAppPath;
extern bool isMoreAppShowFromService;
extern bool isshowFullAdAtLevelScreenFromService;
extern std::vector<std::string> MoreAppImgPath;
extern std::vector<std::string> MoreAppImgUrl;
extern std::vector<std::string> MoreAppBTNImgPath;
extern std::vector<std::string> MoreAppBTNImgUrl;
extern std::vector<int> MoreAppExtras;
extern int MoreInterstitialDisplayRate;
extern int MoreInterstitialRefreshRate;
extern int MoreBTNRefreshRate;
extern bool FullAdClosed;
extern float ScalePixels;
extern bool IsScaleWithAnimation;
