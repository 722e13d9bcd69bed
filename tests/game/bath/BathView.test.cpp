// The bath and spa scene driven by touches through the input driver, as a player would, on the
// placeholder asset pack (its image sizes make the touch areas). Points are taken from the nodes'
// boxes, so the tests follow the layout rather than restate it.

#include "game/bath/BathView.hpp"

#include "engine/core/Trace.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/InputDriver.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/ProgressTimer.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/SceneFixture.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/FormattedString.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Sprite;
using engine::Vec2;

constexpr const char* kTubPour = "water pour in bath tub.mp3";
constexpr const char* kShower = "Shower.mp3";
constexpr const char* kToolBurst = "ToolCompleteParticle.mp3";
constexpr const char* kLevelBurst = "PhaseCompleteParticle.mp3";
constexpr const char* kTap = "Tap Button.mp3";

class BathViewTest : public gametest::SceneFixture {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        bath_ = open<BathView>();
    }

    static Vec2 offscreen() { return OffscreenPosition; }

    // --- Steps a player takes ---
    void fillTub()
    {
        tap(centreIn(bath_->tubTap, bath_));
        advance(3.1);
    }
    // Takes bottle `i` to the hair and waits for the rub hand to fly in.
    void pourShampoo(int i)
    {
        down(centreIn(bath_->shampooBottles[static_cast<std::size_t>(i)], bath_));
        move({410, 684});
        up({410, 684});
        advance(2.5);
    }
    // Holds the rub hand and rubs inside the hair foam `moves` times.
    void rubHair(int moves)
    {
        down(centreIn(bath_->toolSprite, bath_));
        wiggle(centreIn(bath_->hairFoam, bath_), moves);
    }
    // Takes soap bar `i` and rubs `moves` times on each body foam in turn.
    void soapBody(int i, int moves)
    {
        down(centreIn(bath_->soapBars[static_cast<std::size_t>(i)], bath_));
        for (Sprite* foam : bath_->bodyFoams)
            wiggle(centreIn(foam, bath_) - Vec2(0, 50), moves);
    }
    void takeShower() { down(centreIn(bath_->shower, bath_)); }
    // Showers the body foams in turn until the body rinse completes (or `limit` moves).
    int rinseBody(int limit)
    {
        int moves = 0;
        while (!bath_->bodyRinsed && moves < limit) {
            const Sprite* foam = bath_->bodyFoams[static_cast<std::size_t>(moves % 3)];
            move(centreIn(foam, bath_) + Vec2(0, 75));
            ++moves;
        }
        return moves;
    }
    // Takes the towel and wipes each visible drop until none shows.
    void towelOff()
    {
        down(centreIn(bath_->towel, bath_));
        for (int pass = 0; pass < 3 && bath_->isDragging; ++pass)
            for (Sprite* drop : bath_->waterDrops)
                if (drop->isVisible() && bath_->isDragging) move(drop->getPosition() - Vec2(0, 30));
    }
    // The hint hand shows and slides on the segment from `from` to `to` (checked a frame on, when
    // a slide just started has taken its first step).
    void expectHint(const Vec2& from, const Vec2& to)
    {
        advanceFrames(1);
        const Sprite* hand = bath_->indicationHand;
        EXPECT_TRUE(hand->isVisible());
        EXPECT_GT(hand->getNumberOfRunningActions(), 0u);
        const Vec2 p = hand->getPosition(), d = to - from;
        const float t =
            std::clamp(((p.x - from.x) * d.x + (p.y - from.y) * d.y) / d.lengthSquared(), 0.0f, 1.0f);
        EXPECT_LT(p.distance(from + d * t), 1.0f) << "hand at (" << p.x << ", " << p.y << ")";
    }

    BathView* bath_ = nullptr;
};

