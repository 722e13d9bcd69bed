/*
 * Draws long series of random events from Monkey and checks them without starting the game. Each
 * event has a kind, a first and a last frame, and a list of script inputs tied to frames. The
 * touch inputs are replayed through FingerBook, which keeps track of the fingers that are down and
 * counts broken rules. Every sequence, even an invalid one, must end with no finger down. Seeds
 * are fixed, so a failure can be repeated.
 */
#include "app/Monkey.hpp"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace host {
namespace {

// Plays the touch steps against a record of which fingers are down.
struct FingerBook {
    // Ids of the fingers now touching, which must be empty once an event has been played.
    std::set<int> down;
    int upsWithoutDown = 0;
    int downsAlreadyDown = 0;
    int cancels = 0;

    void play(const ScriptEvent& e)
    {
        if (e.kind != ScriptEvent::Kind::Touch) return;
        switch (e.phase) {
        case TouchPhase::Down:
            // insert reports false when the id was there already. The finger is still held once,
            // so a single up clears it.
            if (!down.insert(e.id).second) ++downsAlreadyDown;
            break;
        case TouchPhase::Move:
            break;
        case TouchPhase::Up:
            // erase returns how many ids it removed, and 0 means that this finger was not down.
            if (down.erase(e.id) == 0) ++upsWithoutDown;
            break;
        case TouchPhase::Cancel:
            ++cancels;
            // Lifts the finger without counting a missing down, so a lone cancel shows up only in
            // cancels.
            down.erase(e.id);
            break;
        }
    }
};

TEST(Monkey, SameSeedSameEvents)
{
    Monkey a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 500; ++i) {
        const MonkeyEvent ea = a.next(), eb = b.next(), ec = c.next();
        ASSERT_EQ(ea.kind, eb.kind);
        ASSERT_EQ(ea.firstFrame, eb.firstFrame);
        // Must hold before the loop uses one index for both lists.
        ASSERT_EQ(ea.steps.size(), eb.steps.size());
        for (std::size_t s = 0; s < ea.steps.size(); ++s) {
            EXPECT_EQ(ea.steps[s].frame, eb.steps[s].frame);
            EXPECT_EQ(ea.steps[s].input.x, eb.steps[s].input.x);
        }
        // Two seeds may agree on single events by chance, so one difference anywhere in the 500
        // events is enough.
        differs = differs || ea.kind != ec.kind || ea.firstFrame != ec.firstFrame;
    }
    EXPECT_TRUE(differs);
}

TEST(Monkey, MixFollowsTheWeights)
{
    Monkey monkey(7);
    constexpr int kEvents = 20000;
    for (int i = 0; i < kEvents; ++i)
        monkey.next();
    const std::pair<MonkeyKind, double> expected[] = {{MonkeyKind::Tap, 0.35},       {MonkeyKind::Drag, 0.25},
                                                      {MonkeyKind::Pinch, 0.05},     {MonkeyKind::Back, 0.10},
                                                      {MonkeyKind::Lifecycle, 0.05}, {MonkeyKind::Idle, 0.10},
                                                      {MonkeyKind::Invalid, 0.10}};
    // The shares add up to 1. For taps, 0.35 of 20000 is 7000, and the tolerance of 0.015 allows
    // 300 either way.
    for (const auto& [kind, share] : expected)
        EXPECT_NEAR(static_cast<double>(monkey.getCount(kind)) / kEvents, share, 0.015) << toString(kind);
    EXPECT_EQ(monkey.getEventCount(), static_cast<std::size_t>(kEvents));
}

TEST(Monkey, EventsFollowEachOtherWithBoundedGapsAndStayOnScreen)
{
    // The second argument is the frame to start from, so the first gap is measured from 100.
    Monkey monkey(3, 100);
    std::int64_t previousEnd = 100;
    for (int i = 0; i < 3000; ++i) {
        const MonkeyEvent e = monkey.next();
        EXPECT_EQ(e.index, static_cast<std::size_t>(i));
        EXPECT_GE(e.firstFrame - previousEnd, 0);
        EXPECT_LE(e.firstFrame - previousEnd, Monkey::kMaxGapFrames);
        std::int64_t frame = e.firstFrame;
        for (const MonkeyStep& s : e.steps) {
            EXPECT_GE(s.frame, frame);
            frame = s.frame;
            // Script times follow from frames at 60 a second, so a step at frame 90 carries 1.5 s.
            EXPECT_DOUBLE_EQ(s.input.t, static_cast<double>(s.frame) / 60.0);
            // Keys and app changes have no position to check.
            if (s.input.kind != ScriptEvent::Kind::Touch) continue;
            EXPECT_GE(s.input.x, 0.0f);
            EXPECT_LT(s.input.x, 1024.0f);
            EXPECT_GE(s.input.y, 0.0f);
            EXPECT_LT(s.input.y, 768.0f);
        }
        // An event may last beyond its final step but must not end before it. Without steps, frame
        // is still firstFrame.
        EXPECT_GE(e.lastFrame, frame);
        previousEnd = e.lastFrame;
    }
}

