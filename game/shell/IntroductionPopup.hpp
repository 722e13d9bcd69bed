#pragma once
// The story pop-up (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class IntroductionPopup : public PlaceholderScene<IntroductionPopup> {};
