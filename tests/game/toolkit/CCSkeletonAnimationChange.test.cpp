// The skeleton track actions.

#include "ToolkitSkeleton.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/toolkit/CCAddAnimation.hpp"
#include "game/toolkit/CCSetAnimation.hpp"

#include <cstdint>
#include <gtest/gtest.h>

using engine::SkeletonAnimation;

namespace {

// Runs the track actions on a node separate from the skeleton. Any change seen on skel_ therefore
// comes from the skeleton pointer given to the action, not from the node that runs it.
class SkeletonTrackActions : public toolkittest::CharacterFixture {
  protected:
    void SetUp() override
    {
        CharacterFixture::SetUp();
        runner_ = engine::Node::create();
        scene()->addChild(runner_);
    }
    engine::Node* runner_ = nullptr;
};

TEST_F(SkeletonTrackActions, SetActsOnTrackOneOfItsSkeletonNotOnTheRunner)
{
    runner_->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                CCSetAnimation::create(skel_, "TapHead", true)));
    advance(0.45);
    // At 0.45 s the delay has not ended, so track 1 must still be empty; the next step reaches
    // 0.55 s and passes the 0.5 s mark.
    EXPECT_EQ(skel_->getCurrent(1), nullptr);
    advance(0.1);
    ASSERT_NE(skel_->getCurrent(1), nullptr);
    EXPECT_EQ(skel_->getCurrent(1)->getAnimationName(), "TapHead");
    EXPECT_TRUE(skel_->getCurrent(1)->getLoop());
    // Track 0 stays empty, which shows that the action touches track 1 alone.
    EXPECT_EQ(skel_->getCurrent(0), nullptr);
}

TEST_F(SkeletonTrackActions, AddQueuesBehindTheCurrentEntryWithoutDelay)
{
    // Fills track 1 directly first, so that the queued animation has an entry to wait behind. Had
    // the action replaced the entry instead of queueing, the current name would no longer be
    // "Walk".
    skel_->setAnimation(1, "Walk", false);
    runner_->runAction(CCAddAnimation::create(skel_, "hand_tap", false));
    advanceFrames(2);
    const engine::TrackEntry* current = skel_->getCurrent(1);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getAnimationName(), "Walk");
    ASSERT_NE(current->getNext(), nullptr);
    EXPECT_EQ(current->getNext()->getAnimationName(), "hand_tap");
    EXPECT_FALSE(current->getNext()->getLoop());
}

TEST_F(SkeletonTrackActions, ClonesActOnTheSameSkeleton)
{
    auto* action = CCSetAnimation::create(skel_, "Idle", false);
    // The original is never run, so "Idle" on the track proves that the clone carried over both
    // the skeleton and the animation name.
    runner_->runAction(action->clone());
    EXPECT_NE(action->reverse(), nullptr);
    advanceFrames(2);
    ASSERT_NE(skel_->getCurrent(1), nullptr);
    EXPECT_EQ(skel_->getCurrent(1)->getAnimationName(), "Idle");
}

TEST_F(SkeletonTrackActions, APendingActionKeepsItsSkeletonAlive)
{
    // The count is compared with this starting value because the skeleton already has other
    // holders, such as its parent.
    const std::uint32_t held = skel_->getReferenceCount();
    auto* action = CCSetAnimation::create(skel_, "Idle", false);
    EXPECT_EQ(skel_->getReferenceCount(), held + 1);  // the action's own reference
    runner_->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), action));
    // Drops the parent's reference while the delay still has 0.5 s to go. Without the reference
    // held by the action, the skeleton could be destroyed before the action uses it.
    skel_->removeFromParent();
    advance(1.0);  // acts on the character the scene no longer holds
}

}  // namespace
