#pragma once
// The title screen (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class MainScreen : public PlaceholderScene<MainScreen> {};
