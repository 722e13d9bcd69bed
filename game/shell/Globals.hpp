#pragma once
// The globals of the screens alone. They are defined, with their load values, by the start-up
// source (AppDelegate.cpp); the globals the activities share are in game/toolkit/Globals.hpp,
// those the Java part sends in game/bridge/Globals.hpp. Engine thread only.

#include "engine/core/Geometry.hpp"

#include <vector>

// Scene ids, indexed by RunningLevel - 1.
extern std::vector<int> NavigationIndex;

// The level map's page.
extern engine::Vec2 LevelPosition;
extern int lyrPagecount;

// Sets Counter_R and Counter_R_WD to their start pattern (at launch and on every title screen).
void resetChoiceArrays();
