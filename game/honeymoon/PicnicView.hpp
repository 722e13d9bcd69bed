#pragma once
// The picnic (not built yet: a stand-in scene).

#include "game/toolkit/PlaceholderScene.hpp"

class PicnicView : public PlaceholderScene<PicnicView> {};
