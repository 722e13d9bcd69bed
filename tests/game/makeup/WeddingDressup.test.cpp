#include "game/makeup/WeddingDressup.hpp"
