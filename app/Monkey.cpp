/*
 * Builds a repeatable stream of gestures. next() picks a kind, counts it, draws a gap, and lets a
 * make method append the steps through touch() and add(); `frame_` carries the last frame used
 * into the next event. All randomness comes from draw(), so the number and order of draws are part
 * of the result: adding, dropping or moving one changes what a seed gives from there on.
 */
#include "app/Monkey.hpp"

#include <cmath>

namespace host {
namespace {

constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;

struct KindWeight {
    MonkeyKind kind;
    const char* name;
    int percent;
};
// In MonkeyKind order; the percentages add up to 100.
constexpr KindWeight kKinds[kMonkeyKindCount] = {
    {MonkeyKind::Tap, "tap", 35},
    {MonkeyKind::Drag, "drag", 25},
    {MonkeyKind::Pinch, "pinch", 5},
    {MonkeyKind::Back, "back", 10},
    {MonkeyKind::Lifecycle, "background", 5},
    {MonkeyKind::Idle, "idle", 10},
    {MonkeyKind::Invalid, "invalid", 10},
};
// pickKind() rolls 0 to 99 against these rows, so a smaller sum would turn the leftover rolls into
// idle events.
static_assert([] {
    int sum = 0;
    for (const KindWeight& k : kKinds)
        sum += k.percent;
    return sum == 100;
}());

enum class Invalid { UpWithoutDown, SecondUpFirst, CancelMidDrag, CancelWithoutDown };
constexpr const char* kInvalidNames[] = {"up-without-down", "second-up-first", "cancel-mid-drag",
                                         "cancel-without-down"};

}  // namespace

// Uses the enum value as the row index, so the table must keep the enum's order.
const char* toString(MonkeyKind kind) { return kKinds[static_cast<std::size_t>(kind)].name; }

Monkey::Monkey(std::uint64_t seed, std::int64_t startFrame) : state_(seed), frame_(startFrame) {}

// SplitMix64: small, fast, and the same on every platform and standard library.
std::uint64_t Monkey::draw()
{
    // The state moves on by a constant and wraps at 64 bits; the lines below mix only a copy of
    // it, so a seed of 0 works too.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Monkey::between(int lo, int hi)
{
    // The 1 makes `hi` reachable: between(1, 6) has a span of 6 and gives 1 plus 0 to 5. `hi` must
    // not be below `lo`, since hi = lo - 1 would make the span 0 and the remainder undefined.
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(draw() % span);
}

// Whole design points across the screen, edges included.
float Monkey::coordinate(float extent)
{
    // An extent of 1024 gives 0 to 1023.
    return static_cast<float>(between(0, static_cast<int>(extent) - 1));
}

MonkeyKind Monkey::pickKind()
{
    // Each row takes its share off the roll: 62 passes tap (27 left) and drag (2 left), then falls
    // under pinch's 5.
    int roll = between(0, 99);
    for (const KindWeight& k : kKinds) {
        if (roll < k.percent) return k.kind;
        roll -= k.percent;
    }
    return MonkeyKind::Idle;
}

void Monkey::add(MonkeyEvent& e, std::int64_t frame, ScriptEvent input)
{
    // The time follows from the frame, so frame 90 plays at 1.5 seconds.
    input.t = static_cast<double>(frame) * kFrameSeconds;
    e.steps.push_back({frame, std::move(input)});
}

void Monkey::touch(MonkeyEvent& e, std::int64_t frame, TouchPhase phase, int id, float x, float y)
{
    add(e, frame, ScriptEvent::touch(phase, id, x, y));
}

void Monkey::makeTap(MonkeyEvent& e, std::int64_t frame)
{
    // Separate declarators are evaluated left to right. As two arguments of one call, the draws
    // could come in either order, and a seed could differ between compilers.
    const float x = coordinate(kDesignWidth), y = coordinate(kDesignHeight);
    touch(e, frame, TouchPhase::Down, 0, x, y);
    touch(e, frame + between(1, 6), TouchPhase::Up, 0, x, y);
}

void Monkey::makeDrag(MonkeyEvent& e, std::int64_t frame, bool cancelAtEnd)
{
    const float x0 = coordinate(kDesignWidth), y0 = coordinate(kDesignHeight);
    const float x1 = coordinate(kDesignWidth), y1 = coordinate(kDesignHeight);
    const int moves = between(1, kMaxDragMoves);
    touch(e, frame, TouchPhase::Down, 0, x0, y0);
    float x = x0, y = y0;
    for (int i = 1; i <= moves; ++i) {
        frame += between(1, 3);
        // The last move has f = 1 and lands on the end point: four moves from 100 to 200 go to
        // 125, 150, 175 and 200.
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        x = std::round(x0 + (x1 - x0) * f);
        y = std::round(y0 + (y1 - y0) * f);
        touch(e, frame, TouchPhase::Move, 0, x, y);
    }
    touch(e, frame + between(1, 3), cancelAtEnd ? TouchPhase::Cancel : TouchPhase::Up, 0, x, y);
}

// Two fingers mirrored about the screen centre, moving along the line between them.
void Monkey::makePinch(MonkeyEvent& e, std::int64_t frame)
{
    const float cx = kDesignWidth / 2, cy = kDesignHeight / 2;
    // These are half distances. At full scale the fingers stay within 12 to 1012 across and 4 to
    // 764 down, so both remain on the screen.
    const auto dx = static_cast<float>(between(20, 500)), dy = static_cast<float>(between(0, 380));
    const bool spread = between(0, 1) == 1;
    const int moves = between(2, 8);
    // Spreading runs the scale from 0.3 to 1, closing from 1 to 0.3. With dx = 100, a spread takes
    // finger 0 from x = 482 to 412.
    float scale = spread ? 0.3f : 1.0f;
    const float stepScale = (spread ? 0.7f : -0.7f) / static_cast<float>(moves);
    touch(e, frame, TouchPhase::Down, 0, std::round(cx - dx * scale), std::round(cy - dy * scale));
    frame += between(0, 2);
    touch(e, frame, TouchPhase::Down, 1, std::round(cx + dx * scale), std::round(cy + dy * scale));
    for (int i = 0; i < moves; ++i) {
        frame += between(1, 3);
        scale += stepScale;
        touch(e, frame, TouchPhase::Move, 0, std::round(cx - dx * scale), std::round(cy - dy * scale));
        touch(e, frame, TouchPhase::Move, 1, std::round(cx + dx * scale), std::round(cy + dy * scale));
    }
    // Either finger may lift first; the other follows 0 to 2 frames later.
    const int first = between(0, 1);
    for (int id : {first, 1 - first}) {
        frame += between(0, 2);
        const float sign = id == 0 ? -1.0f : 1.0f;
        touch(e, frame, TouchPhase::Up, id, std::round(cx + sign * dx * scale),
              std::round(cy + sign * dy * scale));
    }
}

void Monkey::makeInvalid(MonkeyEvent& e, std::int64_t frame)
{
    // The range must cover the enumerators exactly, and kInvalidNames must keep their order.
    const auto which = static_cast<Invalid>(between(0, 3));
    e.variant = kInvalidNames[static_cast<int>(which)];
    const float x = coordinate(kDesignWidth), y = coordinate(kDesignHeight);
    switch (which) {
    case Invalid::UpWithoutDown:
        touch(e, frame, TouchPhase::Up, between(0, 9), x, y);
        break;
    case Invalid::SecondUpFirst: {
        const float x2 = coordinate(kDesignWidth), y2 = coordinate(kDesignHeight);
        // Finger 1 goes up before it was ever down; the closing two ups leave neither finger down.
        const struct {
            TouchPhase phase;
            int id;
        } order[] = {{TouchPhase::Down, 0},
                     {TouchPhase::Up, 1},
                     {TouchPhase::Down, 1},
                     {TouchPhase::Up, 0},
                     {TouchPhase::Up, 1}};
        for (const auto& [phase, id] : order) {
            touch(e, frame, phase, id, id == 0 ? x : x2, id == 0 ? y : y2);
            frame += between(0, 3);
        }
        break;
    }
    case Invalid::CancelMidDrag:
        makeDrag(e, frame, true);
        break;
    case Invalid::CancelWithoutDown:
        touch(e, frame, TouchPhase::Cancel, between(0, 9), x, y);
        break;
    }
}

MonkeyEvent Monkey::next()
{
    MonkeyEvent e;
    e.index = produced_++;
    e.kind = pickKind();
    ++counts_[static_cast<std::size_t>(e.kind)];
    const std::int64_t start = frame_ + between(0, kMaxGapFrames);
    switch (e.kind) {
    case MonkeyKind::Tap:
        makeTap(e, start);
        break;
    case MonkeyKind::Drag:
        makeDrag(e, start, false);
        break;
    case MonkeyKind::Pinch:
        makePinch(e, start);
        break;
    case MonkeyKind::Back:
        add(e, start, ScriptEvent::backKey());
        break;
    case MonkeyKind::Lifecycle:
        add(e, start, ScriptEvent::appState(AppState::Background));
        add(e, start + between(1, 60), ScriptEvent::appState(AppState::Foreground));
        break;
    case MonkeyKind::Idle:
        break;
    case MonkeyKind::Invalid:
        makeInvalid(e, start);
        break;
    }
    e.firstFrame = start;
    // An idle event has no steps to take its end from, so its length is drawn here. For the others
    // the last step counts, which is why steps must be added in frame order.
    e.lastFrame = e.steps.empty() ? start + between(10, 120) : e.steps.back().frame;
    // With a gap of 0 the next event starts in this same frame.
    frame_ = e.lastFrame;
    return e;
}

std::string Monkey::summary() const
{
    std::string out;
    for (const KindWeight& k : kKinds)
        out += (out.empty() ? "" : ", ") + std::string(k.name) + " " +
               std::to_string(counts_[static_cast<std::size_t>(k.kind)]);
    return out;
}

}  // namespace host
