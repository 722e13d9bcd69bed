// The hair designs on the one scene engine, driven by touches as a player would, on the
// placeholder pack. The step tables are checked against what the tables say of themselves
// (kinds, images, praise, scales), every row is set up and checked on the scene's sprites, and
// each design is played from its first stroke to its final step.

#include "engine/action/Action.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/scene/RenderTexture.hpp"

#include "game/hair/HairFixture.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/HintAnimation.hpp"
#include "game/toolkit/ParticleSetup.hpp"

#include <map>
#include <set>
#include <utility>

namespace {

using engine::Sprite;
using engine::Vec2;
using hairtest::HairSceneTest;
using hairtest::kDesigns;

constexpr const char* kWrong = "incorrect.mp3";
constexpr const char* kToolBurst = "ToolCompleteParticle.mp3";
constexpr const char* kLevelBurst = "PhaseCompleteParticle.mp3";
constexpr const char* kFinalLine = "Wow! a wonderful hairstyle is ready.mp3";

void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

class HairDesignTest : public HairSceneTest {
  protected:
    // Goes straight to `step`, as the continuation of the step before it would.
    void jumpTo(HairDesign& design, int step)
    {
        design.nextStep = step;
        design.Hide_Intersection();
        design.HairComb(step);
    }
};

class HairDesignEach : public HairDesignTest, public ::testing::WithParamInterface<hairtest::Design> {};

std::string caseName(const ::testing::TestParamInfo<hairtest::Design>& info)
{
    return hairtest::designName(info.param.number);
}

// --- The step tables -----------------------------------------------------------------------------

// What the tables say of themselves, design by design.
struct TableFacts {
    int design;
    int finalStep;
    std::set<int> itemSteps;  // every other step but the final one is a stroke
    std::map<int, int> imagesNotTheirOwn;
    std::set<int> withoutPraise;
    int tokenLimit;
};
const TableFacts kTableFacts[] = {
    {1, 21, {8, 16, 18, 20}, {{19, 18}, {20, 19}, {21, 19}}, {1, 19}, 19},
    {2, 27, {8, 16, 18, 22, 24, 26}, {{23, 22}, {24, 23}, {25, 23}, {26, 24}, {27, 24}}, {1, 19}, 39},
    {3, 11, {2, 10}, {{11, 10}}, {1}, 19},
    {4, 22, {2, 21}, {{22, 21}}, {1, 19}, 39},
};

TEST_F(HairDesignTest, StepTablesHoldTheirStepsInOrderWithTheirKindsImagesAndPraise)
{
    for (const TableFacts& facts : kTableFacts) {
        HairDesign* design = openDesign(facts.design);
        const HairDesignData& data = design->data();
        const std::string name = hairtest::designName(facts.design);
        ASSERT_EQ(data.finalStep, facts.finalStep) << name;
        ASSERT_EQ(static_cast<int>(data.steps.size()), facts.finalStep) << name;
        EXPECT_EQ(std::set<int>(data.stepsWithoutPraise.begin(), data.stepsWithoutPraise.end()),
                  facts.withoutPraise)
            << name;
        EXPECT_EQ(data.strokeTokenLimit, facts.tokenLimit) << name;
        for (const HairStep& row : data.steps) {
            const std::string where = name + " step " + std::to_string(row.step);
            EXPECT_EQ(row.step, &row - data.steps.data() + 1) << where;
            const HairStepKind kind = row.step == facts.finalStep          ? HairStepKind::Final
                                      : facts.itemSteps.contains(row.step) ? HairStepKind::Item
                                                                           : HairStepKind::Stroke;
            EXPECT_EQ(row.kind, kind) << where;
            const auto other = facts.imagesNotTheirOwn.find(row.step);
            EXPECT_EQ(row.image, other == facts.imagesNotTheirOwn.end() ? row.step : other->second) << where;
            if (row.kind == HairStepKind::Stroke) {
                EXPECT_LE(row.step, facts.tokenLimit) << where << ": its token is a stroke token";
                EXPECT_GE(row.guide, 1) << where;
                EXPECT_LE(row.guide, data.arrowGuides) << where;
                // The first stroke's corridor is the narrow one; every later one is stretched.
                if (row.step == 1) {
                    EXPECT_EQ(row.corridor.scale, Vec2(1, 1)) << where;
                } else {
                    EXPECT_TRUE(row.corridor.scale.y == 5.0f || row.corridor.scale.y == 8.0f) << where;
                }
            }
            if (row.kind == HairStepKind::Item) {
                EXPECT_EQ(plateItem(*design, row.item).next, row.step + 1) << where << ": the item leads on";
            }
        }
    }
}

TEST_F(HairDesignTest, StepTablesKeepTheirDesignsPeculiarities)
{
    const auto steps = [this](int number) { return openDesign(number)->data().steps; };
    // HairDesign1's arrow guide 2 is mirrored from step 7 to step 15, so its right-to-left strokes
    // point the way of their swapped dots.
    for (const HairStep& row : steps(1))
        if (row.kind == HairStepKind::Stroke && row.guide == 2) {
            EXPECT_EQ(row.arrow.scale.x, row.step >= 7 && row.step <= 15 ? -1.0f : 1.0f) << row.step;
        }
    // HairDesign2's step 19 repeats step 17 exactly.
    const auto two = steps(2);
    const HairStep &s17 = two[16], &s19 = two[18];
    EXPECT_EQ(s19.arrow.point, s17.arrow.point);
    EXPECT_EQ(s19.startDot, s17.startDot);
    EXPECT_EQ(s19.midDot, s17.midDot);
    EXPECT_EQ(s19.endDot, s17.endDot);
    EXPECT_EQ(s19.corridor.point, s17.corridor.point);
    // HairDesign4's corridor keeps the x scale 0.5 from step 5 to the end.
    for (const HairStep& row : steps(4))
        if (row.kind == HairStepKind::Stroke && row.step >= 5) {
            EXPECT_EQ(row.corridor.scale.x, 0.5f) << row.step;
        }
}

// Every row of every table, set up as its continuation would and read back from the sprites.
TEST_P(HairDesignEach, HairCombSetsUpEveryRowAndParksTheOtherGuides)
{
    HairDesign* design = openDesign(GetParam().number);
    const HairDesignData& data = design->data();
    for (const HairStep& row : data.steps) {
        const std::string where = "step " + std::to_string(row.step);
        design->Hide_Intersection();
        const std::mt19937 before = engine::Random::generator();
        const double mark = now();
        design->HairComb(row.step);
        const bool praised = engine::Random::generator() != before;
        EXPECT_EQ(praised,
                  !std::count(data.stepsWithoutPraise.begin(), data.stepsWithoutPraise.end(), row.step))
            << where;
        EXPECT_TRUE(shows(design->hairSprite, getFormatedString(data.hairImagePattern, row.image))) << where;
        EXPECT_EQ(design->armedStep, row.step) << where;
        for (std::size_t g = 0; g < design->arrowGuides.size(); ++g) {
            const Sprite* arrow = design->arrowGuides[g];
            if (row.kind == HairStepKind::Stroke && static_cast<int>(g) + 1 == row.guide) {
                expectNear(arrow->getPosition(), row.arrow.point, where + " arrow");
                EXPECT_EQ(arrow->getRotation(), row.arrow.rotation) << where;
                EXPECT_EQ(Vec2(arrow->getScaleX(), arrow->getScaleY()), row.arrow.scale) << where;
            } else {
                EXPECT_TRUE(parked(arrow)) << where << " arrow " << g + 1;
            }
        }
        if (design->fourthDot) {
            EXPECT_TRUE(parked(design->fourthDot)) << where;
        }
        if (row.kind == HairStepKind::Stroke) {
            expectNear(design->startDot->getPosition(), row.startDot, where + " start dot");
            expectNear(design->midDot->getPosition(), row.midDot, where + " mid dot");
            expectNear(design->endDot->getPosition(), row.endDot, where + " end dot");
            expectNear(design->corridorGuide->getPosition(), row.corridor.point, where + " corridor");
            EXPECT_EQ(design->corridorGuide->getRotation(), row.corridor.rotation) << where;
            EXPECT_EQ(Vec2(design->corridorGuide->getScaleX(), design->corridorGuide->getScaleY()),
                      row.corridor.scale)
                << where;
            // On the pack the three dots lie inside the corridor, apart from each other.
            const engine::Rect corridor = design->corridorGuide->getBoundingBox();
            for (const Vec2& dot : {row.startDot, row.midDot, row.endDot})
                EXPECT_TRUE(corridor.containsPoint(dot)) << where << ": a dot outside the corridor";
            EXPECT_FALSE(design->startDot->getBoundingBox().intersectsRect(design->endDot->getBoundingBox()))
                << where;
            EXPECT_FALSE(design->midDot->getBoundingBox().intersectsRect(design->endDot->getBoundingBox()))
                << where;
            EXPECT_EQ(parked(design->combSprite), row.step != 1) << where;
        } else {
            for (const Sprite* guide :
                 {design->startDot, design->midDot, design->endDot, design->corridorGuide})
                EXPECT_TRUE(parked(guide)) << where;
        }
        if (row.kind == HairStepKind::Item) {
            // The plate slides in and the item stands on it 0.3 s after the call.
            advance(0.3);
            const Sprite* item = itemSprite(*design, plateItem(*design, row.item));
            expectNear(item->getPosition(), design->platePoint(), where + " item");
            expectNear(design->handPlate->getPosition(), design->plateEntryPoint(), where + " plate");
            design->HandPlateExit();
            itemSprite(*design, plateItem(*design, row.item))->setPosition(OffscreenPosition);
        }
        if (row.kind == HairStepKind::Final) {
            // Only the final line is heard, the Level button pulses at once and the burst starts
            // 0.02 s later.
            for (const auto& r : audio_->records("playEffect"))
                if (r.time >= mark && r.file != kFinalLine) {
                    EXPECT_TRUE(stopped(r.id)) << r.file << " heard";
                }
            EXPECT_NE(playTime(kFinalLine, mark), -1.0);
            EXPECT_NE(design->levelButton->getActionByTag(kScaleInOutTag), nullptr);
            EXPECT_EQ(design->background->getNumberOfRunningActions(), 0u);
            advance(0.05);
            EXPECT_GT(playTime(kLevelBurst, mark), mark + 0.019);
            EXPECT_LT(playTime(kLevelBurst, mark), mark + 0.04);
        }
    }
}

TEST_P(HairDesignEach, SceneBuildReportsItselfAndLaysOutTheDesign)
{
    const int number = GetParam().number;
    HairDesign* design = open<HairDesign>(kDesigns[number - 1].createScene);
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"sendScreen", "mainScreenFalse", "hideMore"}));
    ASSERT_FALSE(trace_->events("java").empty());
    EXPECT_EQ(trace_->events("java").front().fieldText("args"),
              "[\"pellucaro : " + hairtest::designName(number) + "\"]");
    const HairDesignData& data = design->data();
    EXPECT_EQ(design->getPosition(), data.layerPosition);
    EXPECT_FLOAT_EQ(design->getScaleX(), 0.8f);
    EXPECT_EQ(static_cast<int>(design->arrowGuides.size()), data.arrowGuides);
    EXPECT_EQ(design->fourthDot != nullptr, number == 4);
    EXPECT_EQ(static_cast<int>(design->rubberBands.size()), data.rubberBands);
    EXPECT_EQ(design->placedPins.size(), data.placedPins.size());
    for (const Sprite* pin : design->placedPins)
        EXPECT_EQ(pin->getOpacity(), 0);
    for (const Sprite* target : design->rubberTargets)
        EXPECT_FALSE(target->isVisible());
    EXPECT_FALSE(design->corridorGuide->isVisible());
    EXPECT_EQ(design->startDot->getScaleX(), 2.0f);
    EXPECT_EQ(design->midDot->getScaleX(), 1.2f);
    EXPECT_TRUE(parked(design->nextButton) && parked(design->backButton));
    // The layer globals are this visit's, and go with the scene.
    ParticleSetup* const particles[] = {P1ParObj, P2ParObj, P3ParObj, P4ParObj};
    HintAnimation* const hints[] = {P1HintObj, P2HintObj, P3HintObj, P4HintObj};
    EXPECT_EQ(particles[number - 1], design->particleLayer);
    EXPECT_EQ(hints[number - 1], design->hintLayer);
    // The opening line at 1 s; touches during the first second are ignored, the Level button's too.
    tap(design->levelButton->getPosition());
    advance(1.0);
    EXPECT_NEAR(playTime("A good hair style can change complete look.mp3"), 1.0, 0.04);
    EXPECT_EQ(playTime("common pick.mp3"), -1.0);
    director()->replaceScene(engine::Scene::create());
    advanceFrames(2);
    EXPECT_EQ(*data.particleLayer, nullptr);
    EXPECT_EQ(*data.hintLayer, nullptr);
}

