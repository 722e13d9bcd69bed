#pragma once
// Scales: ScaleTo goes from the target's scale at the start to the given scale,
// ScaleBy multiplies the starting scale. Uniform or separate x and y. Two scales on
// one node do not add up: the one started later steps later and wins.

#include "engine/action/ActionInterval.hpp"

namespace engine {

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;

  protected:
    // The end scales for a target that starts at (x, y).
    virtual void endFor(float startX, float startY);

    float paramX_ = 1.0f, paramY_ = 1.0f;
    float startX_ = 1.0f, startY_ = 1.0f;
    float endX_ = 1.0f, endY_ = 1.0f;
};

class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

  protected:
    void endFor(float startX, float startY) override;
};

}  // namespace engine
