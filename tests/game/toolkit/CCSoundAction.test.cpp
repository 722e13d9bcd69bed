/*
 * Runs the sound action against a recording audio backend and compares when sounds were started
 * and stopped. The action starts its sound when it begins and stops it when its duration is over
 * or when the node's actions are stopped. The third argument of create selects looping: 0 plays
 * once, 1 loops. Stop times are read through stoppedAt, which answers only when there was a single
 * stop and it hit the sound played last.
 */
#include "game/toolkit/CCSoundAction.hpp"

#include "ToolkitFixture.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/scene/Node.hpp"

#include <gtest/gtest.h>

using engine::DelayTime;
using engine::Sequence;

namespace {

class SoundAction : public toolkittest::ToolkitFixture {
  protected:
    void SetUp() override
    {
        ToolkitFixture::SetUp();
        node_ = engine::Node::create();
        scene()->addChild(node_);
    }
    // When the one sound of the test was stopped, or -1.
    double stoppedAt() const
    {
        // A missing stop, a second stop or a stop of another sound all give -1, so a later time
        // check fails on each of them.
        const auto stops = audio_->records("stopEffect");
        return stops.size() == 1 && stops[0].id == lastPlayedId() ? stops[0].time : -1.0;
    }
    engine::Node* node_ = nullptr;
};

TEST_F(SoundAction, InASequenceTheSoundIsCutWhenItsTimeIsOver)
{
    allowMissingAsset("pour.mp3");
    node_->runAction(Sequence::create(CCSoundAction::create("pour.mp3", 0.5f, 0), DelayTime::create(1.0f)));
    advanceFrames(1);  // the sequence starts its first step in the next frame
    const auto plays = audio_->records("playEffect");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, "pour.mp3");
    EXPECT_FALSE(plays[0].loop);
    // With the first frame this makes about 0.44 s, short of the 0.5 s duration. The next 0.1 s
    // passes it, and the stop may land up to one frame away from 0.5.
    advance(0.42);
    EXPECT_LT(stoppedAt(), 0.0);
    advance(0.1);
    EXPECT_NEAR(stoppedAt(), 0.5, 1.0 / 60.0 + 1e-9);
    advance(1.0);
    // The end of the whole sequence must not stop the sound a second time.
    EXPECT_EQ(audio_->records("stopEffect").size(), 1u);
}

TEST_F(SoundAction, LoopingSoundPlaysForItsWholeDuration)
{
    allowMissingAsset("rub.mp3");
    auto* action = CCSoundAction::create("rub.mp3", 2.0f, 1);
    node_->runAction(action);
    // Run directly and not inside a sequence, the action starts its sound within runAction, before
    // any frame has passed.
    EXPECT_TRUE(audio_->records("playEffect").at(0).loop);
    EXPECT_EQ(action->getID(), lastPlayedId());
    EXPECT_EQ(action->getIDD(), 1);
    EXPECT_EQ(action->getFileName(), "rub.mp3");
    advance(1.9);
    EXPECT_LT(stoppedAt(), 0.0);
    advance(0.2);
    EXPECT_NEAR(stoppedAt(), 2.0, 1.0 / 60.0 + 1e-9);
}

TEST_F(SoundAction, StoppingTheNodesActionsStopsTheSoundAtOnce)
{
    allowMissingAsset("spray.mp3");
    node_->runAction(Sequence::create(DelayTime::create(0.2f), CCSoundAction::create("spray.mp3", 3.0f, 0)));
    advance(1.0);
    // The sound began at about 0.2 s and would run until about 3.2 s. The stop has to happen
    // inside this call, which is why the tolerance below is far smaller than a frame.
    node_->stopAllActions();
    EXPECT_NEAR(stoppedAt(), 1.0, 1e-9);
}

TEST_F(SoundAction, ClonesAndReversesAreFreshCopies)
{
    allowMissingAsset("pour.mp3");
    auto* action = CCSoundAction::create("pour.mp3", 1.5f, 1);
    // The original is started first, so it has a sound id that a careless copy would carry along.
    node_->runAction(action);
    for (CCSoundAction* copy : {action->clone(), action->reverse()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, action);
        EXPECT_EQ(copy->getFileName(), "pour.mp3");
        EXPECT_FLOAT_EQ(copy->getDuration(), 1.5f);
        EXPECT_EQ(copy->getIDD(), 1);
        EXPECT_EQ(copy->getID(), 0u);  // not started
    }
}

}  // namespace