// Each design from its first stroke to its final step, as a player plays it.
TEST_P(HairDesignEach, PlaysFromTheFirstStrokeToTheFinishedHairstyle)
{
    HairDesign* design = openDesign(GetParam().number);
    const HairDesignData& data = design->data();
    for (const HairStep& row : data.steps) {
        const std::string where = "step " + std::to_string(row.step);
        ASSERT_EQ(design->nextStep, row.step) << where;
        ASSERT_TRUE(shows(design->hairSprite, getFormatedString(data.hairImagePattern, row.image))) << where;
        playStep(*design, row);
        if (row.step == 1) {
            EXPECT_TRUE(parked(design->combSprite));  // slid away, then parked
        }
    }
    EXPECT_EQ(design->nextStep, data.finalStep);
    EXPECT_NE(playTime(kFinalLine), -1.0);
    for (const Sprite* pin : design->placedPins)
        EXPECT_EQ(pin->getOpacity(), 255);
    for (const Sprite* band : design->rubberBands)
        EXPECT_TRUE(parked(band));
    EXPECT_NE(design->levelButton->getActionByTag(kScaleInOutTag), nullptr);
    EXPECT_EQ(playCount(kLevelBurst), 1);
    // The final confetti starts at the window's bottom centre, wherever the design's layer stands.
    const engine::Node* confetti = nullptr;
    for (const engine::Node* child : design->particleLayer->getChildren())
        if (child->getLocalZOrder() == 9990) confetti = child;
    ASSERT_NE(confetti, nullptr);
    const engine::Size win = director()->getWinSize();
    expectNear(design->particleLayer->convertToWorldSpace(confetti->getPosition()), {win.width / 2.0f, 10.0f},
               "confetti");
    // A sound is stopped only while its id is held: no stop call ever names id 0, though items
    // were dragged over many frames.
    const auto stops = audio_->records("stopEffect");
    EXPECT_EQ(std::count_if(stops.begin(), stops.end(), [](const auto& r) { return r.id == 0u; }), 0);
    // Nothing is left to touch but the Level button, and the finished design nags no more: no
    // idle nudge after the last item's or stroke's touch ended, nor after a later touch.
    const double mark = now();
    traceStroke(data.steps.front());
    advance(16.0);
    EXPECT_TRUE(playedSince(mark).empty());
    EXPECT_EQ(design->nextStep, data.finalStep);
}

