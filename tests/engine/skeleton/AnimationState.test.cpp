/*
 * Drives an animation state over a tiny skeleton in fixed frames of 1/60 s and checks when entries
 * start, wrap, end and hand over, and what pose they leave behind. The fixture holds the shared
 * data, one skeleton and one state; step moves time on and poses the skeleton, and stepUntil
 * repeats that until a condition holds. The tests then compare track entries by pointer and read
 * times, bones and slots. Expected times are built from frame counts in floating point, so checks
 * of running times allow a small margin.
 */
#include "engine/skeleton/AnimationState.hpp"

#include "engine/core/Log.hpp"
#include "engine/skeleton/Attachment.hpp"
#include "engine/skeleton/Skeleton.hpp"
#include "engine/skeleton/SkeletonData.hpp"
#include "engine/skeleton/SkeletonTestData.hpp"

#include <gtest/gtest.h>

namespace {

using engine::AnimationState;
using engine::RefPtr;
using engine::Skeleton;
using engine::SkeletonData;
using engine::TrackEntry;

constexpr float kFrame = 1.0f / 60.0f;

class AnimationStateTest : public ::testing::Test {
  protected:
    // One frame as the skeleton node runs it: advance, pose, world transforms.
    void step(float dt = kFrame)
    {
        // The order matters: apply poses the bones from the times update has just set, and world
        // transforms are derived from that pose.
        state_.update(dt);
        state_.apply(skeleton_);
        skeleton_.updateWorldTransform();
    }
    // Steps until `until` seconds have passed; returns the time at which `done` first held, or -1.
    template <class Predicate> float stepUntil(float until, Predicate done)
    {
        float t = 0.0f;
        // The predicate is tested after a step, so the earliest result is one frame, not 0. Time
        // is frame number times frame length rather than a running sum, which keeps rounding
        // errors from piling up. It counts from this call, so callers that stepped before must add
        // their own time.
        for (int frame = 1; t < until; ++frame) {
            step();
            t = static_cast<float>(frame) * kFrame;
            if (done()) return t;
        }
        return -1.0f;
    }
    float armRotation() { return skeleton_.findBone("arm")->getRotation(); }
    float bodyRotation() { return skeleton_.findBone("body")->getRotation(); }

