#pragma once
// The rounds around the fire (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class FeraFeri : public PlaceholderScene<FeraFeri> {};
