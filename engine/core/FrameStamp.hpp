#pragma once
// Frame bookkeeping shared by the Scheduler and the ActionManager: whatever is
// scheduled or run during a frame first ticks in the next frame, and that tick
// counts the next frame's whole time step. So a 1-s action started at any point
// of the frame at virtual time T finishes in the frame at T + 1 s.

#include <cstdint>

namespace engine {

// Durations and delays compare with this slack, so that a sum of float frame steps
// that lands a hair short of an exact duration still finishes in its frame.
inline constexpr double kTimeEpsilon = 1.0e-5;

class FrameStamp {
  public:
    // The director calls this at the start of every frame, before input is dispatched.
    void beginFrame()
    {
        ++frame_;
        begun_ = true;
    }
    // The start of an update pass. A pass with no beginFrame() since the previous one
    // counts as a frame of its own (the scheduler or manager used on its own).
    void beginPass()
    {
        if (!begun_) ++frame_;
        begun_ = false;
    }
    // The stamp of something started now.
    std::uint64_t current() const { return frame_; }
    // Started before the current frame, so it may tick in this pass.
    bool isDue(std::uint64_t stamp) const { return stamp < frame_; }

  private:
    std::uint64_t frame_ = 1;
    bool begun_ = false;
};

}  // namespace engine