void expectNear(const Vec2& actual, const Vec2& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The whole bath in a player's order, each step checked as it completes.
TEST_F(BathViewTest, PlayThroughSetsEveryStepAndShowsTheCompletionOnce)
{
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"sendScreen", "mainScreenFalse", "hideMore", "adhide"}));
    advance(6.0);
    EXPECT_NEAR(playTime("She needs to take a refreshing bath. Lets help her.mp3"), 1.0, 0.05);
    EXPECT_NEAR(playTime("Fill the bath tub with the warm water.mp3"), 5.0, 0.05);

    // The tub fills in 3 s, then the hint points from the bottles to the hair.
    double mark = now();
    fillTub();
    EXPECT_EQ(playedSince(mark).at(0), kTap);
    EXPECT_EQ(playedSince(mark).at(1), kTubPour);
    EXPECT_TRUE(stopped(idOf(kTubPour)));
    expectHint({847 * DesignScaleX() + 120, 665}, {454, 680});
    advance(0.5);
    EXPECT_NEAR(playTime("Apply the shampoo.mp3", mark), mark + 3.5, 0.1);
    EXPECT_TRUE(bath_->tubWater->isVisible());
    EXPECT_FALSE(bath_->tubWaterFill->isVisible());
    EXPECT_EQ(bath_->bathStage, 1);
    EXPECT_EQ(bath_->shampooBottles[0]->getOpacity(), 255);

    // Bottle 2 poured on the hair: the drop falls and the rub hand flies in.
    mark = now();
    pourShampoo(1);
    EXPECT_TRUE(shows(bath_->hairFoam, "HairBuble_2.png"));
    EXPECT_EQ(bath_->bathStage, 2);
    EXPECT_FALSE(bath_->isDragging);
    EXPECT_NEAR(playTime("shampoo bottle.mp3", mark), mark + 0.5, 0.1);
    EXPECT_TRUE(shows(bath_->toolSprite, "RubHand.png"));
    expectNear(bath_->toolSprite->getPosition(), {477, 649}, 0.5f);
    EXPECT_TRUE(bath_->shampooBottles[1]->isVisible());

    // 254 rubs bring the foam to 254 and the drop to 1; the next one completes the lather.
    mark = now();
    rubHair(254);
    EXPECT_EQ(bath_->hairFoam->getOpacity(), 254);
    EXPECT_EQ(bath_->getChildByTag(BathView::kShampooDropTag)->getOpacity(), 1);
    EXPECT_FALSE(bath_->shampooDone);
    EXPECT_NE(playTime("shampoo conditioner rub.mp3", mark), -1.0);
    move(centreIn(bath_->hairFoam, bath_));
    EXPECT_TRUE(bath_->shampooDone);
    EXPECT_EQ(bath_->bathStage, 3);
    EXPECT_EQ(bath_->toolSprite->getPosition(), offscreen());
    EXPECT_NE(playTime(kToolBurst, now() - 0.05), -1.0);
    up(centreIn(bath_->hairFoam, bath_));
    expectHint({353, 740}, {478, 565});  // the foam is on the hair: rinse it
    advance(1.0);
    EXPECT_NE(playTime("Add the shower gel into tub.mp3", mark), -1.0);

    // The shower rinses the hair: 253 moves to 1, the next completes; drops show under the spray.
    takeShower();
    EXPECT_EQ(bath_->shower->getLocalZOrder(), 100);
    const unsigned showerId = idOf(kShower);
    EXPECT_EQ(TagSFX, showerId);
    const Vec2 aboveHair =
        centreIn(bath_->hairFoam, bath_) + Vec2(0, bath_->hairFoam->getContentSize().height / 2 + 85);
    wiggle(aboveHair, 253);
    EXPECT_EQ(bath_->hairFoam->getOpacity(), 1);
    EXPECT_FALSE(bath_->hairRinsed);
    mark = now();
    move(aboveHair);
    EXPECT_TRUE(bath_->hairRinsed);
    EXPECT_EQ(bath_->bathStage, 4);
    EXPECT_FALSE(bath_->isDragging);
    EXPECT_TRUE(stopped(showerId));
    EXPECT_EQ(bath_->towel->getOpacity(), 255);
    up(aboveHair);
    expectHint({910 * DesignScaleX() + 120, 481}, {449, 523});  // soap comes next
    advance(1.0);
    expectNear(bath_->shower->getPosition(), {372, 707}, 0.01f);
    EXPECT_EQ(bath_->shower->getLocalZOrder(), 1);
    EXPECT_NE(playTime("Apply some soap.mp3", mark), -1.0);

    // Soap: 254 rubs on each of the three foams, then one more on a full foam.
    soapBody(2, 254);
    EXPECT_FALSE(bath_->soapDone);
    move(centreIn(bath_->bodyFoams[0], bath_) - Vec2(0, 50));
    EXPECT_TRUE(bath_->soapDone);
    EXPECT_EQ(bath_->bathStage, 5);
    for (const Sprite* foam : bath_->bodyFoams)
        EXPECT_EQ(foam->getOpacity(), 255);
    EXPECT_TRUE(bath_->soapBars[2]->isVisible());
    up({600, 100});

    // The shower rinses the body; the hair was rinsed already, so its line is the wipe.
    takeShower();
    mark = now();
    rinseBody(3000);
    EXPECT_TRUE(bath_->bodyRinsed);
    for (const Sprite* foam : bath_->bodyFoams)
        EXPECT_EQ(foam->getOpacity(), 0);
    up({600, 100});
    advance(1.1);
    EXPECT_NE(playTime("Wipe it well.mp3", mark), -1.0);

    // The towel wipes every shown drop; both rinses were done, so it fires its burst.
    mark = now();
    towelOff();
    EXPECT_TRUE(bath_->towelDone);
    EXPECT_EQ(bath_->towel->getOpacity(), 150);
    EXPECT_EQ(bath_->selectedTool, 0);
    EXPECT_NE(playTime(kToolBurst, mark), -1.0);
    up({600, 100});
    advance(1.1);
    EXPECT_NE(playTime("Add some flowers petals into the bathtub.mp3", mark), -1.0);

    // Petals and bubbles are taps the scene does not take: the completion waits for the next touch.
    tap(centreIn(bath_->petalItems[2], bath_));
    tap(centreIn(bath_->bubbleItems[0], bath_));
    EXPECT_TRUE(bath_->petalsAdded && bath_->tubBubblesAdded);
    EXPECT_FALSE(bath_->levelCompleted);
    mark = now();
    tap({600, 100});
    EXPECT_TRUE(bath_->levelCompleted);
    EXPECT_GT(bath_->levelButton->getNumberOfRunningActions(), 0u);
    advance(1.1);
    EXPECT_NE(playTime(kLevelBurst, mark), -1.0);
    EXPECT_NE(playTime("Wow! she feels so fresh after this bath. Thank you so much.mp3", mark), -1.0);

    tap({600, 100});
    const auto bursts = playedSince(0.0);
    EXPECT_EQ(std::count(bursts.begin(), bursts.end(), kLevelBurst), 1);
}

