#pragma once
// The hairstyle choice (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class HairSelection : public PlaceholderScene<HairSelection> {};
