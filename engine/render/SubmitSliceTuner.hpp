#pragma once
// Chooses, frame by frame, whether the GL renderer hands a threaded software rasteriser its
// queued quads in slices (a glFlush every `slice` quads, so the rasteriser's threads draw while
// the next slice is queued) or only at the frame's end. On a quiet machine slicing wins; on a
// loaded one the extra wake-ups lose. So it measures instead of guessing:
//
// - A probe of kProbeFrames frames alternates the two ways, frame by frame, so that both see the
//   same scene and the same load; each way's median frame time (robust to the odd slow frame of
//   a scene change) decides, a tie going to no slicing.
// - The way chosen then holds for kHoldFrames frames, and the next probe checks it again.
//
// The frame time is the whole period from one frame's start to the next, which includes the
// rasteriser finishing its work. Slicing changes when pixels are drawn, never which: output is
// the same either way, so headless runs stay byte-for-byte repeatable.

#include <array>
#include <cstddef>

namespace engine {

class SubmitSliceTuner {
  public:
    static constexpr std::size_t kProbeFrames = 16;
    static constexpr std::size_t kHoldFrames = 240;

    explicit SubmitSliceTuner(std::size_t slice) : slice_(slice) {}

    // The slice for the frame about to start (0: no slicing), given how long the previous
    // frame took in seconds (negative when there was none).
    std::size_t nextFrame(double previousFrameSeconds);

    // Whether the last probe chose slicing.
    bool isSlicing() const { return chosen_ != 0; }
    std::size_t getSlice() const { return slice_; }

  private:
    std::size_t decide();

    std::size_t slice_;
    std::size_t chosen_ = 0;
    std::size_t current_ = 0;  // the slice of the frame now running
    std::size_t frame_ = 0;    // frames into the current probe-and-hold cycle
    bool started_ = false;
    std::array<double, kProbeFrames / 2> sliced_{};
    std::array<double, kProbeFrames / 2> unsliced_{};
    std::size_t slicedCount_ = 0;
    std::size_t unslicedCount_ = 0;
};

}  // namespace engine
