/*
 * Runs interval actions on fresh nodes and compares one property with a value worked out by hand.
 * Most checks are rows of a table: each prepares a node, makes an action, steps the given time and
 * reads one number back. Scaling and blinking have tests of their own because they need two axes
 * or several readings.
 */
#include "engine/action/FadeActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/RotateActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/TintActions.hpp"
#include "engine/scene/EngineFixture.hpp"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class IntervalActionsTest : public enginetest::EngineFixture {};

// One action from a known start, read back at a chosen time.
struct Case {
    std::string name;
    std::function<void(Node&)> start;
    // A function rather than a ready action, so that the action is made when its row runs. One
    // made along with the table could be released by the frame pool during an earlier row.
    std::function<Action*()> make;
    double seconds;
    std::function<float(const Node&)> read;
    float expected;
};

// These readers share one signature so that a row can name any of them; opacity and colour
// channels are whole numbers widened to float.
float x(const Node& n) { return n.getPositionX(); }
float y(const Node& n) { return n.getPositionY(); }
float rotation(const Node& n) { return n.getRotation(); }
float opacity(const Node& n) { return n.getOpacity(); }
float red(const Node& n) { return n.getColor().r; }
float green(const Node& n) { return n.getColor().g; }
void none(Node&) {}

TEST_F(IntervalActionsTest, ValuesAtChosenTimes)
{
    // Two hops touch down at half time, so y is just half of the 20 travelled. Turning from 350 to
    // 10 goes 20 degrees forward and is not wrapped, hence 360 and then 370. Fading 255 to 0
    // reaches 127.5, rounded to 128, and tinting 255 to 100 reaches 177.5, rounded to 178. Green
    // at 255 - 300 stops at 0. The time of 0.0167 s rounds to one frame.
    const std::vector<Case> cases = {
        {"jump: top of the hop", none, [] { return JumpBy::create(1.0f, Vec2(100.0f, 0.0f), 50.0f, 1); }, 0.5,
         y, 50.0f},
        {"jump: halfway along", none, [] { return JumpBy::create(1.0f, Vec2(100.0f, 0.0f), 50.0f, 1); }, 0.5,
         x, 50.0f},
        {"jump: two hops, between them", none,
         [] { return JumpBy::create(1.0f, Vec2(0.0f, 20.0f), 50.0f, 2); }, 0.5, y, 10.0f},
        {"jump to: lands", [](Node& n) { n.setPosition(10.0f, 10.0f); },
         [] { return JumpTo::create(0.3f, Vec2(465.0f, 415.0f), 25.0f, 1); }, 0.3, y, 415.0f},
        {"rotate by", [](Node& n) { n.setRotation(10.0f); }, [] { return RotateBy::create(1.0f, 90.0f); },
         0.5, rotation, 55.0f},
        {"rotate to: the short way round", [](Node& n) { n.setRotation(350.0f); },
         [] { return RotateTo::create(1.0f, 10.0f); }, 0.5, rotation, 360.0f},
        {"rotate to: ends on the angle", [](Node& n) { n.setRotation(350.0f); },
         [] { return RotateTo::create(1.0f, 10.0f); }, 1.0, rotation, 370.0f},
        {"rotate to: negative", none, [] { return RotateTo::create(0.4f, -5.0f); }, 0.4, rotation, -5.0f},
        {"fade to: rounds on the way", none, [] { return FadeTo::create(1.0f, 0); }, 0.5, opacity, 128.0f},
        {"fade out", [](Node& n) { n.setOpacity(100); }, [] { return FadeOut::create(1.0f); }, 1.0, opacity,
         0.0f},
        {"fade in from where it is", [](Node& n) { n.setOpacity(155); }, [] { return FadeIn::create(1.0f); },
         0.5, opacity, 205.0f},
        {"fade of no time", [](Node& n) { n.setOpacity(254); }, [] { return FadeTo::create(0.0f, 255); },
         0.0167, opacity, 255.0f},
        {"tint to", none, [] { return TintTo::create(1.0f, 100, 100, 100); }, 0.5, red, 178.0f},
        {"tint by, clamped", none, [] { return TintBy::create(1.0f, 10, -300, 0); }, 1.0, green, 0.0f},
        {"tint by, adds",
         [](Node& n) {
             // Starts below the default white, which would leave no room for the 50 to be added.
             n.setColor(Color3B{100, 100, 100});
         },
         [] { return TintBy::create(1.0f, 50, 0, 0); }, 1.0, red, 150.0f},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        scene()->addChild(node);
        // Must come before the action runs, because relative and eased-in values build on the
        // state found at its start: opacity 155 is halfway to 255 at 205.
        c.start(*node);
        node->runAction(c.make());
        advance(c.seconds);
        EXPECT_NEAR(c.read(*node), c.expected, 1e-3f) << c.name;
        node->removeFromParent();
    }
}

TEST_F(IntervalActionsTest, ScaleByMultipliesAndScaleToSetsEachAxis)
{
    Node* node = Node::create();
    scene()->addChild(node);
    // Unequal axes tell the two actions apart: ScaleBy triples each one, 0.5 to 1.5 and 2 to 6,
    // while ScaleTo puts its own value on each whatever was there.
    node->setScale(0.5f, 2.0f);
    node->runAction(ScaleBy::create(0.5f, 3.0f));
    advance(0.5);
    EXPECT_EQ(node->getScaleX(), 1.5f);
    EXPECT_EQ(node->getScaleY(), 6.0f);
    node->runAction(ScaleTo::create(0.5f, 1.0f, 0.25f));
    advance(0.5);
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getScaleY(), 0.25f);
}

TEST_F(IntervalActionsTest, BlinkTogglesAndGivesTheVisibilityBack)
{
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(Blink::create(1.0f, 2));
    // Each half second: hidden for the first half, shown for the second; shown at the end.
    std::string seen;
    long at = 0;
    // One blink lasts 30 frames, hidden for the first 15. Frames 6 and 36 fall in hidden halves,
    // 24 and 54 in shown ones, and 60 is the end.
    for (long frame : {6, 24, 36, 54, 60}) {
        advanceFrames(frame - at);
        at = frame;
        seen += node->isVisible() ? 'v' : '-';
    }
    EXPECT_EQ(seen, "-v-vv");
    // The node is hidden before this blink starts, so stopping it after 18 of its 60 frames has to
    // leave the node hidden, not shown.
    node->setVisible(false);
    node->runAction(Blink::create(1.0f, 4));
    advance(0.3);
    node->stopAllActions();
    EXPECT_FALSE(node->isVisible());
}

}  // namespace
