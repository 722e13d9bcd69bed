#pragma once
// The hand decoration activity (not built yet: a stand-in scene).

#include "game/shell/PlaceholderScene.hpp"

class HandDecoration : public PlaceholderScene<HandDecoration> {};
