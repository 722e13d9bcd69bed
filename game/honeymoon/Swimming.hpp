#pragma once
// The swimming activity (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class Swimming : public PlaceholderScene<Swimming> {};
