/*
 * Checks the easing curves first as plain functions of kind, parameter and time, then through
 * actions that move a node or drive a percentage. One table of kinds feeds the tests of rules that
 * hold for each curve in it, and a second table holds single values worked out by formula. The
 * action tests need the engine fixture because actions advance only when frames are stepped.
 */
#include "engine/action/EaseCurves.hpp"

#include "engine/action/ActionEase.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/ProgressActions.hpp"
#include "engine/action/ProgressTarget.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/EngineFixture.hpp"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Curve {
    std::string name;
    EaseKind kind;
};

// The end-point and mirror tests cover just the kinds listed here, so a new kind has to be added
// to be checked. The name serves only to tell failures apart.
const std::vector<Curve> kCurves = {
    {"In", EaseKind::In},
    {"Out", EaseKind::Out},
    {"InOut", EaseKind::InOut},
    {"SineIn", EaseKind::SineIn},
    {"SineOut", EaseKind::SineOut},
    {"SineInOut", EaseKind::SineInOut},
    {"BackIn", EaseKind::BackIn},
    {"BackOut", EaseKind::BackOut},
    {"BackInOut", EaseKind::BackInOut},
    {"BounceIn", EaseKind::BounceIn},
    {"BounceOut", EaseKind::BounceOut},
    {"BounceInOut", EaseKind::BounceInOut},
    {"ElasticIn", EaseKind::ElasticIn},
    {"ElasticOut", EaseKind::ElasticOut},
    {"ElasticInOut", EaseKind::ElasticInOut},
};

TEST(EaseCurves, EveryCurveStartsAtZeroAndEndsAtOne)
{
    for (const Curve& c : kCurves) {
        const float p = defaultEaseParameter(c.kind);
        EXPECT_NEAR(ease(c.kind, p, 0.0f), 0.0f, 1e-5f) << c.name;
        EXPECT_NEAR(ease(c.kind, p, 1.0f), 1.0f, 1e-5f) << c.name;
        // Between the ends only finiteness is required, because some curves leave the range 0 to
        // 1: BackIn is below 0 at its middle.
        for (int i = 0; i <= 100; ++i)
            EXPECT_TRUE(std::isfinite(ease(c.kind, p, static_cast<float>(i) / 100.0f))) << c.name;
    }
}

TEST(EaseCurves, KnownValues)
{
    struct Case {
        EaseKind kind;
        float parameter, t, value;
    };
    // The parameter is the rate for In, Out and InOut and the period for the elastic kinds; rows
    // that do not depend on it pass 0. With rate 2, In gives 0.5 squared = 0.25, Out gives the
    // square root of 0.25 = 0.5, and InOut gives half of (2 * 0.25) squared = 0.125.
    const Case cases[] = {
        {EaseKind::In, 2.0f, 0.5f, 0.25f},
        {EaseKind::Out, 2.0f, 0.25f, 0.5f},
        {EaseKind::InOut, 2.0f, 0.25f, 0.125f},
        {EaseKind::SineOut, 0.0f, 0.5f, 0.70710678f},
        {EaseKind::SineInOut, 0.0f, 0.5f, 0.5f},
        {EaseKind::BackIn, 0.0f, 0.5f, -0.0876975f},
        {EaseKind::BackOut, 0.0f, 0.5f, 1.0876975f},
        {EaseKind::BounceOut, 0.0f, 0.5f, 0.765625f},
        {EaseKind::BounceOut, 0.0f, 1.0f / 2.75f, 1.0f},
        {EaseKind::BounceIn, 0.0f, 0.5f, 0.234375f},
        {EaseKind::BounceInOut, 0.0f, 0.5f, 0.5f},
        {EaseKind::ElasticOut, 0.3f, 0.075f, 1.0f},  // crosses 1 a quarter period in
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ease(c.kind, c.parameter, c.t), c.value, 1e-5f) << static_cast<int>(c.kind);
}

TEST(EaseCurves, ReversedKindsMirrorEachOther)
{
    for (const Curve& c : kCurves) {
        const EaseKind back = reverseEase(c.kind);
        EXPECT_EQ(reverseEase(back), c.kind) << c.name;
        // With rate 2 at 0.5, In gives 0.25, while mirroring Out would give 1 - 0.707 = 0.293.
        if (c.kind == EaseKind::In || c.kind == EaseKind::Out) continue;  // rate curves are not mirrors
        const float p = defaultEaseParameter(c.kind);
        for (float t : {0.1f, 0.3f, 0.7f})
            EXPECT_NEAR(ease(back, p, t), 1.0f - ease(c.kind, p, 1.0f - t), 1e-4f) << c.name;
    }
}

class EaseActionTest : public enginetest::EngineFixture {};

TEST_F(EaseActionTest, EasedMoveFollowsItsCurveAndEndsExactly)
{
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(EaseIn::create(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)), 3.0f));
    advance(0.5);
    // Rate 3 at half time gives 0.5 cubed = 0.125 of the 100 units.
    EXPECT_NEAR(node->getPositionX(), 12.5f, 1e-3f);
    advance(0.5);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(EaseActionTest, ElasticWithoutAPositivePeriodFallsBackToTheDefault)
{
    // Set up before the action is created, because the message about the period is logged during
    // creation.
    LogCapture logs;
    auto* eased = EaseElasticOut::create(MoveBy::create(1.0f, Vec2(1.0f, 0.0f)), 0.0f);
    EXPECT_FLOAT_EQ(eased->getParameter(), 0.3f);
    EXPECT_TRUE(logs.contains("period"));
}

class Bar : public Node, public ProgressTarget {
  public:
    void setPercentage(float p) override { percentage = p; }
    float getPercentage() const override { return percentage; }
    // ProgressTo starts from this value: halfway from 20 to 100 is 60.
    float percentage = 20.0f;
};

TEST_F(EaseActionTest, ProgressActionsDriveAPercentage)
{
    auto* bar = new Bar();
    bar->autorelease();
    scene()->addChild(bar);
    bar->runAction(ProgressTo::create(1.0f, 100.0f));
    advance(0.5);
    EXPECT_FLOAT_EQ(bar->percentage, 60.0f);
    advance(0.5);
    EXPECT_EQ(bar->percentage, 100.0f);
    // Takes its own start of 0 and ignores the 100 that the bar now shows, so half its time gives
    // 25.
    bar->runAction(ProgressFromTo::create(0.5f, 0.0f, 50.0f));
    advance(0.25);
    EXPECT_FLOAT_EQ(bar->percentage, 25.0f);

    LogCapture logs;
    Node* plain = Node::create();
    scene()->addChild(plain);
    // This node is not a ProgressTarget. The action still runs out and is removed, and the log
    // tells that it had no percentage to drive.
    plain->runAction(ProgressTo::create(0.1f, 50.0f));
    advance(0.2);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(logs.contains("percentage"));
}

}  // namespace
