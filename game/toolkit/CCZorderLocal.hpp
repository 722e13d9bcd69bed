#pragma once
// An action of no duration that sets the local z-order of its target when it starts.

#include "game/toolkit/CCNodeValueChange.hpp"

class CCZorderLocal : public CCNodeValueChange<CCZorderLocal> {
  public:
    static void apply(engine::Node* target, unsigned int value);
};
