/*
 * Pushes fingers, keys and lifecycle events into the input queue, directly or through the
 * fixture's driver, and checks what comes out as listener calls, application hooks and trace
 * events. Pushed input waits in the queue, so the tests that look at listeners step a frame
 * between pushing and checking. HookedApp writes into the same list as the listeners, which lets
 * one comparison check the order between them. The driver test reads the trace instead, with
 * describe() turning each event into a line of text.
 */
#include "engine/input/InputQueue.hpp"

#include "engine/core/Trace.hpp"
#include "engine/director/GLView.hpp"
#include "engine/input/InputFixture.hpp"
#include "engine/platform/Application.hpp"

#include <cmath>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

using namespace engine;
using enginetest::Lines;

namespace {

class InputQueueTest : public enginetest::InputFixture {};

// "down id 0 x 10 y 20": the kind, then each further field and its value.
std::string describe(const TraceEvent& event)
{
    std::string text = event.fieldText("kind");
    // A kind that comes in quotes loses its first and last character. The empty check has to stand
    // first, since front() on an empty string is undefined.
    if (!text.empty() && text.front() == '"') text = text.substr(1, text.size() - 2);
    for (const auto& [key, value] : event.fields) {
        if (key == "kind") continue;
        text += " " + key + " ";
        // Rounding to the nearest whole number keeps float error out of the compared text: 19.9999
        // is written as 20. A value of some other type than these three leaves just its key and a
        // blank.
        if (const auto* number = std::get_if<double>(&value.scalar))
            text += std::to_string(std::lround(*number));
        else if (const auto* integer = std::get_if<std::int64_t>(&value.scalar))
            text += std::to_string(*integer);
        else if (const auto* string = std::get_if<std::string>(&value.scalar))
            text += *string;
    }
    return text;
}

// Writes down the lifecycle hooks it gets.
class HookedApp : public Application {
  public:
    explicit HookedApp(Lines* heard) : heard_(heard) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { heard_->push_back("app background"); }
    void applicationWillEnterForeground() override { heard_->push_back("app foreground"); }

  private:
    // Not owned: the list has to outlive this object.
    Lines* heard_;
};

// View points are window pixels from the top left; design points are GL points
// from the bottom left. On a 2048 x 1536 window under exact fit one design point is
// two pixels.
TEST_F(InputQueueTest, FingersArriveInBothSpaces)
{
    director()->setFrameSize(2048, 1536);
    director()->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
    struct Case {
        InputQueue::Space space;
        Vec2 pushed;
        Vec2 location;
        Vec2 inView;
    };
    // First row: 200 / 2 = 100 across, and 768 - 100 / 2 = 718 up from the bottom. The second row
    // pushes the result and must get the same pair back. The third is the bottom left corner of
    // the window, which is the design origin.
    const Case cases[] = {
        {InputQueue::Space::View, {200, 100}, {100, 718}, {200, 100}},
        {InputQueue::Space::Design, {100, 718}, {100, 718}, {200, 100}},
        {InputQueue::Space::View, {0, 1536}, {0, 0}, {0, 1536}},
    };
    for (const Case& c : cases) {
        Vec2 location;
        Vec2 inView;
        Vec2 converted;
        auto* listener = listenOneByOne(addNode(), "one");
        // Takes the place of the handler that writes lines, so the case compares positions and not
        // text.
        listener->onTouchBegan = [&](Touch* touch, Event*) {
            location = touch->getLocation();
            inView = touch->getLocationInView();
            converted = director()->convertToGL(touch->getLocationInView());
            return true;
        };
        InputQueue::getInstance()->touchDown(0, c.pushed, c.space);
        InputQueue::getInstance()->touchUp(0, c.pushed, c.space);
        advanceFrames(1);
        EXPECT_TRUE(location.equals(c.location, 1e-3f));
        EXPECT_TRUE(inView.equals(c.inView, 1e-3f));
        EXPECT_TRUE(converted.equals(c.location, 1e-3f));
        // The handler refers to locals of this pass of the loop, so it must be gone before they
        // are, and before the next case pushes its finger.
        dispatcher()->removeEventListener(listener);
    }
}

TEST_F(InputQueueTest, InputWaitsForTheStartOfTheNextFrame)
{
    listenOneByOne(addNode(), "one");
    input.tap(5, 5);
    // A tap is two events, the down and the up; both are handled in the one frame below.
    EXPECT_EQ(InputQueue::getInstance()->size(), 2u);
    EXPECT_EQ(takeHeard(), Lines{});
    advanceFrames(1);
    EXPECT_EQ(InputQueue::getInstance()->size(), 0u);
    EXPECT_EQ(takeHeard(), (Lines{"one began 0", "one ended 0"}));
}

TEST_F(InputQueueTest, PausedDirectorStillGetsInput)
{
    listenOneByOne(addNode(), "one");
    director()->pause();
    input.tap(5, 5);
    advanceFrames(1);
    // No frame runs after this, so the lines checked next come from the frame stepped while
    // paused.
    director()->resume();
    EXPECT_EQ(takeHeard(), (Lines{"one began 0", "one ended 0"}));
}

// Going to the background cancels the fingers that are down before the
// application's hook runs; coming back runs the foreground hook.
TEST_F(InputQueueTest, LifecycleEventsReachTheApplication)
{
    HookedApp app(&heard);
    app.launch();
    listenOneByOne(addNode(), "one");
    // This finger is never lifted, so its "cancelled" line can only come from the background
    // event.
    input.touchDown(0, 1, 1);
    input.background();
    input.foreground();
    advanceFrames(1);
    EXPECT_EQ(takeHeard(), (Lines{"one began 0", "one cancelled 0", "app background", "app foreground"}));
}

TEST_F(InputQueueTest, DriverTracesEveryEvent)
{
    TraceCapture trace;
    input.setFramesBetweenEvents(2);
    // The driver steps the frames itself here. The five events of the drag leave four gaps and the
    // key press one, so 5 x 2 = 10 frames pass; the cancel and the lifecycle events add none.
    const double start = now();
    // Three moves split the way into steps of (10, 20), and the up repeats the last point.
    input.drag(Vec2(0, 0), Vec2(30, 60), 3);
    input.pressBack();
    // Finger 4 never went down, yet its cancel is expected in the trace: the trace holds what was
    // pushed, not what listeners got.
    input.cancel(4);
    input.background();
    input.foreground();
    Lines lines;
    for (const TraceEvent& event : trace.events("input"))
        lines.push_back(describe(event));
    EXPECT_EQ(lines, (Lines{"down id 0 x 0 y 0", "move id 0 x 10 y 20", "move id 0 x 20 y 40",
                            "move id 0 x 30 y 60", "up id 0 x 30 y 60", "keyDown key KEY_BACK",
                            "keyUp key KEY_BACK", "cancel id 4", "background", "foreground"}));
    // Two frames after each gesture event but the last: 4 in the drag, 1 in the key press.
    EXPECT_NEAR(now() - start, 10 * kFrame, 1e-9);
}

}  // namespace
