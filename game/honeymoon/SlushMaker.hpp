#pragma once
// The slush maker (not built yet: a stand-in scene).

#include "game/toolkit/PlaceholderScene.hpp"

class SlushMaker : public PlaceholderScene<SlushMaker> {};
