#pragma once
// The swimming activity (not built yet: a stand-in scene).

#include "game/toolkit/PlaceholderScene.hpp"

class Swimming : public PlaceholderScene<Swimming> {};
