#pragma once
// The bath and spa activity (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class BathView : public PlaceholderScene<BathView> {};
