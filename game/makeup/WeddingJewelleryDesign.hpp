#pragma once
// The jewellery design (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class WeddingJewelleryDesign : public PlaceholderScene<WeddingJewelleryDesign> {};
