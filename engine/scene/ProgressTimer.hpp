#pragma once
// Shows part of a sprite by a percentage: a bar that grows from a midpoint, or a
// radial sweep clockwise from twelve o'clock around the midpoint.
//
// Bar: on each axis whose change rate is 1 the shown part grows from the midpoint
// (0: from the left or bottom edge, 1: from the right or top, 0.5: both ways);
// on an axis whose rate is 0 the whole extent shows. Radial: the shown part is the
// sector swept from straight up through percentage x 360 degrees (in the sprite's
// unit square), counter-clockwise when reversed.
//
// The sprite is held, not a child: its image, flips, colour, opacity and blend are
// used, its own transform is not. The timer's content size is the sprite's.
// Setting the timer's colour or opacity sets the sprite's. Defaults: radial,
// midpoint (0.5, 0.5), change rate (1, 1), 0 %.

#include "engine/action/ProgressTarget.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

class Sprite;

class ProgressTimer : public Node, public ProgressTarget {
  public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // Clamped to 0..100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    void setColor(const Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    float percentage_ = 0.0f;
    bool reverse_ = false;
};

}  // namespace engine