INSTANTIATE_TEST_SUITE_P(Designs, HairDesignEach, ::testing::ValuesIn(kDesigns), caseName);

// --- Strokes -----------------------------------------------------------------------------------

TEST_F(HairDesignTest, TouchThatBeginsOffTheStartDotDrawsNothingAndPlaysNothing)
{
    HairDesign* design = openDesign(1);
    const HairStep& row = design->data().steps[0];
    const Vec2 brushAtStart = design->brushSprite->getPosition();
    const double mark = now();
    const Vec2 offDot = (row.startDot + row.midDot) * 0.5f;
    down(offDot);
    slide(offDot, row.endDot);
    slide(row.endDot, {700, 200});  // out of the corridor too
    EXPECT_FALSE(design->strokeStarted);
    EXPECT_EQ(design->brushSprite->getPosition(), brushAtStart);
    EXPECT_EQ(design->midReachedStep, 0);
    up({700, 200});
    advance(1.0);
    EXPECT_EQ(design->nextStep, 1);
    EXPECT_TRUE(playedSince(mark).empty());
}

TEST_F(HairDesignTest, LeavingTheCorridorPlaysTheWrongSoundOnceAVisitAndDisarms)
{
    HairDesign* design = openDesign(2);
    const HairStep& row = design->data().steps[0];
    down(row.startDot);
    slide(row.startDot, row.midDot);
    EXPECT_EQ(design->midReachedStep, 1);
    const Vec2 outside = row.midDot + Vec2(200, 0);
    move(outside);
    EXPECT_EQ(playCount(kWrong), 1);
    EXPECT_EQ(design->armedStep, 0);
    EXPECT_EQ(design->midReachedStep, 0);
    // Back on the start dot in the same touch: armed again, and the next exit is silent.
    move(row.startDot);
    EXPECT_EQ(design->armedStep, 1);
    slide(row.startDot, row.midDot);
    move(outside);
    EXPECT_EQ(design->armedStep, 0);
    up(outside);
    advance(0.1);
    // Traced again from the start dot, the stroke finishes, still silent.
    down(row.startDot);
    slide(row.startDot, row.midDot);
    slide(row.midDot, row.endDot);
    EXPECT_EQ(design->nextStep, 2);
    up(row.endDot);
    EXPECT_EQ(playCount(kWrong), 1);
}

