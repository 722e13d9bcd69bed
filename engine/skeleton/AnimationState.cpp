/*
 * Advances animations track by track and writes their poses into a skeleton. Entries are created
 * by setAnimation() or addAnimation() and chained through next_. update() moves the clocks and
 * hands a track from one entry to the next, leaving a record of each ended entry in finished_.
 * apply() then poses those records, followed by the entry now current, so call update() first and
 * apply() after it in each frame. tracks_ and finished_ share one index and grow together.
 */
#include "engine/skeleton/AnimationState.hpp"

#include "engine/core/Log.hpp"
#include "engine/skeleton/AnimationClip.hpp"
#include "engine/skeleton/SkeletonData.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// More tracks than any character needs; guards against a stray index allocating a lot.
constexpr int kMaxTracks = 64;
// Frame steps summed in floats fall a hair short of round times (90 steps of 1/60 s
// make 1.4999999 s); ends and starts this close count as reached.
constexpr float kTimeEpsilon = 1e-4f;

}  // namespace

AnimationState::AnimationState(SkeletonData* data) : data_(data)
{
    if (!data_) data_.reset(SkeletonData::createEmpty("(none)"));
}

AnimationState::~AnimationState() = default;

const AnimationClip* AnimationState::findAnimation(std::string_view name)
{
    if (const AnimationClip* animation = data_->findAnimation(name)) return animation;
    // emplace() reports true only for a name not yet in the set, which keeps a call repeated each
    // frame from flooding the log.
    if (reportedMissing_.emplace(name).second)
        logf(LogLevel::Warning, "skeleton", "\"%s\" has no animation \"%.*s\"; nothing is played",
             data_->getName().c_str(), static_cast<int>(name.size()), name.data());
    return nullptr;
}

bool AnimationState::ensureTrack(int trackIndex)
{
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        logf(LogLevel::Warning, "skeleton", "track %d is out of range 0..%d", trackIndex, kMaxTracks - 1);
        return false;
    }
    const std::size_t needed = static_cast<std::size_t>(trackIndex) + 1;
    if (tracks_.size() < needed) {
        // The new slots hold no entry, so asking for track 3 first leaves tracks 0 to 2 empty, and
        // update() skips them.
        tracks_.resize(needed);
        finished_.resize(needed);
    }
    return true;
}

TrackEntry* AnimationState::setAnimation(int trackIndex, std::string_view name, bool loop)
{
    const AnimationClip* animation = findAnimation(name);
    return animation ? setAnimation(trackIndex, *animation, loop) : nullptr;
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const AnimationClip& animation, bool loop)
{
    if (!ensureTrack(trackIndex)) return nullptr;
    auto entry = RefPtr<TrackEntry>::adopt(new TrackEntry(animation, trackIndex, loop));
    tracks_[static_cast<std::size_t>(trackIndex)] = entry;
    return entry.get();
}

TrackEntry* AnimationState::addAnimation(int trackIndex, std::string_view name, bool loop, float delay)
{
    const AnimationClip* animation = findAnimation(name);
    return animation ? addAnimation(trackIndex, *animation, loop, delay) : nullptr;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const AnimationClip& animation, bool loop,
                                         float delay)
{
    if (!ensureTrack(trackIndex)) return nullptr;
    auto entry = RefPtr<TrackEntry>::adopt(new TrackEntry(animation, trackIndex, loop));
    RefPtr<TrackEntry>& current = tracks_[static_cast<std::size_t>(trackIndex)];
    if (!current) {
        // There is no earlier entry to time the start against, so the delay counts down in
        // waitLeft_ instead of startAt_.
        entry->waitLeft_ = delay > 0.0f ? delay : 0.0f;
        current = entry;
        return entry.get();
    }
    TrackEntry* last = current.get();
    while (last->next_)
        last = last->next_.get();
    // startAt_ is measured on the previous entry's trackTime_, not on the new entry's own clock.
    if (delay > 0.0f) {
        entry->startAt_ = delay;
    } else {
        const float duration = last->getDuration();
        entry->startAt_ = duration;
        // With a duration of 2 and a trackTime_ of 5, floor(2.5) + 1 gives 3 cycles, so the start
        // is at 6. A duration of zero would divide by zero and keeps the start at 0.
        if (last->loop_ && duration > 0.0f)
            entry->startAt_ = duration * (std::floor(last->trackTime_ / duration) + 1.0f);
    }
    last->next_ = entry;
    return entry.get();
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const
{
    if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(trackIndex)].get();
}

