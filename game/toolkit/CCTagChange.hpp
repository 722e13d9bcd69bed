#pragma once
// An action of no duration that sets the tag of its target when it starts.

#include "game/toolkit/CCNodeValueChange.hpp"

class CCTagChange : public CCNodeValueChange<CCTagChange> {
  public:
    static void apply(engine::Node* target, unsigned int value);
};