TEST_F(HairDesignTest, EndDotWithoutTheMidDotDoesNotFinish)
{
    HairDesign* design = openDesign(1);
    playStep(*design, design->data().steps[0]);
    // Step 2 runs left to right with its mid dot above the line: pass below it.
    const HairStep& row = design->data().steps[1];
    ASSERT_EQ(design->nextStep, 2);
    const Vec2 below = Vec2(row.midDot.x, row.startDot.y - 20);
    down(row.startDot);
    slide(row.startDot, below);
    slide(below, row.endDot);
    EXPECT_EQ(design->armedStep, 3);  // the even token armed on the start dot
    EXPECT_EQ(design->midReachedStep, 0);
    EXPECT_EQ(design->nextStep, 2);
    up(row.endDot);
    advance(1.0);
    EXPECT_EQ(design->nextStep, 2);
    EXPECT_TRUE(shows(design->hairSprite, "Hair_Design1_2.png"));
}

TEST_F(HairDesignTest, FinishedStrokeLeadsOnNineTenthsAfterItsTouchEnds)
{
    HairDesign* design = openDesign(3);
    const HairStep& row = design->data().steps[0];
    down(row.startDot);
    slide(row.startDot, row.midDot);
    slide(row.midDot, row.endDot);
    EXPECT_TRUE(design->strokeDone);
    EXPECT_EQ(design->nextStep, 2);
    // Held, the finished stroke waits; a move away erases the trail without a sound.
    slide(row.endDot, row.endDot + Vec2(300, 0));
    advance(2.0);
    EXPECT_EQ(playCount(kWrong), 0);
    EXPECT_TRUE(shows(design->hairSprite, "Hair_Design3_1.png"));
    const double mark = now();
    up(row.endDot + Vec2(300, 0));
    advanceFrames(1);  // the burst comes at the next scheduler tick
    EXPECT_NEAR(playTime(kToolBurst, mark), mark, 0.04);
    EXPECT_EQ(design->armedStep, 0);
    // The comb slides to the design's target meanwhile, and touches are ignored.
    tap(design->levelButton->getPosition());
    advance(0.8);
    EXPECT_EQ(playTime("common pick.mp3", mark), -1.0);
    EXPECT_FALSE(parked(design->combSprite));
    EXPECT_TRUE(shows(design->hairSprite, "Hair_Design3_1.png"));
    advance(0.1);
    EXPECT_TRUE(shows(design->hairSprite, "Hair_Design3_2.png"));
    EXPECT_TRUE(parked(design->combSprite));
    EXPECT_EQ(design->armedStep, 2);
    EXPECT_FALSE(design->strokeDone);
}

