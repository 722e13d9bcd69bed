/*
 * Turns progress into sprite frames. init works out where in a loop each frame starts; update
 * finds the current loop and the position in it, then sets the frames that have come due, moving a
 * cursor that goes back only when a new loop begins. startWithTarget resets that cursor, and stop
 * gives back the saved frame.
 */
#include "engine/action/Animate.hpp"

#include "engine/core/FrameStamp.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Animation.hpp"
#include "engine/scene/Sprite.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation)
{
    if (!animation) {
        log("Animate: no animation given");
        return nullptr;
    }
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation)
{
    animation_.reset(animation);
    starts_.clear();
    const double units = static_cast<double>(animation->getTotalDelayUnits());
    double at = 0.0;
    for (const Animation::Frame& frame : animation->getFrames()) {
        // Delays of 1, 2 and 1 units give starts 0, 0.25 and 0.75. With no units at all, every
        // frame starts at 0 and the last one stays visible.
        starts_.push_back(units > 0.0 ? at / units : 0.0);
        at += static_cast<double>(frame.delayUnits);
    }
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_) log("Animate: the target is not a sprite; the animation only waits");
    originalFrame_.reset(sprite_ && animation_->getRestoreOriginalFrame() ? sprite_->getSpriteFrame()
                                                                          : nullptr);
    nextFrame_ = 0;
    executedLoops_ = 0;
}

void Animate::stop()
{
    // The frame must go back before sprite_ is cleared; the cleared pointer then makes a second
    // stop harmless.
    if (sprite_ && originalFrame_) sprite_->setSpriteFrame(originalFrame_.get());
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t)
{
    const auto& frames = animation_->getFrames();
    if (!sprite_ || !target_ || frames.empty()) return;
    const double loopDuration = static_cast<double>(animation_->getDuration());
    // The time tolerance as a fraction of one loop, so rounding does not show a frame one step
    // late.
    const double slack = loopDuration > 0.0 ? kTimeEpsilon / loopDuration : 0.0;
    double position = 1.0;  // within the current loop
    // At the end the position stays 1, which shows what remains of the current loop instead of
    // opening another one.
    if (t < 1.0f) {
        // Two loops at t = 0.75 give 1.5: loop 1, position 0.5.
        const double loops = static_cast<double>(t) * animation_->getLoops();
        const auto loop = static_cast<unsigned>(std::max(0.0, std::floor(loops + slack)));
        if (loop > executedLoops_) {
            nextFrame_ = 0;
            executedLoops_ = loop;
        }
        // The slack can round the loop up just before its boundary, which would make the
        // difference slightly negative.
        position = std::max(0.0, loops - loop);
    }
    while (nextFrame_ < frames.size() && starts_[nextFrame_] <= position + slack) {
        sprite_->setSpriteFrame(frames[nextFrame_].spriteFrame.get());
        ++nextFrame_;
    }
}

Animate* Animate::clone() const { return create(animation_.get()); }

Animate* Animate::reverse() const
{
    std::vector<SpriteFrame*> frames;
    const auto& forward = animation_->getFrames();
    for (auto it = forward.rbegin(); it != forward.rend(); ++it)
        frames.push_back(it->spriteFrame.get());
    Animation* reversed =
        Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

}  // namespace engine
