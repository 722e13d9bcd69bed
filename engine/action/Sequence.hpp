#pragma once
// Runs actions one after another. The sequence's progress is split at its
// children's durations, so time left over when one child ends flows into the next,
// and children passed over within one step act in full, in order. Eased progress
// outside 0..1 reaches the first or last child as progress outside 0..1; eased
// progress that moves back across a split rewinds the later child (update(0), stop)
// and starts the earlier one again.

#include "engine/action/ActionInterval.hpp"
#include "engine/core/Ref.hpp"

#include <type_traits>
#include <vector>

namespace engine {

class Sequence : public ActionInterval {
  public:
    // Null actions (a create() that failed, or the classic trailing nullptr) are skipped.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Actions>
    requires(std::is_convertible_v<Actions, FiniteTimeAction*>&&...) static Sequence* create(
        Actions... actions)
    {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
    {
        return create(std::vector<FiniteTimeAction*>{first, second});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

    std::size_t getActionCount() const { return actions_.size(); }

  private:
    // Runs child i from start to end at once; false when that stopped the sequence.
    bool runWhole(int i);
    // Stops the child that started and has not stopped (a restart or a stop mid-child).
    void stopRunningChild();

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // each child's end, in seconds from the start
    double total_ = 0.0;
    int last_ = -1;              // the child updated last
    bool childRunning_ = false;  // it has started and not stopped
};

}  // namespace engine