// The step whose token equals the design's largest stroke token arms on its first move, like
// every other odd token.
TEST_F(HairDesignTest, StrokeWhoseTokenIsTheLimitArmsOnItsFirstMove)
{
    HairDesign* design = openDesign(1);
    ASSERT_EQ(design->data().strokeTokenLimit, 19);
    jumpTo(*design, 19);
    const HairStep& row = design->data().steps[18];
    down(row.startDot);
    move(row.startDot + (row.midDot - row.startDot) * 0.1f);
    EXPECT_EQ(design->armedStep, 19);
    EXPECT_NE(design->brushSprite->getPosition(), design->data().brushStart);
    slide(design->touchPoint, row.midDot);
    slide(row.midDot, row.endDot);
    EXPECT_EQ(design->nextStep, 20);
    up(row.endDot);
    advance(0.95);
    EXPECT_TRUE(shows(design->hairSprite, "Hair_Design1_19.png"));
    EXPECT_NE(design->platePin->getNumberOfRunningActions(), 0u);  // step 20 brings the pin
}

// A touch that began on the start dot and ends unfinished: HairDesign1 clears the token (the
// next touch arms as token 1), the others keep it. Either way a mid dot met in the first touch
// lets the second finish at the end dot.
TEST_F(HairDesignTest, UnfinishedTouchKeepsOrClearsTheTokenByDesign)
{
    for (const auto& [number, tokenAfter] :
         {std::pair{1, 0}, std::pair{2, 3}, std::pair{3, 3}, std::pair{4, 3}}) {
        HairDesign* design = openDesign(number);
        const HairStep& row = design->data().steps[2];
        ASSERT_EQ(row.kind, HairStepKind::Stroke);
        jumpTo(*design, 3);
        down(row.startDot);
        slide(row.startDot, row.midDot);
        EXPECT_EQ(design->midReachedStep, 3) << number;
        up(row.midDot);
        EXPECT_EQ(design->armedStep, tokenAfter) << number;
        EXPECT_EQ(design->midReachedStep, 3) << number;
        down(row.startDot);
        move(row.startDot + (row.endDot - row.startDot) * 0.05f);
        EXPECT_EQ(design->armedStep, number == 1 ? 1 : 3) << number;
        // Beside the line from the start to the end dot, on the side away from the mid dot.
        const Vec2 along = (row.endDot - row.startDot).getNormalized();
        const Vec2 normal(-along.y, along.x);
        const float side = (row.midDot - row.startDot).dot(normal) > 0.0f ? -1.0f : 1.0f;
        const Vec2 away = (row.startDot + row.endDot) * 0.5f + normal * (40.0f * side);
        slide(design->touchPoint, away);
        slide(away, row.endDot);
        EXPECT_TRUE(design->strokeDone) << number;
        EXPECT_EQ(design->nextStep, 4) << number;
        up(row.endDot);
    }
}

