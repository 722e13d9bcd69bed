#include "engine/render/SubmitSliceTuner.hpp"

#include <algorithm>

namespace engine {
namespace {

template <std::size_t N> double median(std::array<double, N> values, std::size_t count)
{
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(count / 2);
    std::nth_element(values.begin(), mid, values.begin() + static_cast<std::ptrdiff_t>(count));
    return *mid;
}

}  // namespace

std::size_t SubmitSliceTuner::nextFrame(double previousFrameSeconds)
{
    // The frame that just ended counts for the way it was drawn, while a probe runs.
    if (started_ && frame_ <= kProbeFrames && previousFrameSeconds >= 0.0) {
        if (current_ != 0 && slicedCount_ < sliced_.size())
            sliced_[slicedCount_++] = previousFrameSeconds;
        else if (current_ == 0 && unslicedCount_ < unsliced_.size())
            unsliced_[unslicedCount_++] = previousFrameSeconds;
    }
    started_ = true;
    if (frame_ == kProbeFrames) chosen_ = decide();
    if (frame_ == kProbeFrames + kHoldFrames) {
        frame_ = 0;
        slicedCount_ = unslicedCount_ = 0;
    }
    // Probe frames alternate, starting with slicing; hold frames use the choice.
    current_ = frame_ < kProbeFrames ? (frame_ % 2 == 0 ? slice_ : 0) : chosen_;
    ++frame_;
    return current_;
}

std::size_t SubmitSliceTuner::decide()
{
    if (slicedCount_ == 0 || unslicedCount_ == 0) return 0;
    return median(sliced_, slicedCount_) < median(unsliced_, unslicedCount_) ? slice_ : 0;
}

}  // namespace engine
