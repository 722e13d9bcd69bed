/*
 * Feeds a table of presses, motions and releases to one MouseFingers and compares the returned
 * touch events, flattened to text, with the expected string. While the button is down, holding the
 * modifier adds a second finger that mirrors the first through the centre of a 1024 by 768 area. A
 * separate test checks that forgetting leaves nothing to release.
 */
#include "app/MouseFingers.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

// Coordinates are cut to whole numbers. Events are joined in the order returned, so a swap of the
// two fingers would fail the comparison.
std::string describe(const std::vector<ScriptEvent>& events)
{
    std::string out;
    for (const ScriptEvent& e : events)
        out += std::string(out.empty() ? "" : " ") + toString(e.phase) + std::to_string(e.id) + "@" +
               std::to_string(static_cast<int>(e.x)) + "," + std::to_string(static_cast<int>(e.y));
    return out;
}

struct Step {
    enum Kind { Press, Motion, Release } kind;
    float x, y;
    // Has no effect on a Release step, as release() takes only the position.
    bool modifier;
    const char* expected;
};

TEST(MouseFingers, MouseAndModifierMakeOneOrTwoFingers)
{
    const Step steps[] = {
        {Step::Motion, 10, 10, false, ""},  // hovering is no touch
        {Step::Release, 10, 10, false, ""},
        {Step::Press, 100, 200, false, "down0@100,200"},
        {Step::Press, 100, 200, false, ""},  // already down
        {Step::Motion, 120, 210, false, "move0@120,210"},
        {Step::Motion, 130, 220, true, "move0@130,220 down1@894,548"},  // modifier pressed mid-drag
        {Step::Motion, 140, 230, true, "move0@140,230 move1@884,538"},
        {Step::Motion, 150, 240, false, "move0@150,240 up1@874,528"},  // modifier let go
        {Step::Release, 150, 240, false, "up0@150,240"},
        {Step::Press, 512, 384, true, "down0@512,384 down1@512,384"},  // the centre mirrors onto itself
        {Step::Release, 600, 300, true, "up1@424,468 up0@600,300"},
        {Step::Motion, 600, 300, true, ""},
    };
    // Shared by the steps, so a row depends on those before it. At 130,220 the second finger lands
    // at 1024 - 130 = 894 and 768 - 220 = 548.
    MouseFingers fingers;
    for (const Step& s : steps) {
        std::vector<ScriptEvent> events;
        switch (s.kind) {
        case Step::Press:
            events = fingers.press(s.x, s.y, s.modifier);
            break;
        case Step::Motion:
            events = fingers.motion(s.x, s.y, s.modifier);
            break;
        case Step::Release:
            events = fingers.release(s.x, s.y);
            break;
        }
        EXPECT_EQ(describe(events), s.expected);
    }
}

TEST(MouseFingers, ForgettingDropsTheFingersSilently)
{
    MouseFingers fingers;
    fingers.press(1, 2, true);
    fingers.forget();
    EXPECT_FALSE(fingers.isPressed());
    EXPECT_TRUE(fingers.release(1, 2).empty());
    EXPECT_EQ(describe(fingers.press(3, 4, false)), "down0@3,4");
}

}  // namespace
}  // namespace host