TEST_F(HairDesignTest, ShortMovesAddUpUntilTheyExceedOneUnit)
{
    HairDesign* design = openDesign(1);
    const HairStep& row = design->data().steps[0];
    down(row.startDot);
    const Vec2 start = design->trailStart;
    move(row.startDot + Vec2(0, -0.6f));
    EXPECT_EQ(design->trailStart, start);  // 0.6 units: nothing drawn
    move(row.startDot + Vec2(0, -1.2f));
    expectNear(design->trailStart, row.startDot + Vec2(0, -1.2f) + HairDesign::kTrailOffset, "trail start");
    // The brush rests on the last stamp: 5 left of and 15 above the finger's path.
    expectNear(design->brushSprite->getPosition(), start + HairDesign::kStampOffset, "last stamp");
}

// --- Items -------------------------------------------------------------------------------------

TEST_F(HairDesignTest, PickedItemShowsTheRingAndAShortDropSlidesBack)
{
    HairDesign* design = openDesign(1);
    jumpTo(*design, 8);
    advance(0.35);
    Sprite* band = design->rubberBands[0];
    const Vec2 plate = design->platePoint();
    for (int pick = 0; pick < 2; ++pick) {
        const double mark = now();
        down(plate);
        EXPECT_EQ(design->heldItem, 1);
        ASSERT_FALSE(playedSince(mark).empty());
        EXPECT_EQ(playedSince(mark).front(), "Tap Button.mp3");
        advance(0.05);
        const Sprite* ring = design->hintLayer->roundRing;
        expectNear(ring->getPosition(), {348, 225}, "ring");
        EXPECT_EQ(ring->getOpacity(), 255);
        slide(plate, plate + Vec2(150, 0));
        expectNear(band->getPosition(), plate + Vec2(150, 100), "dragged band");
        EXPECT_FALSE(design->levelButton->isVisible());
        up(plate + Vec2(150, 0));
        EXPECT_TRUE(design->levelButton->isVisible());
        EXPECT_EQ(design->heldItem, 0);
        EXPECT_EQ(ring->getOpacity(), 0);
        // Touches are ignored while it slides back.
        down(band->getPosition());
        EXPECT_EQ(design->heldItem, 0);
        up(band->getPosition());
        advance(0.5);
        expectNear(band->getPosition(), plate, "back on the plate");
        EXPECT_EQ(design->nextStep, 8);
    }
}

