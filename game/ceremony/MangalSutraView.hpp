#pragma once
// The mangalsutra and sindoor scenes (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class MangalSutraView : public PlaceholderScene<MangalSutraView> {};
