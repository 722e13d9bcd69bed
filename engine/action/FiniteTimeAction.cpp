#include "engine/action/FiniteTimeAction.hpp"

namespace engine {

FiniteTimeAction* FiniteTimeAction::clone() const
{
    logMissing("clone");
    return nullptr;
}

FiniteTimeAction* FiniteTimeAction::reverse() const
{
    logMissing("reverse");
    return nullptr;
}

}  // namespace engine
