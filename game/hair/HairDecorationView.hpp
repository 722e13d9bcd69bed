#pragma once
// The hair decoration activity (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class HairDecorationView : public PlaceholderScene<HairDecorationView> {};
