#pragma once
// The makeup face (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class MakeupView : public PlaceholderScene<MakeupView> {};