    // Declared first because the skeleton and the state are built from it; members are destroyed
    // in reverse order, so it also outlives them.
    RefPtr<SkeletonData> data_{skeletontest::tinyData()};
    Skeleton skeleton_{data_.get()};
    AnimationState state_{data_.get()};
};

TEST_F(AnimationStateTest, QueuedEntryStartsWhereTheRulesSay)
{
    struct Case {
        const char* name;
        const char* first;
        bool loop;
        float playedBeforeQueueing;
        float delay;
        float expectedStart;  // seconds after the first entry started
    };
    // Idle lasts 1.5 s and Wave 0.5 s. Queued 0.7 s into a looping Wave, the entry waits for the
    // end of the second cycle, at 1.0 s. A positive delay replaces that wait: 0.4 s starts the
    // entry while Idle is still running, and 1.2 s cuts a Wave loop in mid-cycle.
    const Case cases[] = {
        {"behind a one-shot, when it ends", "Idle", false, 0.0f, 0.0f, 1.5f},
        {"negative delay counts as none", "Idle", false, 0.0f, -3.0f, 1.5f},
        {"behind a loop, at the end of its first cycle", "Wave", true, 0.0f, 0.0f, 0.5f},
        {"behind a loop, at the end of the cycle it is in", "Wave", true, 0.7f, 0.0f, 1.0f},
        {"with a delay, that long after the first started", "Idle", false, 0.0f, 0.4f, 0.4f},
        {"with a delay behind a loop", "Wave", true, 0.0f, 1.2f, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one state, so the track is emptied to let each first entry start at time
        // 0.
        state_.clearTracks();
        TrackEntry* first = state_.setAnimation(1, c.first, c.loop);
        ASSERT_NE(first, nullptr);
        float t = 0.0f;
        // The half-frame margin stops rounding from adding a frame: 0.7 s gives exactly 42 steps.
        while (t + kFrame / 2 < c.playedBeforeQueueing) {
            step();
            t += kFrame;
        }
        TrackEntry* queued = state_.addAnimation(1, "Fade", false, c.delay);
        ASSERT_NE(queued, nullptr);
        EXPECT_EQ(state_.getCurrent(1)->getNext(), queued);
        const float started = stepUntil(3.0f, [&] { return state_.getCurrent(1) == queued; });
        ASSERT_GE(started, 0.0f);
        // The switch can only be seen on a frame boundary, hence a tolerance of one whole frame
        // here. The next check is much tighter, because the overshoot past the due time must turn
        // up in the new entry.
        EXPECT_NEAR(t + started, c.expectedStart, kFrame);
        // The frame's left-over time has flowed into the new entry.
        EXPECT_NEAR(queued->getTrackTime(), t + started - c.expectedStart, 1e-4f);
    }
}

TEST_F(AnimationStateTest, OneShotWithNothingQueuedEmptiesItsTrackAndKeepsItsLastPose)
{
    TrackEntry* wave = state_.setAnimation(0, "Wave", false);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->getAnimationName(), "Wave");
    EXPECT_FLOAT_EQ(wave->getDuration(), 0.5f);
    EXPECT_FALSE(wave->getLoop());
    const float ended = stepUntil(2.0f, [&] { return state_.getCurrent(0) == nullptr; });
    EXPECT_NEAR(ended, 0.5f, kFrame);
    EXPECT_FLOAT_EQ(armRotation(), 90.0f);
    // The track is empty by now, so these frames show that applying an empty track does not pull
    // the arm back to its setup rotation.
    for (int i = 0; i < 10; ++i)
        step();
    EXPECT_FLOAT_EQ(armRotation(), 90.0f);
}

TEST_F(AnimationStateTest, LoopingEntryNeverEndsAndWraps)
{
    state_.setAnimation(0, "Wave", true);
    for (int i = 0; i < 45; ++i)
        step();  // 0.75 s: a quarter into the second cycle
    ASSERT_NE(state_.getCurrent(0), nullptr);
    // 0.75 s less one full cycle of 0.5 s leaves 0.25 s, half of Wave, so the arm is halfway to 90
    // degrees.
    EXPECT_NEAR(state_.getCurrent(0)->getAnimationTime(), 0.25f, 1e-4f);
    EXPECT_NEAR(armRotation(), 45.0f, 0.01f);
}

TEST_F(AnimationStateTest, AddAfterClearStartsAtOnce)
{
    state_.setAnimation(1, "Idle", true);
    step();
    state_.clearTracks();
    EXPECT_EQ(state_.getCurrent(1), nullptr);
    TrackEntry* wave = state_.addAnimation(1, "Wave", false, 0.0f);
    // With nothing to wait for, the added entry is current before any update has run.
    EXPECT_EQ(state_.getCurrent(1), wave);
    step();
    EXPECT_NEAR(wave->getTrackTime(), kFrame, 1e-6f);
    // The pose the cleared animation reached stays until something keys it again.
    EXPECT_GT(bodyRotation(), 0.0f);
}

TEST_F(AnimationStateTest, FirstEntryWithADelayWaitsBeforePlaying)
{
    TrackEntry* wave = state_.addAnimation(0, "Wave", false, 0.5f);
    // 15 frames are 0.25 s, half of the delay. The waiting entry is already current, but its time
    // stands still and it does not pose the arm.
    for (int i = 0; i < 15; ++i)
        step();
    EXPECT_EQ(state_.getCurrent(0), wave);
    EXPECT_FLOAT_EQ(wave->getTrackTime(), 0.0f);
    EXPECT_FLOAT_EQ(armRotation(), 0.0f);
    for (int i = 0; i < 30; ++i)
        step();
    // 45 frames make 0.75 s in all; less the 0.5 s delay, 0.25 s has been played.
    EXPECT_NEAR(wave->getTrackTime(), 0.25f, 1e-4f);
}

TEST_F(AnimationStateTest, IdleQueueChainsThroughNext)
{
    // The scenes' idle queueing: refill when the current entry has nothing behind it.
    state_.setAnimation(1, "Idle", false);
    int refills = 0;
    // 600 frames are 10 s. The check runs before the step, so the lone first Idle is refilled in
    // frame 0. Each further batch of Wave, Idle and Blink takes 0.5 + 1.5 + 0.25 = 2.25 s, which
    // puts the next refill at 10.25 s, after the loop has ended.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        TrackEntry* current = state_.getCurrent(1);
        if (!current || !current->getNext()) {
            ++refills;
            state_.addAnimation(1, "Wave", false, 0.0f);
            state_.addAnimation(1, "Idle", false, 0.0f);
            state_.addAnimation(1, "Blink", false, 0.0f);
        }
        step();
    }
    ASSERT_NE(state_.getCurrent(1), nullptr);
    // Refilled at 0 s and whenever Blink, the last of each batch, starts: 3.5, 5.75 and 8 s.
    EXPECT_EQ(refills, 4);
}

