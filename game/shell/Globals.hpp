#pragma once
// The globals that every subsystem shares. They are defined, with their load values, by the
// start-up source (AppDelegate.cpp); the launch handler moves some of them to their run values.
// Engine thread only: the Java part's callbacks hand their values over through the task queue.

#include "engine/core/Geometry.hpp"

#include <string>
#include <vector>

// Navigation.
extern int RunningLevel;  // 1-13 the wedding activities, 100 the honeymoon menu, 15-19 honeymoon
extern std::vector<int> NavigationIndex;  // scene ids, indexed by RunningLevel - 1

// Choices of the dress-up scenes, in memory only (see resetChoiceArrays).
extern int Counter_R[20];
extern int Counter_R_WD[20];

// Wide-screen layout.
extern bool isIphone5;
extern int I5_Width;
extern int I5_Width1;
extern bool isIphone;  // never set: the small-screen branches never run

// Sound ids and switches.
extern unsigned int TagVocal;  // the scripted voice line now playing
extern unsigned int TagSFX;    // the bath's current pour, shower or rub sound
extern bool isPlayBackgroundMusic;
extern bool isPlayVocal;

// Level map and scenes.
extern engine::Vec2 LevelPosition;
extern int lyrPagecount;
extern bool sublvl;
extern int WhichHairStyle;
extern bool isSparyDone;
extern int BottleNo;

// What the Java part sends (its callbacks).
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

// Sets Counter_R and Counter_R_WD to their start pattern (at launch and on every title screen).
void resetChoiceArrays();