// The panel waits for the tub; during the fill nothing at all takes a touch.
TEST_F(BathViewTest, FillLocksInputAndOnlyThenOpensThePanel)
{
    for (const Sprite* bottle : bath_->shampooBottles)
        EXPECT_EQ(bottle->getOpacity(), 150);
    tap(centreIn(bath_->shampooBottles[0], bath_));
    EXPECT_EQ(bath_->bathStage, 0);
    EXPECT_FALSE(bath_->isDragging);

    tap(centreIn(bath_->tubTap, bath_));
    EXPECT_FALSE(bath_->touchListener->isEnabled());
    advance(1.5);
    down(centreIn(bath_->shower, bath_));
    EXPECT_FALSE(bath_->isDragging);
    up(centreIn(bath_->shower, bath_));
    advance(1.6);
    EXPECT_TRUE(bath_->touchListener->isEnabled());
    expectHint({847 * DesignScaleX() + 120, 665}, {454, 680});
    down(centreIn(bath_->shampooBottles[0], bath_));
    EXPECT_TRUE(bath_->isDragging);
    EXPECT_EQ(bath_->selectedTool, 0);
}

// The opening lines wait on the layer, so a fill before they start silences them.
struct FillTimeCase {
    const char* name;
    double fillAt;
    bool opening;   // "She needs to take a refreshing bath..." at 1 s
    bool fillLine;  // "Fill the bath tub..." at 5 s
};
void PrintTo(const FillTimeCase& c, std::ostream* os) { *os << c.name; }

class BathViewFillTime : public BathViewTest, public ::testing::WithParamInterface<FillTimeCase> {};

