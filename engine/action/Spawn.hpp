#pragma once
// Runs actions at the same time. The spawn lasts as long as its longest child; a
// shorter child ends (update(1), stop) once its own time is over, while the longest
// takes the spawn's progress as it is, eased values outside 0..1 included.

#include "engine/action/ActionInterval.hpp"
#include "engine/core/Ref.hpp"

#include <type_traits>
#include <vector>

namespace engine {

class Spawn : public ActionInterval {
  public:
    // Null actions (a create() that failed, or the classic trailing nullptr) are skipped.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Actions>
    requires(std::is_convertible_v<Actions, FiniteTimeAction*>&&...) static Spawn* create(Actions... actions)
    {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
    {
        return create(std::vector<FiniteTimeAction*>{first, second});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

  private:
    struct Child {
        RefPtr<FiniteTimeAction> action;
        bool ended = false;
    };
    std::vector<Child> children_;
    double total_ = 0.0;
};

}  // namespace engine
