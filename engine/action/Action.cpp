/*
 * Supplies the fallbacks a derived action gets if it overrides nothing: done at once, no effect
 * when stepped or updated, and neither copyable nor reversible.
 */
#include "engine/action/Action.hpp"

#include "engine/core/Log.hpp"

#include <typeinfo>

namespace engine {

Action::~Action() = default;

std::string Action::description() const
{
    return std::string("<Action | tag = ") + std::to_string(tag_) + ">";
}

void Action::logMissing(const char* operation) const
{
    // typeid on the dereferenced this yields the derived class, so the log names the kind that
    // lacks the operation, in the compiler's own spelling.
    logf(LogLevel::Error, "actions", "assertion: %s of this action kind (%s) is not implemented", operation,
         typeid(*this).name());
}

Action* Action::clone() const
{
    logMissing("clone");
    return nullptr;
}

Action* Action::reverse() const
{
    logMissing("reverse");
    return nullptr;
}

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target)
{
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

}  // namespace engine
