// The makeup chair driven by touches as a player would, on the placeholder asset pack: its build,
// the tools' pick-up, application and return, the hair dryer, praise and completion, the Level
// exit, the pop-up protocol and the blush panel.

#include "ChairFixture.hpp"

#include "engine/core/Log.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/particles/ParticleSystem.hpp"

#include "game/makeup/PaintPopup.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/NodeFactories.hpp"

#include <cstdint>
#include <functional>

namespace {

using engine::Sprite;

void expectNear(const engine::Vec2& actual, const engine::Vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

using engine::Vec2;
using makeuptest::ChairFixture;

constexpr const char* kOpening =
    "Make up will enhance her beauty, so let's help her in doing a trendy make up.mp3";
constexpr const char* kCompleted = "Awesome! this has definitely enhanced her looks and she feels more "
                                   "relaxed than before, thank you so much.mp3";
const std::vector<std::string> kPraise = {"it suits me.mp3", "nice.mp3", "awesome.mp3", "beautiful.mp3"};

class Phase8Test : public ChairFixture {
  protected:
    void SetUp() override
    {
        ChairFixture::SetUp();
        startChair();
    }

    int praiseCount(double from) const
    {
        int n = 0;
        for (const std::string& file : playedSince(from))
            n += static_cast<int>(std::count(kPraise.begin(), kPraise.end(), file));
        return n;
    }
    int shownArrows() const
    {
        int n = 0;
        for (const Sprite* arrow : chair_->targetArrows)
            if (arrow->getPosition() != OffscreenPosition) ++n;
        return n;
    }
    // The spray tool filled with a colour, as a finished mix leaves it.
    void fillSpray(const engine::Color3B& colour)
    {
        isSparyDone = true;
        chair_->sprayChange(colour);
    }
    // Finds the chair's child with `tag` as a paint pop-up.
    PaintPopup* paintPopup(int tag) const { return dynamic_cast<PaintPopup*>(chair_->getChildByTag(tag)); }
};

// Init reports and hides in its order, the layer takes the wide layout, the opening line comes at
// 1.5 s and holds touches for 5.36 s (only the Level button answers), and the back key comes on
// at 3 s.
TEST_F(Phase8Test, BuildsInOrderAndOpensWithItsLineAndHold)
{
    const auto calls = javaCalls(0);
    const std::vector<std::string> expected = {"hideMore", "sendScreen", "mainScreenFalse", "hideMore"};
    auto first = std::search(calls.begin(), calls.end(), expected.begin(), expected.end());
    EXPECT_NE(first, calls.end());
    ASSERT_FALSE(trace_->events("java").empty());
    EXPECT_EQ(trace_->events("java")[0].fieldText("method"), "hideMore");
    EXPECT_FLOAT_EQ(chair_->getScaleX(), 0.8f);
    EXPECT_EQ(chair_->wetHair->getTag(), Phase8::kWetHairStart);
    EXPECT_EQ(chair_->levelButton->getPosition(), Vec2(70, 705));
    EXPECT_FALSE(chair_->keyboardListener->isEnabled());

    advance(1.5);
    EXPECT_NEAR(playTime(kOpening), 1.5, 0.02);
    EXPECT_TRUE(chair_->touchHold);
    // During the hold a tool does not come up.
    tap(toolPoint(LipstickTool));
    EXPECT_FALSE(chair_->toolInHand);
    advance(1.5);
    EXPECT_TRUE(chair_->keyboardListener->isEnabled());
    advance(4.0);  // the hold ends at 6.86 s
    EXPECT_FALSE(chair_->touchBusy);
    down(toolPoint(LipstickTool));
    EXPECT_TRUE(chair_->toolInHand);
}

struct ToolCase {
    const char* name;
    Phase8Tool tool;
    const char* voice;  // the line of the pick-up; nullptr when it is not always one
    int arrows;
    std::function<Sprite*(Phase8*)> inHand;
    Vec2 belowFinger;
};

// Every tool comes up under the finger with its line and its arrows; released away from its
// target it goes back: the in-hand sprite glides home and parks, the panel tool shows again
// 0.5 s later and touches are held 0.7 s.
TEST_F(Phase8Test, EveryToolIsPickedUpAndGoesBackWhenDroppedAwayFromItsTarget)
{
    const ToolCase cases[] = {
        {"spray",
         SprayTool,
         "Apply some Spray.mp3",
         2,
         [](Phase8* c) { return c->movingSprayBottle; },
         {0, 0}},
        {"lipstick", LipstickTool, nullptr, 1, [](Phase8* c) { return c->lipstickInUse; }, {0, -100}},
        {"blush",
         BlushTool,
         "Select a nice shade of blusher.mp3",
         2,
         [](Phase8* c) { return c->blushBrush; },
         {0, 0}},
        {"eye shadow",
         EyeShadowTool,
         "Choose an awesome shade of eye shadow.mp3",
         2,
         [](Phase8* c) { return c->eyeShadowBrush; },
         {0, 0}},
        {"hair dryer",
         HairDryerTool,
         "i need to style my hair.mp3",
         1,
         [](Phase8* c) { return c->dryerInUse; },
         {0, 0}},
    };
    pastOpening();
    fillSpray({10, 20, 30});
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        const double t0 = now();
        const Vec2 at = toolPoint(c.tool);
        Sprite* panelTool = chair_->panelTools[static_cast<std::size_t>(c.tool)];
        down(at);
        EXPECT_TRUE(chair_->toolInHand);
        EXPECT_EQ(chair_->currentTool, c.tool);
        EXPECT_FALSE(panelTool->isVisible());
        EXPECT_FALSE(chair_->levelButton->isVisible());
        expectNear(c.inHand(chair_)->getPosition(), at + c.belowFinger);
        EXPECT_EQ(shownArrows(), c.arrows);
        EXPECT_EQ(playCount("main panel tap.mp3", t0), 1);
        if (c.voice) {
            EXPECT_EQ(playCount(c.voice, t0), 1);
        }

        const Vec2 away{900, 150};
        move(away);
        expectNear(c.inHand(chair_)->getPosition(), away + c.belowFinger);
        up(away);
        EXPECT_TRUE(chair_->levelButton->isVisible());
        EXPECT_FALSE(chair_->toolInHand);
        EXPECT_EQ(shownArrows(), 0);
        EXPECT_TRUE(chair_->touchBusy);
        advance(0.45);
        EXPECT_FALSE(panelTool->isVisible());
        advance(0.1);
        EXPECT_TRUE(panelTool->isVisible());
        EXPECT_EQ(c.inHand(chair_)->getPosition(), OffscreenPosition);
        advance(0.2);
        EXPECT_FALSE(chair_->touchBusy);
    }
}

struct ApplyCase {
    const char* name;
    Phase8Tool tool;
    int arrow;
    std::function<Sprite*(Phase8*)> inHand;
    // Where the tool lands, from the arrow's point and the tool's content size.
    std::function<Vec2(const Vec2&, const engine::Size&)> landing;
};

// A tool that meets its arrow is applied: the arrows are parked at once, yet the tool lands
// where the arrow it met stood (not at the parked point), and its pop-up or panel opens.
TEST_F(Phase8Test, AnAppliedToolLandsWhereItsArrowStood)
{
    const ApplyCase cases[] = {
        {"lipstick", LipstickTool, 0, [](Phase8* c) { return c->lipstickInUse; },
         [](const Vec2& a, const engine::Size& s) { return Vec2(a.x - s.width, a.y - s.height); }},
        {"blush right cheek", BlushTool, 1, [](Phase8* c) { return c->blushBrush; },
         [](const Vec2& a, const engine::Size& s) { return Vec2(a.x - s.width, a.y - s.height); }},
        {"eye shadow", EyeShadowTool, 0, [](Phase8* c) { return c->eyeShadowBrush; },
         [](const Vec2& a, const engine::Size&) { return a + Vec2(-85, -105); }},
        {"spray right side", SprayTool, 1, [](Phase8* c) { return c->movingSprayBottle; },
         [](const Vec2&, const engine::Size&) { return Vec2(800, 415); }},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        startChair();
        pastOpening();
        fillSpray({1, 2, 3});
        const Vec2 finger = toolPoint(c.tool);
        down(finger);
        Sprite* arrow = chair_->targetArrows[static_cast<std::size_t>(c.arrow)];
        const Vec2 arrowAt = arrow->getPosition();
        Sprite* tool = c.inHand(chair_);
        // Bring the tool's box onto the arrow's.
        move(centreOf(arrow) - (centreOf(tool) - finger));
        EXPECT_FALSE(chair_->toolInHand);
        EXPECT_EQ(shownArrows(), 0);
        EXPECT_TRUE(chair_->touchHold);
        advance(0.3);
        const Vec2 landed = tool->getPosition();
        const Vec2 expected = c.landing(chair_->targetPoint(), tool->getContentSize());
        EXPECT_NEAR(landed.x, expected.x, 1.0f);
        EXPECT_NEAR(landed.y, expected.y, 1.0f);
        EXPECT_LT(std::abs(chair_->targetPoint().x - arrowAt.x), 11.0f);  // the arrow bobs by 10
        up(centreOf(arrow));
    }
}

// The dryer counts only moves in its zone, two off the counter each; the hair image changes at
// the 38th and the 88th counted move and the step ends on the 121st. During the moves the dryer
// stays in hand and no hold starts; at the end it goes back and its loop stops.
TEST_F(Phase8Test, HairDryerDriesTheHairOverItsCountedMoves)
{
    pastOpening();
    down(toolPoint(HairDryerTool));
    const unsigned loop = chair_->dryerSoundId;
    for (const Vec2& outside : {Vec2(490, 600), Vec2(600, 453), Vec2(600, 781), Vec2(700, 300)})
        move(outside);
    EXPECT_EQ(chair_->wetHair->getTag(), Phase8::kWetHairStart);
    EXPECT_EQ(shownArrows(), 1);

    const double t0 = now();
    for (int n = 1; n <= 121; ++n) {
        move(n % 2 ? Vec2(600, 600) : Vec2(620, 610));
        if (n == 37) {
            EXPECT_TRUE(shows(chair_->wetHair, "P8_dirtHair_1.png"));
        }
        if (n == 38) {
            EXPECT_TRUE(shows(chair_->wetHair, "P8_dirtHair_2.png"));
        }
        if (n == 87) {
            EXPECT_TRUE(shows(chair_->wetHair, "P8_dirtHair_2.png"));
        }
        if (n == 88) {
            EXPECT_TRUE(shows(chair_->wetHair, "P8_dirtHair_3.png"));
        }
        if (n == 120) {
            EXPECT_EQ(chair_->wetHair->getTag(), 15);
            EXPECT_TRUE(chair_->toolInHand);
            EXPECT_FALSE(chair_->touchHold);
            EXPECT_FALSE(chair_->MakeupStepFlags[HairDryerTool]);
            EXPECT_EQ(chair_->hairWater->getOpacity(), 255 - 120);
        }
    }
    EXPECT_TRUE(chair_->MakeupStepFlags[HairDryerTool]);
    EXPECT_EQ(chair_->wetHair->getTag(), 0);
    EXPECT_FALSE(chair_->wetHair->isVisible());
    EXPECT_FALSE(chair_->hairWater->isVisible());
    for (const engine::ParticleSystem* drops : chair_->dropEmitters)
        EXPECT_FALSE(drops->isActive());
    EXPECT_FALSE(chair_->toolInHand);
    EXPECT_TRUE(stopped(loop));
    EXPECT_EQ(praiseCount(t0), 1);
    move(Vec2(600, 600));
    up(Vec2(600, 600));
    EXPECT_EQ(praiseCount(t0), 1);

    // Dry hair: the dryer still comes up, without its arrow, and the zone counts no more.
    advance(1.0);
    down(toolPoint(HairDryerTool));
    EXPECT_TRUE(chair_->toolInHand);
    EXPECT_EQ(shownArrows(), 0);
    move(Vec2(600, 600));
    EXPECT_EQ(chair_->wetHair->getTag(), 0);
    up(Vec2(600, 600));
}

// A tool picked up before the opening line's hold and released during it still goes back, and
// a dryer loop still held is stopped before the next one starts.
TEST_F(Phase8Test, AToolInHandAlwaysGoesBackAndTheDryerLoopNeverDoubles)
{
    advance(1.0);
    down(toolPoint(HairDryerTool));
    const unsigned firstLoop = chair_->dryerSoundId;
    advance(1.0);  // the opening line's hold starts meanwhile
    ASSERT_TRUE(chair_->touchHold);
    up(Vec2(900, 150));
    EXPECT_FALSE(chair_->toolInHand);
    EXPECT_TRUE(stopped(firstLoop));
    advance(0.6);
    EXPECT_TRUE(chair_->panelTools[HairDryerTool]->isVisible());

    pastOpening();
    const unsigned stale =
        engine::SimpleAudioEngine::getInstance()->playEffect("hair dryer.mp3", true, 1.0f, 0.0f, 1.0f);
    chair_->dryerSoundId = stale;
    down(toolPoint(HairDryerTool));
    EXPECT_TRUE(stopped(stale));
    EXPECT_NE(chair_->dryerSoundId, stale);
    up(Vec2(900, 150));
}

// Every step's end sparkles and praises, even within 3 s of the last praise; the scene completes
// once, 0.6 s after the last of the five steps, and a later step only sparkles and praises.
TEST_F(Phase8Test, EveryStepPraisesAndTheSceneCompletesOnce)
{
    pastOpening();
    double t0 = now();
    chair_->ToolDone();
    advance(0.5);
    chair_->ToolDone();
    EXPECT_EQ(praiseCount(t0), 2);
    advance(1.0);
    EXPECT_EQ(playCount(kCompleted), 0);
    EXPECT_EQ(chair_->completeButton->getOpacity(), 0);

    chair_->MakeupStepFlags = {true, true, true, true, true};
    chair_->ToolDone();
    advance(0.55);
    EXPECT_EQ(playCount(kCompleted), 0);
    advance(0.1);
    EXPECT_EQ(playCount(kCompleted), 1);
    EXPECT_TRUE(chair_->completionShown);
    EXPECT_EQ(chair_->completeButton->getOpacity(), 255);
    EXPECT_EQ(chair_->checkPanel->getPosition(), OffscreenPosition);

    t0 = now();
    chair_->ToolDone();
    advance(1.0);
    EXPECT_EQ(playCount(kCompleted), 1);
    EXPECT_EQ(praiseCount(t0), 1);

    // The complete button: phase particles with their sound, then 200 s in which only the Level
    // button answers.
    advance(3.0);
    t0 = now();
    tap(centreOf(chair_->completeButton));
    advance(0.1);
    EXPECT_EQ(playCount("PhaseCompleteParticle.mp3", t0), 1);
    EXPECT_EQ(chair_->completeButton->getPosition(), OffscreenPosition);
    advance(100.0);
    tap(toolPoint(LipstickTool));
    EXPECT_FALSE(chair_->toolInHand);
}

// The Level button does nothing while a pop-up is open; otherwise it stops the effects, swells,
// switches the whole event dispatch off and fades to the level map at once; the 2-s lock on the
// background keeps a second tap out.
TEST_F(Phase8Test, LevelButtonLeavesOnceAndNotWhileAPopupIsOpen)
{
    pastOpening();
    const Vec2 level = centreOf(chair_->levelButton);
    Sprite* blocker = Sprite::create();
    chair_->addChild(blocker, 0, OpenPopupTag);
    tap(level);
    EXPECT_EQ(playCount("Other button.mp3"), 0);
    blocker->removeFromParent();

    down(level);
    EXPECT_EQ(playCount("Other button.mp3"), 1);
    EXPECT_EQ(audio_->records("stopAllEffects").size(), 1u);
    EXPECT_EQ(chair_->chairBackground->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
    const auto replaces = trace_->events("replace");
    EXPECT_EQ(replaces.back().fieldText("class"), "LevelScreen");
    EXPECT_EQ(replaces.back().fieldText("duration"), "0.1");
    chair_->onTouchesBegan(nullptr, nullptr);  // a tap that still reached the chair
    EXPECT_EQ(playCount("Other button.mp3"), 1);
    advance(0.3);
    ASSERT_FALSE(trace_->events("scene").empty());
    EXPECT_EQ(trace_->events("scene").back().fieldText("class"), "LevelScreen");
}

// --- The pop-up protocol ---

// A paint pop-up is added with tag 444, takes 333 as it grows in (the chair then ignores every
// touch) and 1 when Done closes it, after which the chair takes touches again.
TEST_F(Phase8Test, PaintPopupTagsBlockTheChairUntilDone)
{
    pastOpening();
    chair_->openPopup(EyeShadowTool + 1);
    PaintPopup* popup = paintPopup(OpenPopupTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(chair_->getChildByTag(MakeupPopupTag), nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 1000000);
    EXPECT_EQ(chair_->popupBackdrop->getOpacity(), 255);
    EXPECT_TRUE(chair_->isPopupOpen());
    advance(2.0);
    tap(toolPoint(LipstickTool));
    EXPECT_FALSE(chair_->toolInHand);

    const double t0 = now();
    tap(centreOf(popup->doneButton), popup);
    EXPECT_EQ(popup->getTag(), 1);
    EXPECT_FALSE(chair_->isPopupOpen());
    EXPECT_EQ(chair_->popupBackdrop->getOpacity(), 0);
    EXPECT_EQ(chair_->eyeShadowPaintLeft->getOpacity(), 255);
    EXPECT_EQ(chair_->eyeShadowPaintLeft->getTexture()->getPath(), popup->picturePath());
    EXPECT_TRUE(shows(chair_->characterPieces[9], "P5_Character_9.png"));
    advance(0.25);
    // The step's end 0.2 s after the report, the laugh with the pop-up closed.
    EXPECT_TRUE(chair_->MakeupStepFlags[EyeShadowTool]);
    EXPECT_EQ(praiseCount(t0), 1);
    advance(1.0);
    down(toolPoint(LipstickTool));
    EXPECT_TRUE(chair_->toolInHand);
}

// The reports' z-orders in both orders: the lips go one under the face wherever it stands.
TEST_F(Phase8Test, ReportsOrderTheFaceAndTheLipsInEitherOrder)
{
    struct Case {
        const char* name;
        bool eyeShadowFirst;
        int faceZ;
        int lipsZ;
    };
    for (const Case& c : {Case{"eye shadow first", true, 1, 0}, Case{"lipstick first", false, 1, 2}}) {
        SCOPED_TRACE(c.name);
        startChair();
        const engine::Color3B lashes{9, 8, 7};
        if (c.eyeShadowFirst) chair_->eyeShadowChange(lashes);
        chair_->Change();
        if (!c.eyeShadowFirst) chair_->eyeShadowChange(lashes);
        EXPECT_EQ(chair_->characterPieces[5]->getLocalZOrder(), c.faceZ);
        EXPECT_EQ(chair_->characterPieces[10]->getLocalZOrder(), c.lipsZ);
        EXPECT_TRUE(shows(chair_->characterPieces[10], "P5_Character_10_1.png"));
        EXPECT_EQ(chair_->characterPieces[7]->getColor(), lashes);
        EXPECT_EQ(chair_->characterPieces[8]->getColor(), lashes);
        EXPECT_EQ(chair_->dullLipsOverlay->getOpacity(), 0);
        EXPECT_EQ(chair_->dullEyesOverlay->getOpacity(), 0);
    }
}

// The spray report takes the colour only after a finished mix: then it fills both the panel's
// bottle and the one in hand and clears the sprayed sides; otherwise nothing changes.
TEST_F(Phase8Test, SprayReportTakesTheColourOnlyAfterAFinishedMix)
{
    chair_->hairSideSprayed = {true, true};
    chair_->sprayChange({50, 60, 70});
    EXPECT_EQ(chair_->panelSprayLiquid->getOpacity(), 0);
    EXPECT_FLOAT_EQ(chair_->movingSprayLiquid->getScale(), 0.0f);
    EXPECT_EQ(chair_->hairSideSprayed, (std::array<bool, 2>{true, true}));

    isSparyDone = true;
    chair_->sprayChange({50, 60, 70});
    EXPECT_FALSE(isSparyDone);
    EXPECT_EQ(chair_->sprayColor, (engine::Color3B{50, 60, 70}));
    EXPECT_EQ(chair_->panelSprayLiquid->getOpacity(), 255);
    EXPECT_EQ(chair_->panelSprayLiquid->getColor(), (engine::Color3B{50, 60, 70}));
    EXPECT_EQ(chair_->movingSprayLiquid->getColor(), (engine::Color3B{50, 60, 70}));
    EXPECT_FLOAT_EQ(chair_->movingSprayLiquid->getScale(), 1.0f);
    EXPECT_EQ(chair_->hairSideSprayed, (std::array<bool, 2>{false, false}));
}

// Two sprays empty the bottle; the next tap on the empty tool opens the mixing pop-up and leaves
// the tool on the panel.
TEST_F(Phase8Test, TwoSpraysEmptyTheBottleAndTheNextTapMixesAgain)
{
    pastOpening();
    fillSpray({200, 100, 0});
    for (int side = 0; side < 2; ++side) {
        down(toolPoint(SprayTool));
        Sprite* arrow = chair_->targetArrows[static_cast<std::size_t>(side)];
        move(centreOf(arrow) + chair_->movingSprayBottle->getPosition() -
             centreOf(chair_->movingSprayBottle));
        up(centreOf(arrow));
        advance(2.5);
        EXPECT_EQ(chair_->panelSprayLiquid->getOpacity(), side == 0 ? 255 : 0);
    }
    EXPECT_EQ(chair_->hairSideSprayed, (std::array<bool, 2>{true, true}));
    EXPECT_TRUE(chair_->MakeupStepFlags[SprayTool]);
    EXPECT_FLOAT_EQ(chair_->movingSprayLiquid->getScale(), 0.0f);

    tap(toolPoint(SprayTool));
    EXPECT_FALSE(chair_->toolInHand);
    EXPECT_TRUE(chair_->panelTools[SprayTool]->isVisible());
    EXPECT_NE(chair_->getChildByTag(OpenPopupTag), nullptr);
    EXPECT_EQ(playCount("Use the ingredient shown on the upper panel.mp3"), 1);
}

// A pop-up that could not be built is not added, and the backdrop goes back off.
TEST_F(Phase8Test, APopupThatCannotBeBuiltLeavesTheChairAsItWas)
{
    engine::LogCapture log;
    chair_->openPaintPopup(nullptr, {409, 437});
    EXPECT_EQ(chair_->popupBackdrop->getOpacity(), 0);
    EXPECT_FALSE(chair_->isPopupOpen());
    EXPECT_EQ(log.count("could not be built"), 1u);
}

// The hit test: a point in the box of a sprite at opacity exactly 255 hits it; a hit pulses the
// sprite to 1.1 and back to 1 whatever scale it stood at, and sets touchBusy.
TEST_F(Phase8Test, AHitPulsesTheSpriteToOneTenthOverAndBackToOne)
{
    struct Case {
        float scale;
        std::uint8_t opacity;
        bool hit;
    };
    const Case cases[] = {
        {1.0f, 255, true},
        {0.9f, 255, true},
        {1.3f, 255, true},
        {1.0f, 254, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "scale " << c.scale << ", opacity " << static_cast<int>(c.opacity));
        Sprite* sprite = createSprite(chair_, "Common_Complete.png", {600, 400});
        sprite->setScale(c.scale);
        sprite->setOpacity(c.opacity);
        chair_->touchBusy = false;
        EXPECT_EQ(chair_->checkSpriteInterection(sprite, {600, 400}, false), c.hit);
        EXPECT_EQ(chair_->touchBusy, c.hit);
        advance(0.2);
        EXPECT_NEAR(sprite->getScaleX(), c.hit ? 1.1f : c.scale, 0.01f);
        EXPECT_NEAR(sprite->getScaleY(), c.hit ? 1.1f : c.scale, 0.01f);
        advance(0.3);
        EXPECT_EQ(sprite->getScaleX(), c.hit ? 1.0f : c.scale);
        EXPECT_EQ(sprite->getScaleY(), c.hit ? 1.0f : c.scale);
        sprite->removeFromParent();
    }
}

// --- The blush panel ---

// The blush brush's rub slides the tool panel out and the blush panel in; colours recolour the
// cheeks (a second tap on the chosen one only sparkles), the arrows turn the page, and Done
// completes the step and brings the tool panel back.
TEST_F(Phase8Test, BlushPanelRecoloursTheCheeksAndDoneCompletesTheStep)
{
    pastOpening();
    const float panelHome = chair_->toolPanel->getPositionX();
    const float blushHome = chair_->blushPanelBg->getPositionX() + 1500.0f;
    chair_->openPopup(BlushTool + 1);
    EXPECT_EQ(chair_->popupBackdrop->getOpacity(), 0);
    EXPECT_FALSE(chair_->isPopupOpen());
    advance(1.25);
    down(centreOf(chair_->blushColors[1]));  // held: only the Level button answers
    up(centreOf(chair_->blushColors[1]));
    EXPECT_TRUE(shows(chair_->blushOverlay, "P5_Blush_Use_1.png"));
    advance(0.2);
    EXPECT_NEAR(chair_->blushPanelBg->getPositionX(), blushHome, 0.01f);
    EXPECT_NEAR(chair_->toolPanel->getPositionX(), panelHome - 1500.0f, 0.01f);
    EXPECT_EQ(playCount("main panel tap.mp3", now() - 1.5), 2);  // one sound per batch of slides

    double t0 = now();
    tap(centreOf(chair_->blushColors[1]));
    EXPECT_TRUE(shows(chair_->blushOverlay, "P5_Blush_Use_2.png"));
    EXPECT_EQ(chair_->blushColors[1]->getTag(), 10);
    EXPECT_EQ(chair_->blushColors[0]->getTag(), 1);
    EXPECT_EQ(praiseCount(t0), 1);
    advance(1.0);
    t0 = now();
    tap(centreOf(chair_->blushColors[1]));
    advance(0.05);
    EXPECT_EQ(praiseCount(t0), 0);
    EXPECT_EQ(playCount("ToolCompleteParticle.mp3", t0), 1);

    // Page 2: the disabled up arrow does nothing, the down arrow brings items 6-10.
    advance(1.0);
    tap(centreOf(chair_->blushUpArrow));
    EXPECT_EQ(chair_->blushColors[0]->getOpacity(), 255);
    tap(centreOf(chair_->blushDownArrow));
    advance(0.55);
    EXPECT_EQ(chair_->blushColors[0]->getOpacity(), 0);
    EXPECT_EQ(chair_->blushColors[5]->getOpacity(), 255);
    EXPECT_EQ(chair_->blushUpArrow->getOpacity(), 255);
    EXPECT_EQ(chair_->blushDownArrow->getOpacity(), 150);
    advance(0.2);
    tap(centreOf(chair_->blushColors[7]));
    EXPECT_TRUE(shows(chair_->blushOverlay, "P5_Blush_Use_8.png"));

    advance(1.0);
    t0 = now();
    tap(centreOf(chair_->blushDoneButton));
    EXPECT_TRUE(chair_->MakeupStepFlags[BlushTool]);
    EXPECT_EQ(praiseCount(t0), 1);
    EXPECT_TRUE(chair_->panelTools[BlushTool]->isVisible());
    EXPECT_FLOAT_EQ(chair_->panelTools[BlushTool]->getScale(), 0.9f);
    advance(0.65);
    EXPECT_TRUE(chair_->touchBusy);
    advance(0.1);
    EXPECT_FALSE(chair_->touchBusy);
    advance(0.5);
    EXPECT_NEAR(chair_->toolPanel->getPositionX(), panelHome, 0.01f);
    EXPECT_NEAR(chair_->blushPanelBg->getPositionX(), blushHome - 1500.0f, 0.01f);
}

}  // namespace
