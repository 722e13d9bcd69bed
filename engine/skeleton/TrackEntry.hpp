#pragma once
// One animation placed on a track of an AnimationState: playing now (the track's
// current entry) or queued behind another (`getNext()`).
//
// Lifetime: the state owns its entries and releases them when the track moves on
// or is cleared; a pointer from setAnimation/addAnimation/getCurrent is good until
// then. Retain the entry to keep it readable for longer.

#include "engine/core/Ref.hpp"

#include <string>

namespace engine {

class AnimationClip;

class TrackEntry : public Ref {
  public:
    const AnimationClip& getAnimation() const { return *animation_; }
    const std::string& getAnimationName() const;
    // The animation's duration in seconds.
    float getDuration() const;
    bool getLoop() const { return loop_; }
    int getTrackIndex() const { return trackIndex_; }
    // Seconds this entry has played (scaled by its time scale); it keeps growing
    // across loops.
    float getTrackTime() const { return trackTime_; }
    // Where in the animation the entry is: the track time, wrapped for a loop and
    // held at the end otherwise.
    float getAnimationTime() const;
    // The entry queued behind this one, or nullptr.
    TrackEntry* getNext() const { return next_.get(); }
    // For a queued entry: the track time of the entry before it at which it starts.
    float getDelay() const { return startAt_; }
    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }

  private:
    friend class AnimationState;
    TrackEntry(const AnimationClip& animation, int trackIndex, bool loop);

    const AnimationClip* animation_;
    int trackIndex_;
    bool loop_;
    float trackTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float startAt_ = 0.0f;   // queued: when the entry before it has played this long
    float waitLeft_ = 0.0f;  // first on an empty track with a delay: seconds until it starts
    RefPtr<TrackEntry> next_;
};

}  // namespace engine
