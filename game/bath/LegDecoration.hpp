#pragma once
// The foot decoration activity (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class LegDecoration : public PlaceholderScene<LegDecoration> {};