TEST_F(AnimationStateTest, HigherTracksWinAndTimeScalesApply)
{
    state_.setAnimation(0, "Fade", true);
    // Both tracks key the same slot but run at different speeds, so the alpha read at the end
    // tells which track had the last word.
    state_.setAnimation(1, "Fade", true)->setTimeScale(2.0f);
    state_.setTimeScale(0.5f);
    for (int i = 0; i < 60; ++i)
        step();  // 1 s at half speed; track 1 at full speed
    // The state's scale multiplies the entry's: 1 s x 0.5 x 1 on track 0 and 1 s x 0.5 x 2 on
    // track 1.
    EXPECT_NEAR(state_.getCurrent(0)->getTrackTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(state_.getCurrent(1)->getTrackTime(), 1.0f, 1e-4f);
    EXPECT_NEAR(skeleton_.findSlot("arm")->getColor().a, 0.5f, 1e-3f);
}

TEST_F(AnimationStateTest, AttachmentAndColourKeysDriveSlots)
{
    state_.setAnimation(0, "Blink", false);
    // 20 frames are a third of a second, longer than Blink's 0.25 s, so the hidden attachment has
    // to survive the end of its entry.
    for (int i = 0; i < 20; ++i)
        step();
    EXPECT_EQ(skeleton_.findSlot("body")->getAttachment(), nullptr);
    state_.setAnimation(0, "Wave", false);
    for (int i = 0; i < 20; ++i)
        step();
    EXPECT_EQ(skeleton_.findSlot("arm")->getAttachment()->getName(), "arm2");
}

TEST_F(AnimationStateTest, UnknownNamesChangeNothingAndLogOnce)
{
    TrackEntry* idle = state_.setAnimation(0, "Idle", true);
    // Two calls below name the same unknown animation, yet only one line may mention it.
    engine::LogCapture log;
    EXPECT_EQ(state_.setAnimation(0, "Dance", true), nullptr);
    EXPECT_EQ(state_.addAnimation(0, "Dance", true, 0.0f), nullptr);
    EXPECT_EQ(state_.setAnimation(-1, "Idle", true), nullptr);
    // The failed set must not have replaced the running entry, nor the failed add have queued
    // anything behind it.
    EXPECT_EQ(state_.getCurrent(0), idle);
    EXPECT_EQ(idle->getNext(), nullptr);
    EXPECT_EQ(log.count("Dance"), 1u);
    EXPECT_EQ(state_.getCurrent(7), nullptr);
    EXPECT_EQ(state_.getCurrent(-2), nullptr);
}

TEST_F(AnimationStateTest, ZeroLengthEntriesMoveOn)
{
    state_.setAnimation(0, "Empty", false);
    step();
    EXPECT_EQ(state_.getCurrent(0), nullptr);
    // A looping entry of no length must also give way to the one queued behind it, within a single
    // step.
    state_.setAnimation(0, "Empty", true);
    TrackEntry* wave = state_.addAnimation(0, "Wave", false, 0.0f);
    step();
    EXPECT_EQ(state_.getCurrent(0), wave);
}

TEST(AnimationStateEmpty, EmptyDataAnswersSafely)
{
    engine::LogCapture log;
    // Text that cannot be read still yields a data object, and a state and a skeleton can be built
    // on it. Every call then has to cope with there being no animations.
    RefPtr<SkeletonData> data(SkeletonData::createWithJson("nonsense", nullptr, 1.0f, "bad.json"));
    AnimationState state(data.get());
    Skeleton skeleton(data.get());
    EXPECT_EQ(state.setAnimation(0, "Idle", true), nullptr);
    state.update(0.1f);
    state.apply(skeleton);
    EXPECT_EQ(state.getCurrent(0), nullptr);
}

}  // namespace
