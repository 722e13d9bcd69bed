#pragma once
// An action of no duration that sets the global z-order of its target (the value as a float)
// when it starts.

#include "game/toolkit/CCNodeValueChange.hpp"

class CCZorderGlobal : public CCNodeValueChange<CCZorderGlobal> {
  public:
    static void apply(engine::Node* target, unsigned int value);
};
