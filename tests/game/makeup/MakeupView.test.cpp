#include "game/makeup/MakeupView.hpp"