// What each kind sends, by the shape of its steps.
TEST(Monkey, GesturesHaveTheirShapes)
{
    Monkey monkey(11);
    std::map<MonkeyKind, int> seen;
    for (int i = 0; i < 4000; ++i) {
        const MonkeyEvent e = monkey.next();
        ++seen[e.kind];
        // A new record for each event, so no gesture can lean on a finger left down by an earlier
        // one.
        FingerBook book;
        for (const MonkeyStep& s : e.steps)
            book.play(s.input);
        int moves = 0;
        for (const MonkeyStep& s : e.steps)
            moves += s.input.kind == ScriptEvent::Kind::Touch && s.input.phase == TouchPhase::Move;
        switch (e.kind) {
        case MonkeyKind::Tap:
            ASSERT_EQ(e.steps.size(), 2u);
            EXPECT_EQ(e.steps[0].input.x, e.steps[1].input.x);
            EXPECT_GT(e.steps[1].frame, e.steps[0].frame);
            break;
        case MonkeyKind::Drag:
            EXPECT_GE(moves, 1);
            EXPECT_LE(moves, Monkey::kMaxDragMoves);
            EXPECT_EQ(e.steps.back().input.phase, TouchPhase::Up);
            break;
        case MonkeyKind::Pinch: {
            std::set<int> ids;
            for (const MonkeyStep& s : e.steps)
                ids.insert(s.input.id);
            // Two fingers exactly, with ids 0 and 1.
            EXPECT_EQ(ids, (std::set<int>{0, 1}));
            EXPECT_GE(moves, 4);
            break;
        }
        case MonkeyKind::Back:
            // One step is enough, since the host turns a key input into a press and a release.
            ASSERT_EQ(e.steps.size(), 1u);
            EXPECT_EQ(e.steps[0].input.kind, ScriptEvent::Kind::Key);
            break;
        case MonkeyKind::Lifecycle:
            ASSERT_EQ(e.steps.size(), 2u);
            EXPECT_EQ(e.steps[0].input.app, AppState::Background);
            EXPECT_EQ(e.steps[1].input.app, AppState::Foreground);
            EXPECT_GT(e.steps[1].frame, e.steps[0].frame);
            break;
        case MonkeyKind::Idle:
            EXPECT_TRUE(e.steps.empty());
            EXPECT_GE(e.lastFrame - e.firstFrame, 10);
            break;
        // Its shape depends on the variant, which the next test checks. The checks after the
        // switch on held fingers and double downs still apply.
        case MonkeyKind::Invalid:
            break;
        }
        if (e.kind != MonkeyKind::Invalid) {
            EXPECT_EQ(book.upsWithoutDown, 0);
            EXPECT_EQ(book.cancels, 0);
        }
        EXPECT_TRUE(book.down.empty()) << "event " << i << " leaves a finger down";
        EXPECT_EQ(book.downsAlreadyDown, 0);
    }
    // A kind enters the map only when drawn, so the size shows that all of them came up.
    EXPECT_EQ(seen.size(), kMonkeyKindCount);
}

// The invalid sequences are what no well-behaved system sends, and each variant comes up.
TEST(Monkey, InvalidSequencesBreakTheTouchRules)
{
    Monkey monkey(5);
    std::map<std::string, int> variants;
    for (int i = 0; i < 6000; ++i) {
        const MonkeyEvent e = monkey.next();
        // About a tenth of the events are invalid, so some 600 of the 6000 get past this line.
        if (e.kind != MonkeyKind::Invalid) continue;
        ++variants[e.variant];
        FingerBook book;
        for (const MonkeyStep& s : e.steps)
            book.play(s.input);
        if (e.variant == "up-without-down") {
            ASSERT_EQ(e.steps.size(), 1u);
            EXPECT_EQ(book.upsWithoutDown, 1);
        } else if (e.variant == "second-up-first") {
            // The second finger's up comes before its down; the sequence still ends with both fingers up.
            EXPECT_EQ(book.upsWithoutDown, 1);
            EXPECT_EQ(e.steps[1].input.phase, TouchPhase::Up);
            EXPECT_EQ(e.steps[1].input.id, 1);
        } else if (e.variant == "cancel-mid-drag") {
            EXPECT_EQ(e.steps.front().input.phase, TouchPhase::Down);
            EXPECT_EQ(e.steps.back().input.phase, TouchPhase::Cancel);
        } else if (e.variant == "cancel-without-down") {
            ASSERT_EQ(e.steps.size(), 1u);
            EXPECT_EQ(e.steps[0].input.phase, TouchPhase::Cancel);
        } else {
            // A variant added to the monkey fails here until its own check is written.
            ADD_FAILURE() << "unknown variant " << e.variant;
        }
        EXPECT_TRUE(book.down.empty());
    }
    EXPECT_EQ(variants.size(), 4u);
}

TEST(Monkey, SummaryNamesEveryKind)
{
    Monkey monkey(1);
    for (int i = 0; i < 10; ++i)
        monkey.next();
    const std::string summary = monkey.summary();
    // Ten events may well miss some of the seven kinds, so the summary has to name a kind even
    // when its count is zero.
    for (const char* name : {"tap", "drag", "pinch", "back", "background", "idle", "invalid"})
        EXPECT_NE(summary.find(name), std::string::npos) << summary;
}

}  // namespace
}  // namespace host
