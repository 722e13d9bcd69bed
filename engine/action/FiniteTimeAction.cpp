/*
 * Supplies fallbacks for finite actions and the list filter for composites. A subclass that does
 * not override clone() or reverse() logs the gap and returns nullptr, so callers must check the
 * result.
 */
#include "engine/action/FiniteTimeAction.hpp"

#include "engine/core/Log.hpp"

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

// Keeps the order of the remaining pointers. For example, {a, nullptr, b, nullptr} gives {a, b}
// with one warning, as the last entry may be null silently.
std::vector<FiniteTimeAction*> FiniteTimeAction::presentActions(const std::vector<FiniteTimeAction*>& actions,
                                                                const char* composite)
{
    std::vector<FiniteTimeAction*> present;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i]) {
            present.push_back(actions[i]);
        } else if (i + 1 != actions.size()) {
            logf(LogLevel::Warning, "actions", "%s: a missing action in the list is skipped", composite);
        }
    }
    return present;
}

}  // namespace engine
