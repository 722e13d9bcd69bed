#pragma once
// The makeup chair (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class Phase8 : public PlaceholderScene<Phase8> {};
