#include "engine/render/SubmitSliceTuner.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::SubmitSliceTuner;
constexpr std::size_t kSlice = 2048;

// Runs `frames` frames; a frame drawn with slicing costs sliced(i), one without unsliced(i)
// (i counts frames from 0). Returns the slice used by each frame.
std::vector<std::size_t> run(SubmitSliceTuner& tuner, std::size_t frames,
                             const std::function<double(std::size_t)>& sliced,
                             const std::function<double(std::size_t)>& unsliced)
{
    std::vector<std::size_t> used;
    double previous = -1.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t slice = tuner.nextFrame(previous);
        used.push_back(slice);
        previous = slice ? sliced(i) : unsliced(i);
    }
    return used;
}

constexpr std::size_t kCycle = SubmitSliceTuner::kProbeFrames + SubmitSliceTuner::kHoldFrames;

TEST(SubmitSliceTuner, ProbesBothWaysThenHoldsTheFaster)
{
    const struct {
        const char* name;
        double sliced;
        double unsliced;
        std::size_t held;
    } cases[] = {
        {"QuietMachineSlicingWins", 0.005, 0.008, kSlice},
        {"LoadedMachineSlicingLoses", 0.009, 0.007, 0},
        {"TieGoesToNoSlicing", 0.006, 0.006, 0},
    };
    for (const auto& c : cases) {
        SubmitSliceTuner tuner(kSlice);
        const auto used = run(
            tuner, kCycle, [&](std::size_t) { return c.sliced; }, [&](std::size_t) { return c.unsliced; });
        for (std::size_t i = 0; i < SubmitSliceTuner::kProbeFrames; ++i)
            EXPECT_EQ(used[i], i % 2 == 0 ? kSlice : 0u) << c.name << " probe frame " << i;
        for (std::size_t i = SubmitSliceTuner::kProbeFrames; i < kCycle; ++i)
            ASSERT_EQ(used[i], c.held) << c.name << " hold frame " << i;
    }
}

// One slow frame (a scene change loading its pictures) in the probe does not decide it.
TEST(SubmitSliceTuner, OneSlowProbeFrameDoesNotTurnTheChoice)
{
    SubmitSliceTuner tuner(kSlice);
    const auto used = run(
        tuner, SubmitSliceTuner::kProbeFrames + 1, [](std::size_t i) { return i == 2 ? 0.2 : 0.005; },
        [](std::size_t) { return 0.008; });
    EXPECT_EQ(used.back(), kSlice);
    EXPECT_TRUE(tuner.isSlicing());
}

// When the load changes, the next probe follows it.
TEST(SubmitSliceTuner, NextProbeFollowsAChangeOfLoad)
{
    SubmitSliceTuner tuner(kSlice);
    const auto loaded = [](std::size_t i) { return i < kCycle ? 0.005 : 0.012; };
    const auto used = run(tuner, 2 * kCycle, loaded, [](std::size_t) { return 0.008; });
    EXPECT_EQ(used[kCycle - 1], kSlice);
    EXPECT_EQ(used[2 * kCycle - 1], 0u);
}

}  // namespace
