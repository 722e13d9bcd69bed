#pragma once
// Calls per-frame updates and timed callbacks on the engine thread.
//
// Rules:
// - Each pass first runs the per-frame updates, by priority (lower first; equal
//   priorities in the order they were scheduled), then the timers, in the order
//   they were scheduled.
// - Whatever is scheduled during a frame first ticks in the next frame, and that
//   tick counts the next frame's whole time step (FrameStamp). So a one-shot of
//   delay d scheduled during the frame at virtual time T fires in the frame at T + d.
// - A timer fires first after `delay` seconds (or after `interval` when the delay is
//   0), then every `interval` seconds; it fires repeat + 1 times in all, or for ever
//   with kRepeatForever. It fires at most once a frame, keeping the time left over
//   for its next firing. The callback receives the seconds since its last firing.
// - A timer is one (target, key) pair. Scheduling a pair that is already scheduled
//   updates it instead of adding a second: the new interval, repeat count, delay and
//   callback apply and its time counts from now (so a keyed one-shot replaces the
//   pending one of the same key).
// - Scheduling, unscheduling and pausing from inside a callback are safe: entries are
//   only marked during a pass and the structures settle when it ends.
// - Pausing a target stops its updates and timers from ticking until it resumes.
//
// Targets are plain pointers used as keys; a node unschedules itself when it is
// cleaned up or destroyed, so no entry outlives its target.
//
// Each timer carries a number that only grows, and the timer lists stay sorted by it;
// a target's record lists the numbers of its timers, so finding, pausing and removing
// a target's entries costs what the target holds. Removed entries are compacted away
// once they make up half a list, so a teardown of many targets stays linear.

#include "engine/core/FrameStamp.hpp"

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    static constexpr unsigned kRepeatForever = UINT_MAX;
    // Updates at this priority (the action manager's) survive unscheduleAll().
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A timer under `key` for `target`. `paused` applies when the target has nothing
    // scheduled yet.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key)
    {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // The per-frame update of `target`, one per target. Scheduling it again with
    // another priority moves it; with the same priority it only replaces the callback.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    template <class T> void scheduleUpdate(T* target, int priority, bool paused)
    {
        scheduleUpdate(target, priority, paused, [target](float dt) { target->update(dt); });
    }
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    // Every timer and the update of `target`.
    void unscheduleAllForTarget(void* target);
    // Every timer and update except the system updates (the action manager).
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Scales the time step of every pass (1 by default).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // The director calls this at the start of every frame (see FrameStamp).
    void beginFrame() { frames_.beginFrame(); }
    // One pass: dt seconds of virtual time (before the time scale).
    void update(float dt);

  private:
    struct Update {
        void* target;
        int priority;
        std::uint64_t order;  // ties of priority go by scheduling order
        std::uint64_t stamp;
        bool paused;
        bool dead;
        Callback callback;
    };
    struct Timer {
        void* target;
        std::uint64_t number;  // scheduling order, unique and growing
        std::string key;
        double interval;
        double delay;
        unsigned repeat;
        unsigned fired;
        double elapsed;
        std::uint64_t stamp;
        bool paused;
        bool dead;
        Callback callback;
    };
    struct TargetInfo {
        bool paused = false;
        std::uint32_t entries = 0;  // live timers and updates
        bool hasUpdate = false;     // and where to find it in updates_
        int updatePriority = 0;
        std::uint64_t updateOrder = 0;
        std::vector<std::uint64_t> timers;  // numbers of its live timers, in scheduling order
    };

    TargetInfo& info(void* target, bool paused);
    void released(void* target);
    Timer* findTimer(const std::string& key, const void* target);
    // The live or dead timer numbered `number`, in timers_ or addedTimers_.
    Timer* timerNumbered(std::uint64_t number);
    // Compacts the lists once dead entries make up half of them (outside a pass).
    void settleIfWorthIt();
    Update* findUpdate(const void* target);
    void kill(Update& update);
    void kill(Timer& timer);
    void setPaused(void* target, bool paused);
    void insertUpdate(Update update);
    void settle();

    std::vector<Update> updates_;  // sorted by (priority, order)
    std::vector<Timer> timers_;    // in scheduling order
    // Entries scheduled during a pass join the lists when it ends.
    std::vector<Update> addedUpdates_;
    std::vector<Timer> addedTimers_;
    std::unordered_map<const void*, TargetInfo> targets_;
    std::uint64_t nextOrder_ = 0;
    bool inPass_ = false;
    bool dirty_ = false;
    std::size_t deadEntries_ = 0;  // killed entries still in updates_ and timers_
    float timeScale_ = 1.0f;
    FrameStamp frames_;
};

}  // namespace engine
