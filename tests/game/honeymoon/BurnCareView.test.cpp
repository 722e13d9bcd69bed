// The sun-burn care mechanism in its four scenes, played through touches on the placeholder pack
// (whose redness slots are authored at alpha 0.8). One table over scene and phase: each
// phase's steps, thresholds and ends, with the number of counted moves worked out from the authored
// alphas by the float/double rule, so a phase must end on exactly its move.

#include "game/honeymoon/BurnCareView.hpp"

#include "engine/action/Action.hpp"
#include "engine/director/Director.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/Slot.hpp"

#include "game/honeymoon/HM_Burn_BoyFront.hpp"
#include "game/honeymoon/HM_Burn_GirlFront.hpp"
#include "game/honeymoon/HoneymoonBurnView.hpp"
#include "game/honeymoon/HoneymoonBurnViewBoy.hpp"
#include "game/honeymoon/HoneymoonFixture.hpp"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using honeymoontest::Vec2;

enum class Scene { BrideBack, GroomBack, BrideFront, GroomFront };

struct Step {
    const char* slot;
    double amount;
};
enum class Guard { None, BelowOne, AboveZero };
struct PhaseCase {
    std::vector<Step> steps;
    Guard guard;
    const char* endSlot;
    char compare;  // '<', '>' or 'l' (at most)
    double threshold;
    const char* orSlot;  // ends too when this slot is below orBelow
    double orBelow;
    std::map<std::string, float> setAtEnd;
};

struct CareCase {
    const char* name;
    Scene scene;
    std::array<PhaseCase, 3> phases;
    bool toolBursts;   // "ToolCompleteParticle.mp3" at each phase end
    const char* next;  // the scene opened at the end, "" for the bride's front choice
    double nextDelay;
    std::array<Vec2, 3> rests;  // where the shower, the cream and the hand return when released
};

