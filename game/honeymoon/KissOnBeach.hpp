#pragma once
// The kiss on the beach (not built yet: a stand-in scene).

#include "game/toolkit/PlaceholderScene.hpp"

class KissOnBeach : public PlaceholderScene<KissOnBeach> {};
