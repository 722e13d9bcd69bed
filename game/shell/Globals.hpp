#pragma once
// The globals of the screens alone. They are defined by the start-up source (AppDelegate.cpp),
// which gives them their load values; the globals the activities share are in game/toolkit/Globals.hpp,
// those the Java part sends in game/bridge/Globals.hpp. Engine thread only.

#include "engine/core/Geometry.hpp"

#include <vector>

// Scene ids, indexed by RunningLevel - 1.
extern std::vector<int> NavigationIndex;

// The level map's page.
extern engine::Vec2 LevelPosition;
extern int lyrPagecount;

// Every shared global (these, the activities' and the Java part's) back at its load value, the
// value it has before the launch handler runs; the globals take them before main.
void restoreLoadValues();
// What the launch handler gives the globals: the navigation table, the wide layout and the
// choice arrays' start pattern.
void applyLaunchValues();

// Sets Counter_R and Counter_R_WD to their start pattern (at launch and on every title screen).
void resetChoiceArrays();
