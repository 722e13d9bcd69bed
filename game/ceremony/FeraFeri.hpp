#pragma once
// The rounds around the holy fire: on the wedding stage the fire burns and three guests stand
// by. Each of four taps on the vow button takes one vow and starts one round, in which the groom
// and the bride walk once around the fire (each a chain of five walking views and back to the
// front view), rose petals fall and the guests throw flowers at the couple. After the fourth
// round the activity is complete and a Replay button opens the scene afresh; the Level button
// is the only other way out.
//
// State lives in node opacity: the vow button is 254 while a round runs (from its start to its
// end) and 255 otherwise; a vow image is 254 once its vow is taken; a guest is 254 while a
// flower throw is pending.
//
// The walk of each round is a table of steps: a step shows its view at the start point and
// moves it to the target at constant speed in |PQ| x 0.025 + extra seconds, PQ being the step's
// timing points (design-scaled), and then runs the next step; the last step shows the front view
// again, and the bride's last step ends the round.
//
// Engine thread only. The scene owns every node; the members only point into its tree.

#include "game/ceremony/WeddingStagePieces.hpp"
#include "game/toolkit/ActivityLayer.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Event;
class ParticleSystem;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

class FeraFeri : public ActivityLayer {
  public:
    // One step of a walk: the view it shows (1-5; the front view 0 ends the walk), its start and
    // target, the points whose distance times the pace gives its time, and the extra seconds.
    struct WalkStep {
        std::size_t view;
        engine::Vec2 start;
        engine::Vec2 target;
        engine::Vec2 timingFrom;
        engine::Vec2 timingTo;
        float extra;
    };
    static constexpr float kWalkPace = 0.025f;  // seconds per design unit

    // clang-format off
    static constexpr std::array<WalkStep, 5> kGroomRoundWalk = {{
        {1, {561, 208}, {646, 150}, {561, 208}, {646, 150},  0.3f},
        {2, {653, 142}, {589, 94},  {653, 142}, {589, 94},   0.3f},
        {3, {600, 110}, {350, 116}, {600, 110}, {320, 116},  0.4f},
        {4, {348, 128}, {374, 199}, {348, 128}, {374, 199},  1.5f},
        {5, {377, 199}, {559, 216}, {377, 199}, {559, 216}, -0.5f},
    }};
    static constexpr std::array<WalkStep, 5> kBrideRoundWalk = {{
        {1, {467, 212}, {560, 203}, {467, 212}, {560, 203},  0.0f},
        {2, {630, 167}, {687, 74},  {630, 74},  {665, 167},  1.2f},
        {3, {672, 101}, {370, 116}, {672, 101}, {370, 116},  1.1f},
        {4, {665, 50},  {690, 126}, {665, 50},  {690, 126},  1.0f},
        {5, {360, 186}, {459, 216}, {380, 186}, {459, 216},  0.6f},
    }};
    // clang-format on

    // The seconds a step's move takes at the current design ratios.
    static float WalkDuration(const WalkStep& step);

    // A guest: skeleton, place, scale (negative x mirrors), z, and where its flower flies.
    struct Guest {
        const char* json;
        const char* atlas;
        engine::Vec2 position;
        engine::Vec2 scale;
        int z;
        engine::Vec2 flowerFrom;
        engine::Vec2 flowerTo;
    };
    // A view of the couple: skeleton, scale, z and the animation it plays on track 1 (nullptr:
    // the animation at `animationIndex` in its data).
    struct View {
        const char* json;
        const char* atlas;
        engine::Vec2 scale;
        int z;
        const char* animation;
        std::size_t animationIndex;
    };

    static constexpr std::size_t kVowCount = 4;
    static constexpr std::size_t kViewCount = 6;

    // A new scene holding one new, initialised rounds layer.
    static engine::Scene* createScene();

    bool init() override;

    // Queues idles on the couple's front views, the pandit and the guests, and sends off the
    // guests' pending flowers (every frame).
    void RandomAnimation(float dt);
    using ActivityLayer::onTouchesBegan;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    // One round: petals, and both walks started.
    void StartFera();
    // One thrown flower, shown after `delay` and jumping from `from` to `to` (design points).
    void addFlower(float delay, const engine::Vec2& from, const engine::Vec2& to);
    void StartFeraMusic();
    void ReplayRounds();
    // The vow button has slid out after vow `vow` (1-4): the round starts.
    void BeginVowRound(std::size_t vow);
    // The bride's last step: the round is over, or the rounds are.
    void EndVowRound();

    engine::Sprite* replayButton = nullptr;
    WeddingStagePieces stage;
    engine::SkeletonAnimation* panditSkeleton = nullptr;
    engine::Sprite* fireFlames = nullptr;
    std::array<engine::ParticleSystem*, 2> roseEmitters{};
    engine::SkeletonAnimation* guestBoy = nullptr;
    engine::SkeletonAnimation* guestGirl = nullptr;
    engine::SkeletonAnimation* guestLittleBoy = nullptr;
    std::array<engine::SkeletonAnimation*, kViewCount> groomViews{};
    std::array<engine::SkeletonAnimation*, kViewCount> brideViews{};
    engine::Sprite* vowButton = nullptr;
    std::array<engine::Sprite*, kVowCount> vowImages{};
    std::vector<std::string> groomIdles;
    std::vector<std::string> brideIdles;
    std::vector<std::string> panditIdles;
    std::vector<std::string> guestIdles;

  private:
    void buildButtons();
    void buildFire();
    void buildGuests();
    void buildCouple();
    void buildVowButton();
    bool roundRunning() const;
    // A guest that wants idles: during a round an odd draw makes it throw ("Random", then
    // "Idle" too when `idleAfterThrow`), else one of its idles and "Idle".
    void queueGuestIdles(engine::SkeletonAnimation* guest, bool idleAfterThrow);
    // A pending throw turns into one flower once the guest plays something other than "Random".
    void throwPendingFlower(engine::SkeletonAnimation* guest, const Guest& row);
    // Runs step `index` of `walk` over `views`; past the last step the front view shows again
    // and, for the bride's walk (`endsRound`), the round ends.
    void walkStep(std::array<engine::SkeletonAnimation*, kViewCount>& views,
                  const std::array<WalkStep, 5>& walk, std::size_t index, bool endsRound);
    void pressReplay();
    void tapVow(std::size_t vow);
};
