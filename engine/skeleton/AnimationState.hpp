#pragma once
// Plays animations of one skeleton data on numbered tracks. Each track has a
// current entry and a queue behind it; every frame update() advances the tracks
// and apply() poses a skeleton, lower tracks first so higher tracks win where
// both key the same bone or slot. There is no cross-fading between entries.
//
// Queue rules: a queued entry with delay <= 0 starts when the entry before it
// ends, which for a looping entry is the end of the cycle it is in when queued;
// with delay > 0 it starts that many seconds after the entry before it started.
// Time left over in the frame an entry ends flows into the next one. A
// non-looping entry that ends with nothing queued leaves its track empty; the
// skeleton keeps the pose it reached (as it does after a clear).

#include "engine/core/Ref.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;
class Skeleton;
class SkeletonData;

class AnimationState {
  public:
    explicit AnimationState(SkeletonData* data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    SkeletonData* getData() const { return data_.get(); }

    void update(float delta);
    void apply(Skeleton& skeleton);

    // Replaces the track's current entry and drops its queue. An unknown name logs
    // one line (once per name) and changes nothing: nullptr.
    TrackEntry* setAnimation(int trackIndex, std::string_view name, bool loop);
    TrackEntry* setAnimation(int trackIndex, const AnimationClip& animation, bool loop);
    // Queues behind the track's last entry, or starts at once on an empty track
    // (after `delay` seconds when delay > 0). Unknown names as for setAnimation.
    TrackEntry* addAnimation(int trackIndex, std::string_view name, bool loop, float delay);
    TrackEntry* addAnimation(int trackIndex, const AnimationClip& animation, bool loop, float delay);

    // The entry playing on the track, or nullptr when it is empty.
    TrackEntry* getCurrent(int trackIndex) const;
    std::size_t getTrackCount() const { return tracks_.size(); }
    void clearTracks();
    void clearTrack(int trackIndex);

    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }

  private:
    struct Finished {
        RefPtr<TrackEntry> entry;
        float time;
    };

    const AnimationClip* findAnimation(std::string_view name);
    bool ensureTrack(int trackIndex);
    void finish(std::size_t track, TrackEntry& entry, float trackTime);

    RefPtr<SkeletonData> data_;
    std::vector<RefPtr<TrackEntry>> tracks_;
    // Entries that ended during update(), posed once at their end by apply().
    std::vector<std::vector<Finished>> finished_;
    float timeScale_ = 1.0f;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
