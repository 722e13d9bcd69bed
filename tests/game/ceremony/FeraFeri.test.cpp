// The rounds around the fire, played on the placeholder pack.

#include "game/ceremony/FeraFeri.hpp"

#include "CeremonyFixture.hpp"

#include "engine/core/Random.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/shell/LevelScreen.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace {

using engine::SkeletonAnimation;
using engine::Vec2;

// Drives whole rounds around the fire through a scene that the fixture opens, and judges them by
// sounds played, positions, visibility and animation queues. Opacity doubles as state here: the
// vow button stands at 255 when it takes taps and at 254 during a round, and a guest at 254 has a
// flower throw pending. Some tests tap and let time run, while others set those opacities by hand
// and call RandomAnimation directly, which puts the scene in a chosen state without playing a
// round.
constexpr const char* kCompletionSound = "PhaseCompleteParticle.mp3";

class FeraTest : public ceremonytest::CeremonyFixture<FeraFeri> {
  protected:
    void SetUp() override
    {
        CeremonyFixture::SetUp();
        fera_ = open();
    }

    // Gives the first visible image, or null when none is left, as after the fourth round. tapVow
    // passes the result on unchecked, so call it only while a vow is showing.
    engine::Sprite* visibleVow() const
    {
        for (engine::Sprite* image : fera_->vowImages)
            if (image->isVisible()) return image;
        return nullptr;
    }
    // Taps the vow image on show; returns the time of the tap.
    double tapVow()
    {
        // The clock is read before the tap, so playedSince(at) includes the sounds the tap itself
        // starts.
        const double at = director()->getTotalTime();
        tapNode(visibleVow());
        return at;
    }
    // Steps until the vow button takes taps again (a round takes some 21 s).
    bool vowButtonBack()
    {
        // Opacity 255 is the signal. The 60 s limit is nearly three times a round's length, so it
        // is reached only when the round does not end.
        return advanceUntil([this] { return fera_->vowButton->getOpacity() == 255; }, 60.0,
                            "the vow button taking taps again");
    }
    // Taps the next vow and runs its round to the end.
    void playRound()
    {
        tapVow();
        // The button stands at 255 until a round takes it to 254. Waiting 0.7 s first keeps
        // vowButtonBack from being satisfied by the value from before the tap.
        advance(0.7);
        // A fatal failure here leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(vowButtonBack());
        // Callers check the button's resting place, and after the last round the Replay button's
        // full scale, straight after this call. Both need the moment that follows the opacity
        // change.
        advance(0.4);
    }
    // Lists track 1 in playing order, from the current entry through those queued behind it. An
    // empty track gives an empty list.
    static std::vector<std::string> trackNames(SkeletonAnimation* skel)
    {
        std::vector<std::string> names;
        for (const engine::TrackEntry* e = skel->getCurrent(1); e; e = e->getNext())
            names.push_back(e->getAnimationName());
        return names;
    }
    // Counts flowers by their image among the layer's direct children. Hidden ones count too, so a
    // flower still waiting to fly is already included.
    std::size_t flowers() const
    {
        std::size_t count = 0;
        for (engine::Node* child : fera_->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && shows(sprite, "YellowFlower.png")) ++count;
        }
        return count;
    }
    // Gives one flag per view in array order, so a single comparison catches both a missing view
    // and a second one showing.
    std::vector<bool> shown(const std::array<SkeletonAnimation*, FeraFeri::kViewCount>& views) const
    {
        std::vector<bool> out;
        for (const SkeletonAnimation* view : views)
            out.push_back(view->isVisible());
        return out;
    }

    // A plain pointer that keeps nothing alive: once the scene has been replaced, compare it but
    // do not follow it.
    FeraFeri* fera_ = nullptr;
};

TEST_F(FeraTest, WalkStepsTakeTheirDistanceTimesThePacePlusTheirExtra)
{
    // The expected seconds are rounded to two decimals, an error of up to 0.005, hence the
    // tolerance of 0.006. The groom's add up to 20.03 and the bride's to 20.39, the totals the
    // round test checks.
    const float groom[] = {2.87f, 2.30f, 7.40f, 3.39f, 4.07f};
    const float bride[] = {2.34f, 3.68f, 8.66f, 3.00f, 2.71f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(FeraFeri::WalkDuration(FeraFeri::kGroomRoundWalk[i]), groom[i], 0.006f)
            << "groom " << i + 1;
        EXPECT_NEAR(FeraFeri::WalkDuration(FeraFeri::kBrideRoundWalk[i]), bride[i], 0.006f)
            << "bride " << i + 1;
    }
}

