#pragma once
// The doli arrival (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class DoliComingInChori : public PlaceholderScene<DoliComingInChori> {};
