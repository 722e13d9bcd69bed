#pragma once
// Runs an action a given number of times (an unsigned 32-bit count): each cycle ends
// with update(1) and stop, and the next starts at once, carrying the time left over.
// A count of 0 runs nothing and is done at once; 4294967295 is just a big count. An
// action of no duration repeats all its cycles on the first step, at most
// kMaxInstantCycles of them.

#include "engine/action/ActionInterval.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Repeat : public ActionInterval {
  public:
    static constexpr unsigned kMaxInstantCycles = 65536;

    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

  private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned done_ = 0;  // cycles finished
    bool innerRunning_ = false;
};

}  // namespace engine
