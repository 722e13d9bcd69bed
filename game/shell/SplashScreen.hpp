#pragma once
// The splash screen (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class SplashScreen : public PlaceholderScene<SplashScreen> {};
