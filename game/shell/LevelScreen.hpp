#pragma once
// The level map (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class LevelScreen : public PlaceholderScene<LevelScreen> {};
