#pragma once
// Moves: MoveBy and MoveTo slide the target's position, JumpBy and JumpTo make it
// hop along the way (`jumps` parabolas of `height` points).
//
// Moves stack: each step adds the move's own progress to wherever the target is now,
// so two moves running on one node add up, and a position set meanwhile shifts the
// rest of the move. A move that finishes undisturbed lands exactly on its end point.

#include "engine/action/ActionInterval.hpp"
#include "engine/core/Geometry.hpp"

namespace engine {

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

  protected:
    // Where the move ends, for a target that starts at `origin`.
    virtual Vec2 endFor(const Vec2& origin) const { return origin + delta_; }
    // The path point at progress t, relative to where the move started.
    virtual Vec2 offsetAt(float t) const;
    // Sets the target to the path point, keeping what others moved meanwhile.
    void applyOffset(float t);

    Vec2 delta_;
    Vec2 origin_;    // the target's position at the start
    Vec2 start_;     // origin_ plus what other changes have added since
    Vec2 previous_;  // the position this move set last
    Vec2 end_;       // endFor(origin_)
};

class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override;

  protected:
    Vec2 endFor(const Vec2&) const override { return position_; }

  private:
    Vec2 position_;
};

class JumpBy : public MoveBy {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;

  protected:
    Vec2 offsetAt(float t) const override;

    float height_ = 0.0f;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    JumpTo* reverse() const override;

  protected:
    Vec2 endFor(const Vec2&) const override { return position_; }

  private:
    Vec2 position_;
};

}  // namespace engine
