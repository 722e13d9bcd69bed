#pragma once
// Actions of no duration: each acts once, on its first step (or when a sequence
// reaches it), and is done.
//   Show, Hide, ToggleVisibility  visibility
//   Place                         position
//   RemoveSelf                    removes the target from its parent (with cleanup by default)
//   FlipX, FlipY                  a sprite's flip
//   CallFunc, CallFuncN           a function, without or with the target; bind arguments in a lambda

#include "engine/action/ActionInstant.hpp"
#include "engine/core/Geometry.hpp"

#include <functional>

namespace engine {

class Show : public ActionInstant {
  public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();
    void update(float t) override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
};

class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;

  private:
    Vec2 position_;
};

class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;
    RemoveSelf* clone() const override;

  private:
    bool cleanup_ = true;
};

class FlipX : public ActionInstant {
  public:
    static FlipX* create(bool flipped);
    bool init(bool flipped);
    void update(float t) override;
    FlipX* clone() const override;
    FlipX* reverse() const override;

  private:
    bool flipped_ = false;
};

class FlipY : public ActionInstant {
  public:
    static FlipY* create(bool flipped);
    bool init(bool flipped);
    void update(float t) override;
    FlipY* clone() const override;
    FlipY* reverse() const override;

  private:
    bool flipped_ = false;
};

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

  private:
    std::function<void()> function_;
};

class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);
    void update(float t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

  private:
    std::function<void(Node*)> function_;
};

}  // namespace engine
