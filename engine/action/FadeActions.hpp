#pragma once
// Opacity over time: FadeTo goes from the target's opacity at the start to the given
// one (rounded to the nearest step on the way, exact at the end); FadeIn and FadeOut
// are FadeTo 255 and 0. Blink toggles visibility `blinks` times and gives the target
// back the visibility it had when the blink stops.

#include "engine/action/ActionInterval.hpp"

#include <cstdint>

namespace engine {

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override;

  protected:
    std::uint8_t from_ = 255;
    std::uint8_t to_ = 255;
};

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class Blink : public ActionInterval {
  public:
    static Blink* create(float duration, int blinks);
    bool init(float duration, int blinks);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    Blink* reverse() const override;

  private:
    int blinks_ = 1;
    bool originalVisible_ = true;
};

}  // namespace engine
