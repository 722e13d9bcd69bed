#pragma once
// The shape shared by the actions that set one value of their target when they start (a tag,
// a local or a global z-order): duration 0, so the action ends on its first step, and the
// value kept as given. `Derived` names the class and gives `static void apply(Node*,
// unsigned int)`.

#include "engine/action/ActionInterval.hpp"
#include "engine/core/Ref.hpp"

template <class Derived> class CCNodeValueChange : public engine::ActionInterval {
  public:
    static Derived* create(const unsigned int& value) { return engine::createAutoreleased<Derived>(value); }

    // The value the action sets (named as the other custom actions name their payload).
    virtual const unsigned int& getFileName() const { return value; }
    virtual bool init(const unsigned int& newValue)
    {
        value = newValue;
        return initWithDuration(0.0f);
    }

    void startWithTarget(engine::Node* target) override
    {
        ActionInterval::startWithTarget(target);
        if (target) Derived::apply(target, value);
    }
    // A fresh action with the same value; reversed, it is the same.
    engine::ActionInterval* clone() const override { return create(value); }
    engine::ActionInterval* reverse() const override { return create(value); }

  protected:
    unsigned int value = 0;
};
