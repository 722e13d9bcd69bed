#include "game/makeup/WeddingJewelleryDesign.hpp"