TEST_P(BathViewFillTime, EarlyFillSilencesTheOpeningLinesStillWaiting)
{
    advance(GetParam().fillAt);
    fillTub();
    advance(5.0);
    EXPECT_EQ(playTime("She needs to take a refreshing bath. Lets help her.mp3") >= 0.0, GetParam().opening);
    EXPECT_EQ(playTime("Fill the bath tub with the warm water.mp3") >= 0.0, GetParam().fillLine);
    EXPECT_NE(playTime("Apply the shampoo.mp3"), -1.0);
}

INSTANTIATE_TEST_SUITE_P(FillTimes, BathViewFillTime,
                         ::testing::Values(FillTimeCase{"BeforeBothLines", 0.5, false, false},
                                           FillTimeCase{"BetweenTheLines", 3.0, true, false},
                                           FillTimeCase{"AfterBothLines", 6.0, true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A bottle or soap bar let go off its target goes back to the panel; the shower snaps home.
TEST_F(BathViewTest, ToolsPutDownOffTargetReturnHome)
{
    fillTub();
    struct Case {
        const char* name;
        std::array<Sprite*, 3> BathView::*items;
        int index;
    };
    const Case cases[] = {{"bottle", &BathView::shampooBottles, 2}, {"soap", &BathView::soapBars, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* item = (bath_->*c.items)[static_cast<std::size_t>(c.index)];
        down(centreIn(item, bath_));
        EXPECT_FALSE(item->isVisible());
        move({650, 150});
        up({650, 150});
        EXPECT_TRUE(item->isVisible());
        EXPECT_FALSE(bath_->isDragging);
        EXPECT_EQ(bath_->toolSprite->getPosition(), offscreen());
    }

    takeShower();
    EXPECT_TRUE(bath_->showerSpray->isVisible());
    move({650, 300});
    expectNear(bath_->shower->getPosition(), {650, 300}, 0.01f);
    move({700, 60});  // below 90 the shower stays where it was
    expectNear(bath_->shower->getPosition(), {650, 300}, 0.01f);
    up({700, 60});
    advanceFrames(1);
    expectNear(bath_->shower->getPosition(), {372, 707}, 0.01f);
    EXPECT_FALSE(bath_->showerSpray->isVisible());
    EXPECT_EQ(bath_->shower->getLocalZOrder(), 1);
    EXPECT_TRUE(stopped(idOf(kShower)));
}

// Choosing another item gives the previous one back; the line plays on the first choice only.
TEST_F(BathViewTest, PetalAndBubbleChoicesSwapTheTubOverlay)
{
    fillTub();
    struct Case {
        const char* name;
        std::array<Sprite*, 3> BathView::*items;
        Sprite* BathView::*overlay;
        bool BathView::*flag;
        const char* pattern;
        const char* line;
    };
    const Case cases[] = {
        {"petals", &BathView::petalItems, &BathView::tubPetals, &BathView::petalsAdded,
         "Bath_Flower_Used_%d.png", "Add some flowers petals into the bathtub.mp3"},
        {"bubbles", &BathView::bubbleItems, &BathView::tubBubbles, &BathView::tubBubblesAdded,
         "Bath_Bubble_%d.png", "Make some bubble in the tub.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& items = bath_->*c.items;
        Sprite* overlay = bath_->*c.overlay;
        const double mark = now();
        tap(centreIn(items[0], bath_));
        tap(centreIn(items[2], bath_));
        EXPECT_TRUE(bath_->*c.flag);
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_EQ(overlay->getTag(), 2);
        EXPECT_TRUE(shows(overlay, getFormatedString(c.pattern, 3)));
        EXPECT_EQ(items[0]->getOpacity(), 255);
        EXPECT_EQ(items[2]->getOpacity(), 150);

        const auto before = playedSince(mark).size();
        tap(centreIn(items[2], bath_));  // the chosen, dimmed item does nothing
        EXPECT_EQ(playedSince(mark).size(), before);
        advance(2.5);
        const auto played = playedSince(mark);
        EXPECT_EQ(std::count(played.begin(), played.end(), c.line), 1);
        EXPECT_EQ(std::count(played.begin(), played.end(), kToolBurst), 2);
        EXPECT_FALSE(bath_->isDragging);
    }
}

// The Level button works in every stage, the held rub hand included.
TEST_F(BathViewTest, LevelButtonShowsTheAdsAndFadesToTheLevelMap)
{
    fillTub();
    pourShampoo(0);
    rubHair(3);
    up(centreIn(bath_->hairFoam, bath_));
    EXPECT_TRUE(bath_->isDragging);  // the rub hand stays held between touches
    const auto callsBefore = javaCalls().size();
    const double mark = now();
    tap(centreIn(bath_->levelButton, bath_));
    EXPECT_EQ(audio_->records("stopAllEffects").size(), 1u);
    EXPECT_EQ(playedSince(mark), std::vector<std::string>{"Other button.mp3"});
    EXPECT_FALSE(bath_->touchListener->isEnabled());
    EXPECT_FALSE(bath_->keyboardListener->isEnabled());
    advance(0.6);
    // The banner and the interstitial come first; the level map's own calls follow as it is built.
    const auto calls = javaCalls();
    ASSERT_GE(calls.size(), callsBefore + 2);
    EXPECT_EQ(calls[callsBefore], "adshow");
    EXPECT_EQ(calls[callsBefore + 1], "showInterstitialAd");
    const auto replaces = trace_->events("replace");
    ASSERT_FALSE(replaces.empty());
    EXPECT_EQ(replaces.back().fieldText("class"), "LevelScreen");
    EXPECT_EQ(replaces.back().fieldText("transition"), "fade");
    EXPECT_EQ(replaces.back().fieldText("duration"), "0.1");
}

// The back key is heard from 1 s on and does nothing: the Level button is the only way out.
TEST_F(BathViewTest, BackKeyDoesNothing)
{
    EXPECT_FALSE(bath_->keyboardListener->isEnabled());
    advance(1.1);
    EXPECT_TRUE(bath_->keyboardListener->isEnabled());
    const auto replaces = trace_->events("replace").size();
    input_.pressBack();
    advance(1.0);
    EXPECT_EQ(trace_->events("replace").size(), replaces);
    EXPECT_EQ(director()->getRunningScene()->getChildren().front(), bath_);
}

// Taking the shower while the rub hand waits sends the hand away; the lather needs a new pour.
TEST_F(BathViewTest, ShowerSendsTheWaitingRubHandAway)
{
    fillTub();
    pourShampoo(0);
    takeShower();
    EXPECT_EQ(bath_->bathStage, 1);
    EXPECT_EQ(bath_->toolSprite->getPosition(), offscreen());
    up({650, 300});
    advanceFrames(1);
    down({650, 300});
    EXPECT_FALSE(bath_->isDragging);
}

// The towel bar counts every hidden drop, also those the shower never showed.
TEST_F(BathViewTest, TowelProgressCountsDropsTheShowerNeverShowed)
{
    fillTub();
    for (std::size_t i = 0; i < 5; ++i)
        bath_->waterDrops[i]->setVisible(true);
    bath_->isTowelEnabled();
    down(centreIn(bath_->towel, bath_));
    move({700, 150});
    EXPECT_FLOAT_EQ(bath_->progressBar->getPercentage(), 68.75f);
    up({700, 150});
    EXPECT_TRUE(bath_->towel->isVisible());
    EXPECT_EQ(bath_->towel->getOpacity(), 255);
}

// Rubbing restarts its sound at most once per its length; leaving the hair stops it at once.
TEST_F(BathViewTest, RubSoundRepeatsOncePerLengthAndStopsOffTarget)
{
    fillTub();
    pourShampoo(0);
    const double mark = now();
    rubHair(120);  // two seconds of rubbing: the 1.56-s sound starts twice
    auto played = playedSince(mark);
    EXPECT_EQ(std::count(played.begin(), played.end(), "shampoo conditioner rub.mp3"), 2);
    const unsigned rubId = TagSFX;
    move({650, 150});
    EXPECT_TRUE(stopped(rubId));
    EXPECT_EQ(bath_->background->getNumberOfRunningActions(), 0u);
    wiggle(centreIn(bath_->hairFoam, bath_), 2);
    played = playedSince(mark);
    EXPECT_EQ(std::count(played.begin(), played.end(), "shampoo conditioner rub.mp3"), 3);
}

}  // namespace
