/*
 * Plays the Java side of the game's calls and checks the answers it gives. The multi-touch switch
 * goes through to the input queue, and other methods get an empty value of their return type.
 */
#include "app/JavaPartStandIn.hpp"

#include "engine/core/Trace.hpp"
#include "engine/input/InputQueue.hpp"

#include "game/bridge/demoClass.hpp"

#include <gtest/gtest.h>

namespace {

class JavaPartStandInTest : public ::testing::Test {
  protected:
    // The input queue is shared by the whole process, so multi-touch starts switched off and is
    // switched off again afterwards.
    void SetUp() override
    {
        host::JavaPartStandIn::install();
        engine::InputQueue::getInstance()->setMultipleTouchEnabled(false);
    }
    void TearDown() override
    {
        host::JavaPartStandIn::uninstall();
        engine::InputQueue::getInstance()->setMultipleTouchEnabled(false);
    }
};

TEST_F(JavaPartStandInTest, MultiTouchSwitchReachesTheInputQueueAndIsStillTraced)
{
    // Must exist before the calls, so that both are recorded.
    engine::TraceCapture trace;
    auto* input = engine::InputQueue::getInstance();
    demoClass::setMultiTouchOn(true);
    EXPECT_TRUE(input->isMultipleTouchEnabled());
    demoClass::setMultiTouchOn(false);
    EXPECT_FALSE(input->isMultipleTouchEnabled());
    const auto calls = trace.events("java");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].fieldText("role"), "glSurfaceView");
    EXPECT_EQ(calls[0].fieldText("method"), "multitouchon");
    EXPECT_EQ(calls[1].fieldText("method"), "multitouchoff");
}

TEST_F(JavaPartStandInTest, OtherCallsGetTheDefaultOfTheirTypeAndLeaveTheSwitchAlone)
{
    struct Case {
        const char* method;
        const char* signature;
        engine::JavaResult expected;
    };
    // A method is matched by name and signature together, so multitouchon with a boolean parameter
    // is treated like any unknown method.
    const Case cases[] = {
        {"anything", "()V", std::monostate{}},      {"isReady", "()Z", false},
        {"count", "()I", std::int32_t{0}},          {"path", "()Ljava/lang/String;", std::string()},
        {"multitouchon", "(Z)V", std::monostate{}},  // another signature is another method
    };
    for (const Case& c : cases) {
        const engine::JavaCall call{"glSurfaceView", "org/x/View", c.method, c.signature, {}};
        // Asked directly, without going through the game's bridge.
        const auto result = host::JavaPartStandIn::answer(call);
        ASSERT_TRUE(result.has_value()) << c.method;
        EXPECT_EQ(*result, c.expected) << c.method;
    }
    // Would be true if the last case had been matched by its name alone.
    EXPECT_FALSE(engine::InputQueue::getInstance()->isMultipleTouchEnabled());
}

}  // namespace