void PrintTo(const CareCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const CareCase kCareCases[] = {
    {"BrideBack", Scene::BrideBack,
     {{{{{"Red_body", -0.002}}, Guard::None, "Red_body", '<', 0.7, nullptr, 0, {}},
       {{{"Green_Body", 0.002}}, Guard::BelowOne, "Green_Body", '>', 0.9, nullptr, 0, {{"Green_Body", 1.0f}, {"Red_body", 1.0f}}},
       {{{"Green_Body", -0.001}, {"Red_body", -0.001}}, Guard::AboveZero, "Green_Body", 'l', 0.01, nullptr, 0, {{"Green_Body", 0.0f}, {"Red_body", 0.0f}}}}},
     true, "HM_Burn_GirlFront", 1.7, {{{900, 400}, {835, 615}, {535, 244}}}},
    {"GroomBack", Scene::GroomBack,
     {{{{{"Back_body_red", -0.002}}, Guard::None, "Back_body_red", '<', 0.7, nullptr, 0, {}},
       {{{"BAck_cream_body", 0.002}}, Guard::BelowOne, "BAck_cream_body", '>', 0.9, nullptr, 0, {{"BAck_cream_body", 1.0f}, {"Back_body_red", 1.0f}}},
       {{{"BAck_cream_body", -0.001}, {"Back_body_red", -0.001}}, Guard::AboveZero, "BAck_cream_body", 'l', 0.01, nullptr, 0, {{"BAck_cream_body", 0.0f}, {"Back_body_red", 0.0f}}}}},
     true, "HM_Burn_BoyFront", 1.7, {{{900, 400}, {835, 615}, {535, 244}}}},
    {"BrideFront", Scene::BrideFront,
     {{{{{"injuris", -0.001}}, Guard::None, "injuris", '<', 0.7, nullptr, 0, {}},
       {{{"mask", 0.002}, {"injuris", -0.001}}, Guard::None, "mask", '>', 0.9, "injuris", 0.1, {{"mask", 1.0f}, {"injuris", 0.0f}}},
       {{{"mask", -0.001}}, Guard::None, "mask", 'l', 0.01, nullptr, 0, {{"mask", 0.0f}}}}},
     false, "", 0, {{{900, 550}, {900, 550}, {520, 200}}}},
    {"GroomFront", Scene::GroomFront,
     {{{{{"Body_red2", -0.001}, {"Face_red2", -0.003}}, Guard::None, "Body_red2", '<', 0.7, nullptr, 0, {}},
       {{{"Body_colour", 0.002}, {"Body_red2", -0.001}}, Guard::None, "Body_colour", '>', 0.9, "Body_red2", 0.1, {{"Body_colour", 1.0f}, {"Body_red2", 0.0f}, {"Face_red2", 0.0f}}},
       {{{"Body_colour", -0.001}}, Guard::None, "Body_colour", 'l', 0.01, nullptr, 0, {{"Body_colour", 0.0f}}}}},
     false, "HoneyMoonBeachCream1", 0.7, {{{900, 550}, {900, 550}, {520, 200}}}},
};
// clang-format on

using Alphas = std::map<std::string, float>;

bool guardHolds(const PhaseCase& p, const Alphas& a)
{
    const float v = a.at(p.endSlot);
    return p.guard == Guard::None || (p.guard == Guard::BelowOne ? v < 1.0f : v > 0.0f);
}

bool ended(const PhaseCase& p, const Alphas& a)
{
    const double v = static_cast<double>(a.at(p.endSlot));
    const bool main = p.compare == '<'   ? v < p.threshold
                      : p.compare == '>' ? v > p.threshold
                                         : v <= p.threshold;
    return (guardHolds(p, a) && main) || (p.orSlot && static_cast<double>(a.at(p.orSlot)) < p.orBelow);
}

// One counted move: each step added in double precision and kept as a float.
void count(const PhaseCase& p, Alphas& a)
{
    if (!guardHolds(p, a)) return;
    for (const Step& s : p.steps)
        a[s.slot] = static_cast<float>(static_cast<double>(a[s.slot]) + s.amount);
}

// The move on which the phase ends.
int movesToEnd(const PhaseCase& p, Alphas a)
{
    for (int n = 1; n < 10000; ++n) {
        count(p, a);
        if (ended(p, a)) return n;
    }
    return -1;
}

class BurnCareViewTest : public honeymoontest::HoneymoonFixture,
                         public ::testing::WithParamInterface<CareCase> {
  protected:
    BurnCareView* open(Scene scene)
    {
        RunningLevel = 15;
        switch (scene) {
        case Scene::BrideBack:
            view_ = show<HoneymoonBurnView>();
            break;
        case Scene::GroomBack:
            view_ = show<HoneymoonBurnViewBoy>();
            break;
        case Scene::BrideFront:
            SelectedSunScreen = 2;
            view_ = show<HM_Burn_GirlFront>();
            break;
        case Scene::GroomFront:
            view_ = show<HM_Burn_BoyFront>();
            break;
        }
        return view_;
    }
    // Opens the scene and waits for the shower's entrance (the bride's back: through the
    // chooser, bottle 1).
    void openReady(Scene scene)
    {
        open(scene);
        if (scene == Scene::BrideBack) {
            auto* back = static_cast<HoneymoonBurnView*>(view_);
            tapNode(back->sunscreenChooser->bottles[0]);
        }
        advance(2.2);
    }
    Alphas alphas(const PhaseCase& p) const
    {
        Alphas a;
        for (const Step& s : p.steps)
            a[s.slot] = view_->slotAlpha(s.slot);
        a[p.endSlot] = view_->slotAlpha(p.endSlot);
        if (p.orSlot) a[p.orSlot] = view_->slotAlpha(p.orSlot);
        return a;
    }
    engine::Sprite* tool(int phase) const
    {
        return phase == 0 ? view_->showerSprite : phase == 1 ? view_->creamSprite : view_->rubHand;
    }
    Vec2 body() const { return centreOf(view_->bodySkeleton); }
    // Whether any of the node's box lies in the window.
    bool onScreen(const engine::Node* node) const
    {
        const engine::Rect box = node->getBoundingBox();
        const Vec2 low = node->getParent()->convertToWorldSpace({box.getMinX(), box.getMinY()});
        const Vec2 high = node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        const engine::Size win = director()->getWinSize();
        return high.x > 0 && low.x < win.width && high.y > 0 && low.y < win.height;
    }

    BurnCareView* view_ = nullptr;
};

// Each phase: N - 1 counted moves give the model's alphas and leave the phase open; move N ends
// it (the tool goes, the next comes, the slots take their end values); at the end the next
// scene opens (or the bride's choice shows).
TEST_P(BurnCareViewTest, EachPhaseEndsOnExactlyItsMove)
{
    const CareCase& c = GetParam();
    openReady(c.scene);
    for (int phase = 0; phase < 3; ++phase) {
        SCOPED_TRACE(phase);
        const PhaseCase& p = c.phases[static_cast<std::size_t>(phase)];
        Alphas model = alphas(p);
        const int n = movesToEnd(p, model);
        ASSERT_GT(n, 1);
        for (int i = 0; i < n - 1; ++i)
            count(p, model);

        down(centreOf(tool(phase)), view_);
        ASSERT_EQ(view_->BurnToolMode, phase + 1);
        const double burstsBefore = playCount("ToolCompleteParticle.mp3");
        moves(body(), n - 1, view_);
        for (const auto& [slot, alpha] : model)
            EXPECT_EQ(view_->slotAlpha(slot.c_str()), alpha) << slot;
        EXPECT_EQ(view_->carePhase, phase);
        EXPECT_EQ(view_->BurnToolMode, phase + 1);

        moves(body(), 1, view_);
        EXPECT_EQ(view_->carePhase, phase + 1);
        EXPECT_EQ(view_->BurnToolMode, BurnCareView::kNoTool);
        for (const auto& [slot, alpha] : p.setAtEnd)
            EXPECT_EQ(view_->slotAlpha(slot.c_str()), alpha) << slot;
        EXPECT_EQ(playCount("ToolCompleteParticle.mp3") - burstsBefore, c.toolBursts ? 1 : 0);
        // The ended phase's tool flies off; later moves of this touch count nothing.
        EXPECT_GT(tool(phase)->getNumberOfRunningActions(), 0u);
        const Alphas after = alphas(p);
        moves(body(), 3, view_);
        EXPECT_EQ(alphas(p), after);
        up(body(), view_);
        advance(1.1);
    }
    EXPECT_EQ(playCount("PhaseCompleteParticle.mp3"), 1);
    if (*c.next) {
        advance(c.nextDelay);
        EXPECT_EQ(lastReplacement(), c.next);
    } else {
        EXPECT_EQ(static_cast<HM_Burn_GirlFront*>(view_)->goSwimButton->getScale(), 1.0f);
    }
}

// A tool flying in (the shower's entrance, the next tool's hand-over) or out (the ended phase's
// tool, whose eased flight first swings back over the body) takes no touch: the touch holds no
// tool and its moves count nothing. Each phase ends once, and an ended phase's tool ends up
// off-screen.
TEST_P(BurnCareViewTest, AToolInFlightTakesNoTouch)
{
    const CareCase& c = GetParam();
    const double built = now();
    open(c.scene);
    if (c.scene == Scene::BrideBack)
        tapNode(static_cast<HoneymoonBurnView*>(view_)->sunscreenChooser->bottles[0]);
    const auto probe = [this](const engine::Sprite* flying) {
        ASSERT_TRUE(onScreen(flying));
        down(centreOf(flying), view_);
        EXPECT_EQ(view_->BurnToolMode, BurnCareView::kNoTool);
        moves(body(), 5, view_);
        up(body(), view_);
    };
    advanceTo(built + 1.8);
    probe(view_->showerSprite);
    advanceTo(built + 2.2);

    for (int phase = 0; phase < 3; ++phase) {
        SCOPED_TRACE(phase);
        const PhaseCase& p = c.phases[static_cast<std::size_t>(phase)];
        const int bursts = playCount("ToolCompleteParticle.mp3");
        down(centreOf(tool(phase)), view_);
        ASSERT_EQ(view_->BurnToolMode, phase + 1);
        moves(body(), movesToEnd(p, alphas(p)), view_);
        up(body(), view_);
        ASSERT_EQ(view_->carePhase, phase + 1);
        const Alphas ended = alphas(p);

        advance(0.1);
        probe(tool(phase));
        if (phase < 2) {
            advance(0.6);
            probe(tool(phase + 1));
        }
        EXPECT_EQ(view_->carePhase, phase + 1);
        EXPECT_EQ(alphas(p), ended);
        EXPECT_EQ(playCount("ToolCompleteParticle.mp3") - bursts, c.toolBursts ? 1 : 0);
        advance(1.1);
        EXPECT_FALSE(onScreen(tool(phase)));
    }
    EXPECT_EQ(playCount("PhaseCompleteParticle.mp3"), 1);
    if (*c.next) {
        advance(c.nextDelay);
        EXPECT_EQ(lastReplacement(), c.next);
    } else {
        EXPECT_EQ(playCount("Go for swim or sunbathe.mp3"), 1);
    }
}

// Moves outside the skeleton's box change no alpha, but the end test still runs on them.
TEST_P(BurnCareViewTest, MovesOutsideTheBodyCountNothingButStillEndThePhase)
{
    const CareCase& c = GetParam();
    openReady(c.scene);
    const PhaseCase& p = c.phases[0];
    const engine::Rect box = view_->bodySkeleton->getBoundingBox();
    const Vec2 outside{box.getMinX() - 20.0f, box.getMaxY() - 20.0f};
    ASSERT_FALSE(box.containsPoint(outside));

    const Alphas before = alphas(p);
    down(centreOf(view_->showerSprite), view_);
    moves(outside, 40, view_);
    EXPECT_EQ(alphas(p), before);
    EXPECT_EQ(view_->carePhase, 0);

    // Past the threshold by other means, the next move ends the phase wherever it is.
    view_->bodySkeleton->findSlot(p.endSlot)->getColor().a = 0.5f;
    moves(outside, 1, view_);
    EXPECT_EQ(view_->carePhase, 1);
}

// A tool let go mid-phase returns to its rest place (the cream to its rest image, its sound
// stopped; the shower's water keeps sounding) and the next touch goes on counting.
TEST_P(BurnCareViewTest, ReleasingMidPhaseKeepsTheProgress)
{
    const CareCase& c = GetParam();
    openReady(c.scene);
    for (int phase = 0; phase < 3; ++phase) {
        SCOPED_TRACE(phase);
        const PhaseCase& p = c.phases[static_cast<std::size_t>(phase)];
        Alphas model = alphas(p);
        const int n = movesToEnd(p, model);
        const int first = n / 2;

        down(centreOf(tool(phase)), view_);
        moves(body(), first, view_);
        const Alphas kept = alphas(p);
        up(body(), view_);
        EXPECT_TRUE(view_->levelButton->isVisible());
        EXPECT_EQ(view_->BurnToolMode, BurnCareView::kNoTool);
        if (phase == 0) {
            EXPECT_TRUE(loopSounding("Shower.mp3"));
        } else {
            EXPECT_FALSE(loopSounding(phase == 1 ? "gel apply.mp3" : "gel rub.mp3"));
        }
        advance(1.1);
        const Vec2 rest = tool(phase)->getPosition();
        EXPECT_NEAR(rest.x, c.rests[static_cast<std::size_t>(phase)].x, 0.5f);
        EXPECT_NEAR(rest.y, c.rests[static_cast<std::size_t>(phase)].y, 0.5f);
        EXPECT_EQ(alphas(p), kept);

        down(centreOf(tool(phase)), view_);
        EXPECT_FALSE(view_->levelButton->isVisible());
        moves(body(), n - first - 1, view_);
        EXPECT_EQ(view_->carePhase, phase);
        moves(body(), 1, view_);
        EXPECT_EQ(view_->carePhase, phase + 1);
        up(body(), view_);
        advance(1.1);
    }
}

// Nothing that starts the water outlives the scene: Level or Next during the shower's entrance
// (before the water starts) leaves no water sounding, ever; and water that sounds when the
// scene goes by any way is stopped.
TEST_P(BurnCareViewTest, LeavingNeverLeavesTheWaterRunning)
{
    const CareCase& c = GetParam();
    for (const bool next : {false, true}) {
        SCOPED_TRACE(next ? "Next" : "Level");
        open(c.scene);
        if (c.scene == Scene::BrideBack) {
            // The chooser's close would start the water 1.5 s after the bottle tap.
            tapNode(static_cast<HoneymoonBurnView*>(view_)->sunscreenChooser->bottles[1]);
        }
        advance(0.5);
        tapNode(next ? view_->nextButton : view_->levelButton);
        const double left = now();
        advance(3.0);
        EXPECT_EQ(playTime("Shower.mp3", left), -1.0);
        EXPECT_FALSE(loopSounding("Shower.mp3"));
        EXPECT_EQ(RunningLevel, next ? 16 : 15);
    }

    // The water sounding as the scene is replaced directly.
    openReady(c.scene);
    ASSERT_TRUE(loopSounding("Shower.mp3"));
    director()->replaceScene(engine::Scene::create());
    advanceFrames(2);
    EXPECT_FALSE(loopSounding("Shower.mp3"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, BurnCareViewTest, ::testing::ValuesIn(kCareCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