struct PlacingCase {
    const char* name;
    int design;
    int step;
    int pinShown;  // -1 none
};
class HairDesignPlacing : public HairDesignTest, public ::testing::WithParamInterface<PlacingCase> {};

TEST_P(HairDesignPlacing, PlacedItemLeadsToItsNextStepAtTheNextFrame)
{
    const PlacingCase& c = GetParam();
    HairDesign* design = openDesign(c.design);
    jumpTo(*design, c.step);
    const HairStep& row = design->data().steps[static_cast<std::size_t>(c.step - 1)];
    const PlateItem& item = plateItem(*design, row.item);
    advance(0.35);
    down(design->platePoint());
    const double mark = now();
    slide(design->platePoint(), dropPoint(*design, item), 12.0f);
    EXPECT_EQ(design->heldItem, 0);
    EXPECT_TRUE(parked(itemSprite(*design, item)));
    if (item.placement == Placement::MeetsTarget) {
        EXPECT_TRUE(parked(design->rubberTargets[static_cast<std::size_t>(item.target)]));
    }
    for (std::size_t p = 0; p < design->placedPins.size(); ++p)
        EXPECT_EQ(design->placedPins[p]->getOpacity(), static_cast<int>(p) == c.pinShown ? 255 : 0);
    EXPECT_TRUE(design->levelButton->isVisible());
    EXPECT_EQ(design->nextStep, c.step + 1);
    advanceFrames(1);
    EXPECT_EQ(design->armedStep, item.next);
    // The tool burst's sound, unless the final step's burst, asked for before it came, replaces it.
    advanceFrames(3);
    const bool last = item.next == design->data().finalStep;
    EXPECT_EQ(playTime(kToolBurst, mark) != -1.0, !last);
    EXPECT_EQ(playTime(kLevelBurst, mark) != -1.0, last);
    advance(0.3);
    expectNear(design->handPlate->getPosition(), design->plateExitPoint(), "plate gone");
    up(design->touchPoint);
}

