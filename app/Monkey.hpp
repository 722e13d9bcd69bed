#pragma once
// Random input in the spirit of Android's monkey, adapted to a touch game: a stream
// of events, each a short gesture of touches, keys or app lifecycle changes, with
// 0 to 30 idle frames before it. The mix:
//
//   tap 35 %             down and up on one point, 1 to 6 frames apart
//   drag 25 %            down, 1 to 9 moves towards a random point, up
//   pinch 5 %            two fingers down, moving apart or together, both up
//   back 10 %            the back key
//   background 5 %       the app goes to the background and comes back
//   idle 10 %            a run of 10 to 120 frames with no input
//   invalid 10 %         sequences no well-behaved system sends, on purpose: an up
//                        with no down, a second finger's up before its down, a
//                        cancel in the middle of a drag or with nothing down
//
// Every event leaves no finger down behind it. The same seed gives the same events;
// the monkey draws from its own generator, so the game's random draws do not change
// what it sends. Steps are script events (touch, key, app) at whole frames.

#include "app/Script.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

enum class MonkeyKind { Tap, Drag, Pinch, Back, Lifecycle, Idle, Invalid };
inline constexpr std::size_t kMonkeyKindCount = 7;
const char* toString(MonkeyKind kind);

struct MonkeyStep {
    std::int64_t frame = 0;  // the frame the input is delivered in
    ScriptEvent input;       // a touch, key or app event; `t` is frame / 60
};

struct MonkeyEvent {
    std::size_t index = 0;  // 0 for the first event
    MonkeyKind kind = MonkeyKind::Idle;
    std::string variant;            // which invalid sequence ("" for the others)
    std::int64_t firstFrame = 0;    // the frame of the first step (idle: where the run starts)
    std::int64_t lastFrame = 0;     // the frame of the last step (idle: where the run ends)
    std::vector<MonkeyStep> steps;  // in frame order
};

class Monkey {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr int kMaxGapFrames = 30;
    static constexpr int kMaxDragMoves = 9;

    // Events start at `startFrame` (the first comes 0 to 30 frames after it).
    explicit Monkey(std::uint64_t seed, std::int64_t startFrame = 0);

    MonkeyEvent next();

    std::size_t getEventCount() const { return produced_; }
    std::size_t getCount(MonkeyKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
    // "tap 35, drag 25, ..." of the events so far.
    std::string summary() const;

  private:
    std::uint64_t draw();
    int between(int lo, int hi);  // uniform in [lo, hi]
    float coordinate(float extent);
    MonkeyKind pickKind();

    static void add(MonkeyEvent& e, std::int64_t frame, ScriptEvent input);
    static void touch(MonkeyEvent& e, std::int64_t frame, TouchPhase phase, int id, float x, float y);

    void makeTap(MonkeyEvent& e, std::int64_t frame);
    void makeDrag(MonkeyEvent& e, std::int64_t frame, bool cancelAtEnd);
    void makePinch(MonkeyEvent& e, std::int64_t frame);
    void makeInvalid(MonkeyEvent& e, std::int64_t frame);

    std::uint64_t state_;
    std::int64_t frame_;  // the last frame used so far
    std::size_t produced_ = 0;
    std::array<std::size_t, kMonkeyKindCount> counts_{};
};

}  // namespace host
