#pragma once
// The bridal dress-up (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class WeddingDressup : public PlaceholderScene<WeddingDressup> {};