TEST_F(FeraTest, VowTapPlaysItsSoundsLocksInputAndSlidesTheButtonOut)
{
    // At 8 s both opening voices, due at 1 s and 7 s, have started, so the list below holds only
    // what the tap plays.
    advanceSinceOpen(8.0);
    const float buttonX = fera_->vowButton->getPositionX();
    const double at = tapVow();
    EXPECT_EQ(playedSince(at), (std::vector<std::string>{"Other button.mp3", "vows1.mp3"}));
    EXPECT_EQ(fera_->vowImages[0]->getOpacity(), 254);
    EXPECT_FALSE(fera_->touchListener->isEnabled());
    EXPECT_FALSE(fera_->keyboardListener->isEnabled());

    tapNode(fera_->levelButton);  // ignored while the button slides out
    const auto sounds = playedSince(at);
    // The vow tap has already played this sound once; a count of 2 would mean the Level press got
    // through.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Other button.mp3"), 1);
    advance(0.6);
    EXPECT_NEAR(fera_->vowButton->getPositionX(), buttonX + 500.0f, 0.01f);
    EXPECT_FALSE(fera_->vowImages[0]->isVisible());
    EXPECT_TRUE(fera_->vowImages[1]->isVisible());
    EXPECT_EQ(fera_->vowButton->getOpacity(), 254);
    EXPECT_TRUE(fera_->touchListener->isEnabled());
    EXPECT_TRUE(fera_->keyboardListener->isEnabled());
    EXPECT_TRUE(fera_->roseEmitters[0]->isActive());
    EXPECT_TRUE(fera_->roseEmitters[1]->isActive());
}

TEST_F(FeraTest, RoundShowsOneViewOfEachAtATimeAndEndsWithTheBridesWalk)
{
    advanceSinceOpen(2.0);
    tapVow();
    advance(0.6);  // the round starts; its first steps run on the next frame
    // The walks are timed from this frame, not from the tap, so the marks below line up with the
    // steps.
    advanceFrames(1);
    const double roundStart = director()->getTotalTime();

    // Sample the middle of each step.
    auto expectStep = [&](const std::array<FeraFeri::WalkStep, 5>& walk,
                          const std::array<SkeletonAnimation*, FeraFeri::kViewCount>& views,
                          std::size_t index, double at) {
        std::vector<bool> expected(FeraFeri::kViewCount, false);
        expected[walk[index].view] = true;
        EXPECT_EQ(shown(views), expected) << "step " << index + 1 << " at " << at;
    };
    struct Mark {
        double at;
        bool groom;
        std::size_t step;
    };
    std::vector<Mark> marks;
    double groomAt = 0.0, brideAt = 0.0;
    for (std::size_t i = 0; i < 5; ++i) {
        const double g = static_cast<double>(FeraFeri::WalkDuration(FeraFeri::kGroomRoundWalk[i]));
        const double b = static_cast<double>(FeraFeri::WalkDuration(FeraFeri::kBrideRoundWalk[i]));
        // Halfway through a step is farthest from the view changes at its ends. The groom's first
        // two steps, 2.87 s and 2.30 s long, are sampled at 1.44 s and 4.02 s.
        marks.push_back({groomAt + g / 2, true, i});
        marks.push_back({brideAt + b / 2, false, i});
        groomAt += g;
        brideAt += b;
    }
    // The clock only runs forward and the two walks overlap, so their samples are merged by time:
    // bride 1.17, groom 1.44, groom 4.02, bride 4.18, and so on.
    std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.at < b.at; });
    for (const Mark& m : marks) {
        // Advancing by the difference to the clock keeps the overshoot of single frames from
        // adding up over ten samples.
        advance(roundStart + m.at - director()->getTotalTime());
        if (m.groom)
            expectStep(FeraFeri::kGroomRoundWalk, fera_->groomViews, m.step, m.at);
        else
            expectStep(FeraFeri::kBrideRoundWalk, fera_->brideViews, m.step, m.at);
    }
    EXPECT_NEAR(groomAt, 20.03, 0.01);
    EXPECT_NEAR(brideAt, 20.39, 0.01);

    // The groom is back at the front before the bride; her last step ends the round.
    advance(roundStart + groomAt + 0.1 - director()->getTotalTime());
    EXPECT_EQ(shown(fera_->groomViews), (std::vector<bool>{true, false, false, false, false, false}));
    // This is 20.13 s into the round, after the groom's last step but before the bride's ends at
    // 20.39 s, so his arrival alone must not free the button.
    EXPECT_EQ(fera_->vowButton->getOpacity(), 254);
    advance(roundStart + brideAt + 0.1 - director()->getTotalTime());
    EXPECT_EQ(shown(fera_->brideViews), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(fera_->vowButton->getOpacity(), 255);
    EXPECT_FALSE(fera_->roseEmitters[0]->isActive());
}