INSTANTIATE_TEST_SUITE_P(
    Items, HairDesignPlacing,
    ::testing::Values(PlacingCase{"BandOnTarget", 1, 8, -1}, PlacingCase{"PinOnPoint", 1, 20, 1},
                      PlacingCase{"BandOnPoint", 2, 18, -1}, PlacingCase{"LastPin", 2, 26, 1},
                      PlacingCase{"BandOfDesign3", 3, 2, -1}, PlacingCase{"PinOfDesign4", 4, 21, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// The one plate pin is picked only while nextStep names one of its rows; HairDesign2 tests its
// rows 24, 26, 22 in turn.
TEST_F(HairDesignTest, PinRowsArePickedOnlyAtTheirSteps)
{
    const struct {
        int design;
        int nextStep;
        int held;
    } cases[] = {{1, 18, 3}, {1, 20, 4}, {1, 16, 0}, {1, 19, 0},
                 {2, 22, 6}, {2, 24, 4}, {2, 26, 5}, {2, 23, 0}};
    for (const auto& c : cases) {
        HairDesign* design = openDesign(c.design);
        design->platePin->setPosition(design->platePoint());
        design->nextStep = c.nextStep;
        down(design->platePoint());
        EXPECT_EQ(design->heldItem, c.held) << c.design << " at " << c.nextStep;
        up(design->platePoint() + Vec2(0, 200));
    }
}

// --- Voices --------------------------------------------------------------------------------------

// Praise: a uniform draw from 1 to 13; an odd draw plays its line, an even one stays silent, and
// either way the scene voice playing before is stopped.
TEST_F(HairDesignTest, AppreciationPlaysTheLineOfAnOddDrawAndStopsTheVoiceEitherWay)
{
    const char* const lines[] = {"Hey, you are going great.mp3",
                                 "It's an easy one.mp3",
                                 "Make a braid.mp3",
                                 "Some turns.mp3",
                                 "Some twists.mp3",
                                 "You are doing good.mp3",
                                 "You have got nice skills.mp3"};
    HairDesign* design = openDesign(3);
    std::set<int> parities;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        engine::Random::seed(seed);
        const int draw = engine::Random::randomInt(1, 13);
        engine::Random::seed(seed);
        const unsigned before = design->voiceId;
        const double mark = now();
        design->Appreciation();
        EXPECT_TRUE(stopped(before)) << seed;
        const auto plays = playedSince(mark);
        if (draw % 2 == 1) {
            ASSERT_EQ(plays.size(), 1u) << seed;
            EXPECT_EQ(plays[0], lines[draw / 2]) << "draw " << draw;
            EXPECT_EQ(design->voiceId, idOf(lines[draw / 2]));
        } else {
            EXPECT_TRUE(plays.empty()) << "draw " << draw;
            EXPECT_EQ(design->voiceId, before);
        }
        parities.insert(draw % 2);
        advanceFrames(1);
    }
    EXPECT_EQ(parities.size(), 2u);  // both kinds of draw were seen
}

// --- Level button, idle nudges -----------------------------------------------------------------

TEST_F(HairDesignTest, LevelButtonLeavesForTheMapSixTenthsLater)
{
    HairDesign* design = openDesign(2);
    const double mark = now();
    tap(design->levelButton->getPosition());
    EXPECT_EQ(playedSince(mark), std::vector<std::string>{"common pick.mp3"});
    // Locked from now on: a stroke does nothing.
    const HairStep& first = design->data().steps[0];
    down(first.startDot);
    slide(first.startDot, first.endDot, 20.0f);
    up(first.endDot);
    EXPECT_EQ(design->nextStep, 1);
    const auto count = [this](const char* method) {
        const auto calls = javaCalls();
        return std::count(calls.begin(), calls.end(), method);
    };
    advance(mark + 0.55 - now());
    EXPECT_EQ(count("adshow"), 0);
    advance(0.1);
    EXPECT_EQ(count("adshow"), 1);
    EXPECT_EQ(count("showInterstitialAd"), 1);
    const auto replaces = trace_->events("replace");
    ASSERT_EQ(replaces.size(), 2u);  // the design's own and the level map's
    EXPECT_EQ(replaces.back().fieldText("class"), "LevelScreen");
    EXPECT_EQ(replaces.back().fieldText("transition"), "fade");
    EXPECT_EQ(replaces.back().fieldText("duration"), "0.1");
}

TEST_F(HairDesignTest, IdleNudgeComesFifteenSecondsAfterTheLastTouchBeganOrEnded)
{
    HairDesign* design = openDesign(4);
    const std::set<std::string> nudges = {"Hey she is waiting, where are you_.mp3",
                                          "Hey, she is getting late,hurry up. where are you_.mp3",
                                          "Hey, we are not done yet ,where are you_.mp3"};
    const auto nudgeTimes = [&] {
        std::vector<double> times;
        for (const auto& r : audio_->records("playEffect"))
            if (nudges.contains(r.file)) times.push_back(r.time);
        return times;
    };
    advance(14.0);
    ASSERT_EQ(nudgeTimes().size(), 1u);
    EXPECT_NEAR(nudgeTimes()[0], 15.0, 0.05);
    // A held, moving finger keeps it off; its end restarts the wait. The nudge is stopped once
    // and then forgotten: the frames of moves that follow stop nothing.
    const unsigned nudge = design->idleVoiceId;
    const auto stops = [this](unsigned id) {
        const auto records = audio_->records("stopEffect");
        return std::count_if(records.begin(), records.end(), [id](const auto& r) { return r.id == id; });
    };
    down({900, 100});
    for (int i = 0; i < 20 * 60; ++i)
        move({900.0f + static_cast<float>(i % 2), 100});
    EXPECT_EQ(nudgeTimes().size(), 1u);
    EXPECT_EQ(stops(nudge), 1);
    EXPECT_EQ(stops(0), 0);
    const double lifted = now();
    up({900, 100});
    advance(15.1);
    ASSERT_EQ(nudgeTimes().size(), 2u);
    EXPECT_NEAR(nudgeTimes()[1], lifted + 15.0, 0.05);
}

}  // namespace
