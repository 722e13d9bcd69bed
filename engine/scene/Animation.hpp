#pragma once
// A frame animation for Animate: sprite frames, each shown for a number of delay
// units, a delay per unit in seconds, a loop count, and whether the sprite gets its
// original image back when the animation stops.

#include "engine/core/Ref.hpp"
#include "engine/scene/SpriteFrame.hpp"

#include <string>
#include <vector>

namespace engine {

class Animation : public Ref {
  public:
    struct Frame {
        RefPtr<SpriteFrame> spriteFrame;
        float delayUnits = 1.0f;
    };

    static Animation* create();
    // Each frame one unit long.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit = 0.0f, unsigned loops = 1);
    bool init();
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame);
    // A file that does not load adds no frame (the texture cache logs it).
    void addSpriteFrameWithFile(const std::string& file);

    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    const std::vector<Frame>& getFrames() const { return frames_; }
    float getTotalDelayUnits() const;
    // One loop, in seconds.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }

  private:
    std::vector<Frame> frames_;
    float delayPerUnit_ = 0.0f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