TEST_F(FeraTest, VowButtonComesBackALittleRightOfWhereItWasBuilt)
{
    const float built = fera_->vowButton->getPositionX();
    for (int round = 0; round < 2; ++round) {
        playRound();
        // The resting place is 950 + 127.2 = 1077.2, against 1069 when built. Checking it after
        // two rounds shows that the shift of 8.2 does not add up.
        EXPECT_NEAR(fera_->vowButton->getPositionX(), 950.0f + 1.06f * 120.0f, 0.01f);
        EXPECT_NEAR(fera_->vowButton->getPositionX() - built, 8.2f, 0.01f);
    }
}

TEST_F(FeraTest, FourthRoundCompletesAndReplayOpensTheSceneAfresh)
{
    // At scale 0 the Replay button takes no tap: its point lies on the vow button, which starts
    // the first round instead.
    const std::size_t replaces = trace_->events("replace").size();
    tapNode(fera_->replayButton);
    advance(0.7);
    EXPECT_EQ(trace_->events("replace").size(), replaces);
    EXPECT_EQ(fera_->vowButton->getOpacity(), 254);
    ASSERT_TRUE(vowButtonBack());
    advance(0.4);
    // The stray tap above already used up the first round, so these two make three and the
    // playRound further down is the fourth.
    for (int round = 0; round < 2; ++round)
        playRound();
    EXPECT_FALSE(played(kCompletionSound));
    EXPECT_EQ(fera_->replayButton->getScale(), 0.0f);
    playRound();
    EXPECT_TRUE(played(kCompletionSound));
    EXPECT_EQ(visibleVow(), nullptr);  // no fifth vow
    EXPECT_EQ(fera_->replayButton->getScale(), 1.0f);
    EXPECT_GT(fera_->vowButton->getPositionX(), 1300.0f);  // stays off-screen
    EXPECT_GT(fera_->levelButton->getNumberOfRunningActions(), 0u);

    const double pressed = director()->getTotalTime();
    tapNode(fera_->replayButton);
    EXPECT_TRUE(played("Other button.mp3", pressed));
    tapNode(fera_->levelButton);  // the listeners are off: no second press
    advance(0.7);
    ASSERT_FALSE(trace_->events("replace").empty());
    const auto replace = trace_->events("replace").back();
    // The class name tells the two buttons apart: had the Level press counted, the replacement
    // would not be a new FeraFeri.
    EXPECT_EQ(replace.fieldText("class"), "FeraFeri");
    EXPECT_EQ(replace.fieldText("transition"), "roundFade");
    advance(1.2);
    // A null layer would also differ from fera_, so the next check is needed to prove that a new
    // scene is running.
    EXPECT_NE(runningLayer<FeraFeri>(), fera_);
    EXPECT_NE(runningLayer<FeraFeri>(), nullptr);
}

TEST_F(FeraTest, MusicStartsAfterOneSecondAndVoicesAtOneAndSeven)
{
    advanceSinceOpen(7.1);
    const auto music = audio_->records("playMusic");
    // Exactly one start is required, and the check also guards the music[0] reads below.
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "fera music.mp3");
    EXPECT_TRUE(music[0].loop);
    EXPECT_NEAR(music[0].time, openedAt() + 1.0, 0.05);
    EXPECT_NEAR(
        playTime("The ritual of seven vows is one of the most significant rituals in the talvorin!.mp3"),
        openedAt() + 1.0, 0.05);
    EXPECT_NEAR(
        playTime("Tap the button to help the bride and groom to take seven steps together around the holy "
                 "fire!.mp3"),
        openedAt() + 7.0, 0.05);
}

TEST_F(FeraTest, PanditIdlesOutsideARoundAndPicksARandomDuringOne)
{
    const std::vector<std::string> random = {"Random", "Random_2", "Random_3"};
    // Six draws go twice through the three names: 0 and 3 give "Random", 1 and 4 "Random_2", 2 and
    // 5 "Random_3". Outside a round the draw changes nothing.
    for (std::uint32_t r = 0; r < 6; ++r) {
        engine::ScopedRandomSequence sequence({r});
        fera_->vowButton->setOpacity(255);
        // With the track emptied, the names read below can only come from the call that follows.
        fera_->panditSkeleton->clearTracks();
        fera_->RandomAnimation(0.0f);
        EXPECT_EQ(trackNames(fera_->panditSkeleton), (std::vector<std::string>{"Idle", "Idle_EB"}));
        fera_->vowButton->setOpacity(254);
        fera_->panditSkeleton->clearTracks();
        fera_->RandomAnimation(0.0f);
        EXPECT_EQ(trackNames(fera_->panditSkeleton), (std::vector<std::string>{random[r % 3]})) << r;
    }
}

