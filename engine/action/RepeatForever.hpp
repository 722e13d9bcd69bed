#pragma once
// Runs an interval action over and over until stopped. Each cycle ends with stop,
// and the next starts at once with the time left over (at most one cycle's worth).

#include "engine/action/ActionInterval.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class RepeatForever : public ActionInterval {
  public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return inner_.get(); }

  private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
