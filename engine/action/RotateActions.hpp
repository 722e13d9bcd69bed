#pragma once
// Rotations, in clockwise degrees: RotateTo turns the short way round to an angle,
// RotateBy turns by an angle from where the target starts.

#include "engine/action/ActionInterval.hpp"

namespace engine {

class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override;

  protected:
    float param_ = 0.0f;
    float start_ = 0.0f;
    float end_ = 0.0f;
};

class RotateBy : public RotateTo {
  public:
    static RotateBy* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
};

}  // namespace engine
