// The tag and z-order actions.

#include "CaseNames.hpp"
#include "ToolkitFixture.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/Repeat.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/scene/Node.hpp"

#include "game/toolkit/CCTagChange.hpp"
#include "game/toolkit/CCZorderGlobal.hpp"
#include "game/toolkit/CCZorderLocal.hpp"

#include <gtest/gtest.h>

using engine::Node;

namespace {

using toolkittest::PrintTo;

// One row per action class, so the same two tests run against the tag, the local z-order and the
// global z-order.
struct ValueCase {
    const char* name;
    // Returns the common base type because the three actions are separate classes. The table's
    // lambdas capture nothing, which lets them convert to plain function pointers.
    engine::ActionInterval* (*make)(unsigned value);
    // Float is the shared type for integer and float properties. The small whole numbers used here
    // are exact in a float, so the tests can compare with EXPECT_EQ.
    float (*read)(const Node*);
};

class ValueChanges : public toolkittest::ToolkitFixture, public ::testing::WithParamInterface<ValueCase> {
  protected:
    void SetUp() override
    {
        ToolkitFixture::SetUp();
        node_ = Node::create();
        scene()->addChild(node_);
    }
    Node* node_ = nullptr;
};

TEST_P(ValueChanges, SetTheValueWhenASequenceReachesThem)
{
    const ValueCase& c = GetParam();
    // Read from the node rather than assumed, since the three properties need not start at the
    // same value.
    const float before = c.read(node_);
    node_->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), c.make(5)));
    // At 0.95 s the 1 s delay is still running and the old value must hold. The next step reaches
    // 1.05 s, where the value is set and the finished sequence has left the node.
    advance(0.95);
    EXPECT_EQ(c.read(node_), before);
    advance(0.1);
    EXPECT_EQ(c.read(node_), 5.0f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_P(ValueChanges, ClonedInsideACompositeTheyStillAct)
{
    const ValueCase& c = GetParam();
    auto* original = engine::Sequence::create(engine::DelayTime::create(0.1f), c.make(3));
    // Only the clone runs, so the value can arrive only if cloning the sequence also copied the
    // action inside it. Two rounds of 0.1 s end well before the 0.5 s advance is over.
    node_->runAction(engine::Repeat::create(original->clone(), 2));
    // The reverse is checked for existence only and is never run.
    auto* reversed = c.make(3)->reverse();
    ASSERT_NE(reversed, nullptr);
    advance(0.5);
    EXPECT_EQ(c.read(node_), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValueChanges,
    ::testing::Values(
        ValueCase{"Tag", [](unsigned v) -> engine::ActionInterval* { return CCTagChange::create(v); },
                  [](const Node* n) { return static_cast<float>(n->getTag()); }},
        ValueCase{"LocalZ", [](unsigned v) -> engine::ActionInterval* { return CCZorderLocal::create(v); },
                  [](const Node* n) { return static_cast<float>(n->getLocalZOrder()); }},
        ValueCase{"GlobalZ", [](unsigned v) -> engine::ActionInterval* { return CCZorderGlobal::create(v); },
                  [](const Node* n) { return n->getGlobalZOrder(); }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(CCTagChange, KeepsItsValueAsGiven)
{
    auto* action = CCTagChange::create(7u);
    // getFileName returns the number passed to create here, not a string.
    EXPECT_EQ(action->getFileName(), 7u);
    EXPECT_FLOAT_EQ(action->getDuration(), 0.0f);
    // This is a plain TEST without the fixture, so it drains the autorelease pool itself to let go
    // of the action.
    engine::AutoreleasePool::current().drain();
}

}  // namespace
