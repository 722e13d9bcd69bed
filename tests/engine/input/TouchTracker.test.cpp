/*
 * Checks which finger reports get through to a listener, and with what positions, when fingers
 * overlap, repeat or were never down. Tests push reports through the driver, some of them written
 * as short scripts for play(), and one frame then delivers all that is waiting. The lines heard
 * show what was let through, while the active count of the queue's tracker shows which fingers it
 * still holds.
 */
#include "engine/input/TouchTracker.hpp"

#include "engine/core/Log.hpp"
#include "engine/input/InputFixture.hpp"
#include "engine/input/InputQueue.hpp"

#include <string>
#include <vector>

using namespace engine;
using enginetest::Lines;

namespace {

class TouchTrackerTest : public enginetest::InputFixture {};

// Finger reports: d = down, m = move, u = up, c = cancel, each with a finger id.
void play(InputDriver& input, const std::string& script)
{
    // A report is two characters and a blank, hence the step of three. Testing i + 1 makes sure
    // that the id character is there; ids are single digits.
    for (std::size_t i = 0; i + 1 < script.size(); i += 3) {
        const int id = script[i + 1] - '0';
        // Each report gets its own place, so a move really changes the position: in "d0 d1 m1"
        // finger 1 goes down at 40 and moves to 70.
        const float x = static_cast<float>(10 * (i + 1));
        switch (script[i]) {
        case 'd':
            input.touchDown(id, x, x);
            break;
        case 'm':
            input.touchMove(id, x, x);
            break;
        case 'u':
            input.touchUp(id, x, x);
            break;
        case 'c':
            input.cancel(id);
            break;
        default:
            break;
        }
    }
}

// With multiple touches off only one finger at a time is delivered: a finger that
// goes down while another is down stays ignored until it lifts, even if the first
// lifts before it. With it on every finger is delivered.
TEST_F(TouchTrackerTest, MultipleTouchSwitchDecidesWhichFingersAreDelivered)
{
    struct Case {
        bool multiple;
        const char* script;
        Lines heard;
    };
    // In the second case finger 1 goes down during the press of finger 0, so its m1 and u1 are
    // dropped even after u0; only its next down counts. The third shows that the first finger down
    // is the one kept, whatever its id. With multiple touches on, m1 is heard as a move of both
    // fingers while both are down, but of finger 1 alone once finger 0 is cancelled.
    const Case cases[] = {
        {false, "d0 d1 m1 u1 u0", {"one began 0", "one ended 0"}},
        {false, "d0 d1 u0 m1 u1 d1 u1", {"one began 0", "one ended 0", "one began 1", "one ended 1"}},
        {false, "d1 d0 m0 c0 u1", {"one began 1", "one ended 1"}},
        {true,
         "d0 d1 m1 u1 u0",
         {"one began 0", "one began 1", "one moved 0", "one moved 1", "one ended 1", "one ended 0"}},
        {true,
         "d0 d1 c0 m1 u1",
         {"one began 0", "one began 1", "one cancelled 0", "one moved 1", "one ended 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multiple << " " << c.script);
        restart();
        // Set after the restart and in each case, so that no case depends on the one before it.
        InputQueue::getInstance()->setMultipleTouchEnabled(c.multiple);
        listenOneByOne(addNode(), "one");
        play(input, c.script);
        advanceFrames(1);
        EXPECT_EQ(takeHeard(), c.heard);
        // Fingers that were ignored must not stay behind in the count either.
        EXPECT_EQ(InputQueue::getInstance()->getTouchTracker().getActiveCount(), 0u);
    }
}

TEST_F(TouchTrackerTest, ReportsForAFingerThatIsNotDownAreIgnored)
{
    listenOneByOne(addNode(), "one");
    play(input, "m3 u3 c3");
    advanceFrames(1);
    EXPECT_EQ(takeHeard(), Lines{});
}

TEST_F(TouchTrackerTest, SecondDownOfAFingerCancelsItsFirstPress)
{
    LogCapture log;
    listenOneByOne(addNode(), "one");
    // The second d0 closes the open press with a cancel before it begins a new one, so the
    // listener gets an end for each begin.
    play(input, "d0 d0 u0");
    advanceFrames(1);
    EXPECT_EQ(takeHeard(), (Lines{"one began 0", "one cancelled 0", "one began 0", "one ended 0"}));
    EXPECT_TRUE(log.contains("went down twice"));
}

TEST_F(TouchTrackerTest, NoMoreThanTheMostFingersAreTracked)
{
    // Without this only the first finger would be taken and the limit never reached.
    InputQueue::getInstance()->setMultipleTouchEnabled(true);
    // Two fingers more than the limit go down and none lifts, so the count must stop at the limit.
    for (int id = 0; id < EventTouch::MAX_TOUCHES + 2; ++id)
        input.touchDown(id, 1, 1);
    advanceFrames(1);
    EXPECT_EQ(InputQueue::getInstance()->getTouchTracker().getActiveCount(),
              static_cast<std::size_t>(EventTouch::MAX_TOUCHES));
}

TEST_F(TouchTrackerTest, FingerLocationsFollowTheMoves)
{
    std::vector<Vec2> moves;  // start, previous, current and delta of each move
    auto* listener = listenOneByOne(addNode(), "one");
    // Replaces the handler that writes lines. It keeps four entries for each move, in the order
    // named above.
    listener->onTouchMoved = [&](Touch* touch, Event*) {
        moves.insert(moves.end(), {touch->getStartLocation(), touch->getPreviousLocation(),
                                   touch->getLocation(), touch->getDelta()});
    };
    input.touchDown(0, 100, 100);
    input.touchMove(0, 110, 90);
    advanceFrames(1);
    // Pushed after a frame, to show that positions carry over: the start stays (100, 100), the
    // previous point is (110, 90) from the frame before, and the delta is (130 - 110, 95 - 90) =
    // (20, 5).
    input.touchMove(0, 130, 95);
    advanceFrames(1);
    EXPECT_EQ(moves,
              (std::vector<Vec2>{
                  {100, 100}, {100, 100}, {110, 90}, {10, -10}, {100, 100}, {110, 90}, {130, 95}, {20, 5}}));
}

}  // namespace
