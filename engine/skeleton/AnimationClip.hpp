#pragma once
// A named animation of skeleton data (a clip): its timelines, the events it carries
// (kept for callers that read them; nothing acts on them) and its duration, the last
// key time over all of its timelines.

#include "engine/skeleton/Timeline.hpp"

#include <string>
#include <vector>

namespace engine {

class Skeleton;

struct EventKey {
    float time = 0.0f;
    int event = 0;  // index into SkeletonData::getEvents()
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

class AnimationClip {
  public:
    // The duration is the last key over the timelines and events, and at least `lastKeyTime`: the
    // last key of every timeline the file has, those this runtime does not apply included.
    AnimationClip(std::string name, std::vector<Timeline> timelines, std::vector<EventKey> events,
                  float lastKeyTime = 0.0f);

    const std::string& getName() const { return name_; }
    float getDuration() const { return duration_; }
    const std::vector<Timeline>& getTimelines() const { return timelines_; }
    const std::vector<EventKey>& getEvents() const { return events_; }

    // Poses the skeleton at `time`; a looping animation wraps the time into its duration.
    void apply(Skeleton& skeleton, float time, bool loop) const;

  private:
    std::string name_;
    std::vector<Timeline> timelines_;
    std::vector<EventKey> events_;
    float duration_ = 0.0f;
};

}  // namespace engine
