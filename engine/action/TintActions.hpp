#pragma once
// Colour over time: TintTo goes from the target's colour at the start to the given
// one; TintBy adds signed amounts to each channel. Channels are rounded on the
// way and clamped to 0..255, exact at the end.

#include "engine/action/ActionInterval.hpp"
#include "engine/core/Color.hpp"

#include <cstdint>

namespace engine {

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    TintTo* reverse() const override;

  protected:
    // The end value of channel i (red, green, blue) for a target that starts at `start`.
    virtual float endFor(int i, float start) const;

    Color3B to_;
    float from_[3] = {255.0f, 255.0f, 255.0f};
    float end_[3] = {255.0f, 255.0f, 255.0f};
};

class TintBy : public TintTo {
  public:
    static TintBy* create(float duration, std::int16_t deltaRed, std::int16_t deltaGreen,
                          std::int16_t deltaBlue);
    bool init(float duration, std::int16_t deltaRed, std::int16_t deltaGreen, std::int16_t deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;

  protected:
    float endFor(int i, float start) const override { return start + static_cast<float>(delta_[i]); }

  private:
    std::int16_t delta_[3] = {0, 0, 0};
};

}  // namespace engine
