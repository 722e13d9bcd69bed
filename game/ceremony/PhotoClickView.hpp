#pragma once
// The photo shoot (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class PhotoClickView : public PlaceholderScene<PhotoClickView> {};