void AnimationState::clearTracks()
{
    for (auto& track : tracks_)
        track.reset();
}

void AnimationState::clearTrack(int trackIndex)
{
    if (trackIndex >= 0 && static_cast<std::size_t>(trackIndex) < tracks_.size())
        tracks_[static_cast<std::size_t>(trackIndex)].reset();
}

// Sets the clock to the end time just long enough for getAnimationTime() to work from it, then
// restores it. The record holds a reference, so the entry outlives its removal from the track.
void AnimationState::finish(std::size_t track, TrackEntry& entry, float trackTime)
{
    const float saved = entry.trackTime_;
    entry.trackTime_ = trackTime;
    finished_[track].push_back({RefPtr<TrackEntry>(&entry), entry.getAnimationTime()});
    entry.trackTime_ = saved;
}

void AnimationState::update(float delta)
{
    delta *= timeScale_;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        // This reference keeps the entry alive while tracks_[i] is reassigned or reset below.
        RefPtr<TrackEntry> entry = tracks_[i];
        if (!entry) continue;
        float step = delta * entry->timeScale_;
        if (entry->waitLeft_ > 0.0f) {
            entry->waitLeft_ -= step;
            if (entry->waitLeft_ > 0.0f) continue;
            // Only the time beyond the wait is played: 0.3 left and a step of 0.5 leave -0.2, so
            // the entry advances by 0.2.
            step = -entry->waitLeft_;
            entry->waitLeft_ = 0.0f;
        }
        entry->trackTime_ += step;
        // Hand over to queued entries whose start has come, possibly several in one frame.
        while (true) {
            TrackEntry* next = entry->next_.get();
            if (next && entry->trackTime_ >= next->startAt_ - kTimeEpsilon) {
                float leftover = std::max(entry->trackTime_ - next->startAt_, 0.0f);
                // Converts the remainder from this entry's speed to the next one's: 0.2 at scale 2
                // is 0.1 s, which at scale 0.5 becomes 0.05.
                leftover = entry->timeScale_ != 0.0f ? leftover / entry->timeScale_ * next->timeScale_ : 0.0f;
                finish(i, *entry, next->startAt_);
                // Moving the link out detaches the ended entry, so its record in finished_ doesn't
                // hold on to the rest of the queue.
                RefPtr<TrackEntry> following = std::move(entry->next_);
                following->trackTime_ = leftover;
                tracks_[i] = following;
                entry = following;
                continue;
            }
            // An entry with a successor stays on the track past its own end until the successor's
            // start comes.
            if (!next && !entry->loop_ && entry->trackTime_ >= entry->getDuration() - kTimeEpsilon) {
                finish(i, *entry, entry->getDuration());
                tracks_[i].reset();
            }
            break;
        }
    }
}

void AnimationState::apply(Skeleton& skeleton)
{
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        // Ended entries go first, in the order they ended, so the current entry overrides them
        // where both key the same value.
        for (const Finished& finished : finished_[i])
            finished.entry->getAnimation().apply(skeleton, finished.time, false);
        finished_[i].clear();
        const TrackEntry* entry = tracks_[i].get();
        if (entry && entry->waitLeft_ <= 0.0f)
            entry->getAnimation().apply(skeleton, entry->getAnimationTime(), false);
    }
}

}  // namespace engine
