#pragma once
// The honeymoon menu (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class SubLevelScreen : public PlaceholderScene<SubLevelScreen> {};
