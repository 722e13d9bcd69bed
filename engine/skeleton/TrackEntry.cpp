#include "engine/skeleton/TrackEntry.hpp"

#include "engine/skeleton/AnimationClip.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

TrackEntry::TrackEntry(const AnimationClip& animation, int trackIndex, bool loop)
    : animation_(&animation), trackIndex_(trackIndex), loop_(loop)
{
}

const std::string& TrackEntry::getAnimationName() const { return animation_->getName(); }

float TrackEntry::getDuration() const { return animation_->getDuration(); }

float TrackEntry::getAnimationTime() const
{
    const float duration = animation_->getDuration();
    if (duration <= 0.0f) return 0.0f;
    if (!loop_) return std::min(trackTime_, duration);
    const float wrapped = std::fmod(trackTime_, duration);
    // At the end of a whole cycle show the last key rather than the first.
    return wrapped == 0.0f && trackTime_ > 0.0f ? duration : wrapped;
}

}  // namespace engine
