/*
 * Fixes a clip's duration when it is built, and poses a skeleton by applying each timeline at one
 * shared time.
 */
#include "engine/skeleton/AnimationClip.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationClip::AnimationClip(std::string name, std::vector<Timeline> timelines, std::vector<EventKey> events,
                             float lastKeyTime)
    : name_(std::move(name)), timelines_(std::move(timelines)), events_(std::move(events)),
      duration_(std::max(lastKeyTime, 0.0f))
{
    // Reads the members, since the parameters have been moved from. Timelines ending at 1.2 with
    // an event at 1.5 give 1.5.
    for (const Timeline& timeline : timelines_)
        duration_ = std::max(duration_, timeline.getDuration());
    for (const EventKey& event : events_)
        duration_ = std::max(duration_, event.time);
}

void AnimationClip::apply(Skeleton& skeleton, float time, bool loop) const
{
    // With a duration of 2, time 5 becomes 1 and time 2 becomes 0. The zero test avoids fmod's
    // NaN.
    if (loop && duration_ > 0.0f) time = std::fmod(time, duration_);
    for (const Timeline& timeline : timelines_)
        timeline.apply(skeleton, time);
}

}  // namespace engine