TEST_F(FeraTest, GuestsThrowOnlyDuringARoundOnAnOddDraw)
{
    struct Case {
        bool round;
        std::uint32_t draw;  // the first draw; the next one picks the idle
        std::vector<std::string> girl, boy;
        // The boy's opacity expected after the call: 254 when a throw is now pending, 255 when
        // not.
        std::uint8_t opacity;
    };
    const Case cases[] = {
        {false,
         1,
         {"Idle_EB", "Idle"},
         {"Idle_EB", "Idle"},
         255},  // no round: no odd test, r = 1 picks Idle_EB
        {true, 1, {"Random"}, {"Random", "Idle"}, 254},
        {true, 2, {"Idle", "Idle"}, {"Idle", "Idle"}, 255},  // even: r = 2 picks Idle
    };
    for (const Case& c : cases) {
        engine::ScopedRandomSequence sequence({c.draw});
        fera_->vowButton->setOpacity(c.round ? 254 : 255);
        for (SkeletonAnimation* guest : {fera_->guestGirl, fera_->guestBoy, fera_->guestLittleBoy}) {
            guest->clearTracks();
            guest->setOpacity(255);
        }
        fera_->RandomAnimation(0.0f);
        EXPECT_EQ(trackNames(fera_->guestGirl), c.girl);
        EXPECT_EQ(trackNames(fera_->guestBoy), c.boy);
        // The little boy follows the girl's list; only the older boy queues an idle behind his
        // throw.
        EXPECT_EQ(trackNames(fera_->guestLittleBoy), c.girl);
        // Their first entry is "Random" when they throw, so no flower has left yet.
        EXPECT_EQ(fera_->guestBoy->getOpacity(), c.opacity);
        EXPECT_EQ(flowers(), 0u);
    }
}

TEST_F(FeraTest, PendingThrowGivesOneFlowerOnceRandomIsOver)
{
    SkeletonAnimation* boy = fera_->guestBoy;
    boy->clearTracks();
    boy->setAnimation(1, "Idle", false);
    boy->addAnimation(1, "Idle_EB", false);
    boy->setOpacity(254);  // pending, and playing something other than "Random"
    fera_->RandomAnimation(0.0f);
    // The mark is cleared as the flower is made, which is why the five further calls add no second
    // one.
    EXPECT_EQ(boy->getOpacity(), 255);
    ASSERT_EQ(flowers(), 1u);
    for (int i = 0; i < 5; ++i)
        fera_->RandomAnimation(0.0f);
    EXPECT_EQ(flowers(), 1u);

    // The flower waits the animation's length / 1.1, flies for 1 s and goes.
    engine::Sprite* flower = nullptr;
    for (engine::Node* child : fera_->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(child); s && shows(s, "YellowFlower.png")) flower = s;
    ASSERT_NE(flower, nullptr);
    EXPECT_FALSE(flower->isVisible());
    EXPECT_GE(flower->getScale(), 0.3f);
    EXPECT_LE(flower->getScale(), 0.5f);
    EXPECT_EQ(flower->getPosition(), Vec2(421, 653));
    // With a length of 2.0 s the flower waits 1.82 s and flies until 2.82 s. The samples at 1.87 s
    // and 2.87 s fall just after each change.
    advance(2.0 / 1.1 + 0.05);
    EXPECT_TRUE(flower->isVisible());
    advance(1.0);
    EXPECT_EQ(flowers(), 0u);
}

TEST_F(FeraTest, PendingThrowStillFlowsAfterTheRoundEnds)
{
    playRound();
    advance(6.0);  // the throws pending at the end have landed
    ASSERT_EQ(flowers(), 0u);
    SkeletonAnimation* girl = fera_->guestGirl;
    girl->clearTracks();
    girl->setAnimation(1, "Random", false);
    // The round is over and the button back at 255, so this pending mark is all that can still
    // bring a flower.
    girl->setOpacity(254);
    fera_->RandomAnimation(0.0f);
    EXPECT_EQ(flowers(), 0u);  // still throwing
    // The test makes no further call to RandomAnimation; the running scene has to notice the end
    // of the animation by itself.
    advance(1.6);              // "Random" is over
    EXPECT_EQ(flowers(), 1u);
    EXPECT_EQ(girl->getOpacity(), 255);
}

TEST_F(FeraTest, LevelDuringARoundLeavesWhileTheWalksGoOn)
{
    tapVow();
    advance(3.0);
    tapNode(fera_->levelButton);
    advance(0.3);
    // About 2.7 s into the round the groom is near the end of his 2.87 s first step, so the sum
    // accepts an action on either view.
    EXPECT_GT(fera_->groomViews[2]->getNumberOfRunningActions() +
                  fera_->groomViews[1]->getNumberOfRunningActions(),
              0u);
    advance(0.5);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
}

}  // namespace
