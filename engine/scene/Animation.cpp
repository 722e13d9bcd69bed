/*
 * Collects sprite frames with their delay units and adds the units up, which gives getDuration()
 * the length of one loop.
 */
#include "engine/scene/Animation.hpp"

namespace engine {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops)
{
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init() { return true; }

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops)
{
    for (SpriteFrame* frame : frames)
        addSpriteFrame(frame);
    delayPerUnit_ = delayPerUnit;
    loops_ = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    // A null frame is skipped, so the stored frames are never null and the list may be shorter
    // than the input.
    if (frame) frames_.push_back(Frame{RefPtr<SpriteFrame>(frame), 1.0f});
}

void Animation::addSpriteFrameWithFile(const std::string& file) { addSpriteFrame(SpriteFrame::create(file)); }

// Three frames of 1 unit at 0.1 s per unit make 3 units, or 0.3 s a loop; no frames give 0.
float Animation::getTotalDelayUnits() const
{
    float units = 0.0f;
    for (const Frame& frame : frames_)
        units += frame.delayUnits;
    return units;
}

}  // namespace engine
