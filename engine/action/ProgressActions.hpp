#pragma once
// Percentage over time, on a node that is a ProgressTarget: ProgressTo goes from the
// target's percentage at the start, ProgressFromTo from a given one. On any other
// node they only wait (with one log line).

#include "engine/action/ActionInterval.hpp"

namespace engine {

class ProgressTarget;

class ProgressFromTo : public ActionInterval {
  public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;

  protected:
    // The percentage to start from, given the target's.
    virtual float startFor(float current) const
    {
        (void)current;
        return from_;
    }

    ProgressTarget* progress_ = nullptr;
    float from_ = 0.0f;
    float to_ = 100.0f;
    float start_ = 0.0f;
};

class ProgressTo : public ProgressFromTo {
  public:
    static ProgressTo* create(float duration, float percentage);
    bool init(float duration, float percentage);

    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;

  protected:
    float startFor(float current) const override { return current; }
};

}  // namespace engine
