#pragma once
// The hair decoration activity (not built yet: a stand-in scene).

#include "game/toolkit/PlaceholderScene.hpp"

class HairDecorationView : public PlaceholderScene<HairDecorationView> {};
