#pragma once
// Plays a frame animation on a sprite: each frame shows from its start time on, for
// as many loops as the animation has. When the animation restores its original
// frame, the sprite gets back the image it had at the start when the action stops.
// On a node that is not a sprite the action only waits (with one log line).

#include "engine/action/ActionInterval.hpp"
#include "engine/core/Ref.hpp"

#include <vector>

namespace engine {

class Animation;
class Sprite;
class SpriteFrame;

class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    Animate* reverse() const override;

    Animation* getAnimation() const { return animation_.get(); }

  private:
    RefPtr<Animation> animation_;
    std::vector<double> starts_;  // each frame's start, as a fraction of one loop
    RefPtr<SpriteFrame> originalFrame_;
    Sprite* sprite_ = nullptr;
    std::size_t nextFrame_ = 0;
    unsigned executedLoops_ = 0;
};

}  // namespace engine
