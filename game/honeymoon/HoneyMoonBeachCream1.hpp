#pragma once
// The honeymoon beach hub (not built yet: a stand-in scene).

#include "game/toolkit/PlaceholderScene.hpp"

class HoneyMoonBeachCream1 : public PlaceholderScene<HoneyMoonBeachCream1> {};
