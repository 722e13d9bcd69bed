// What the mangalsutra and the sindoor scenes share, run on both.

#include "game/ceremony/OneTapCeremony.hpp"

#include "CeremonyFixture.hpp"

#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/ceremony/MangalSutraView.hpp"
#include "game/ceremony/SethoPurvo.hpp"
#include "game/shell/LevelScreen.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Runs the same checks on the mangalsutra and the sindoor scene: one tap starts the ceremony,
// further taps change nothing, and Level can cancel the opening voice. What differs between the
// scenes comes from their kSetup or from a test on TypeParam. The second half builds a small scene
// whose skeleton has no "Random" and shows that the completion and the move on still happen.
template <class T> class OneTapCeremonyTest : public ceremonytest::CeremonyFixture<T> {
  protected:
    using Base = ceremonytest::CeremonyFixture<T>;
    void SetUp() override
    {
        Base::SetUp();
        // The base class depends on T, so its members are found only through this->, here and in
        // the tests.
        view_ = this->open();
    }
    std::vector<std::string> trackNames() const
    {
        std::vector<std::string> names;
        for (const engine::TrackEntry* e = view_->skeleton->getCurrent(1); e; e = e->getNext())
            names.push_back(e->getAnimationName());
        return names;
    }
    std::size_t completions() const
    {
        // Counting from time 0 covers the whole run, so a completion that came twice is noticed
        // whenever it happened.
        const auto files = this->playedSince(0.0);
        return static_cast<std::size_t>(std::count(files.begin(), files.end(), "PhaseCompleteParticle.mp3"));
    }

    T* view_ = nullptr;
};

using Scenes = ::testing::Types<MangalSutraView, SethoPurvo>;
// Each TYPED_TEST below is run once for each type in Scenes, with TypeParam naming the current
// one.
TYPED_TEST_SUITE(OneTapCeremonyTest, Scenes);

TYPED_TEST(OneTapCeremonyTest, TapStartsTheCeremonyAnimationOnce)
{
    EXPECT_EQ(this->trackNames(), (std::vector<std::string>{"Idle", "Idle_EB"}));
    this->advanceSinceOpen(1.5);
    this->tapNode(this->view_->skeleton);
    // Opacity 254 instead of 255 marks the tap as taken.
    EXPECT_EQ(this->view_->skeleton->getOpacity(), 254);
    // The mangalsutra queues its own idle behind "Random"; in the sindoor the idle queueing
    // fills in the pair it holds until the completion.
    const std::vector<std::string> expected = std::is_same_v<TypeParam, MangalSutraView>
                                                  ? std::vector<std::string>{"Random", "Idle_Mangal sutra"}
                                                  : std::vector<std::string>{"Random", "Idle", "Idle_EB"};
    EXPECT_EQ(this->trackNames(), expected);

    this->tapNode(this->view_->skeleton);  // a second tap does nothing
    EXPECT_EQ(this->trackNames(), expected);
    this->advance(static_cast<double>(GetAnimationDuration(this->view_->skeleton, "Random")) + 0.1);
    EXPECT_EQ(this->completions(), 1u);
    // Only the sindoor is tapped again: the mangalsutra moves on 2 s after its completion, so its
    // view would not last through the 6 s wait.
    if (std::is_same_v<TypeParam, SethoPurvo>) {
        this->tapNode(this->view_->skeleton);  // nor after the completion
        this->advance(6.0);
        EXPECT_EQ(this->completions(), 1u);
    }
}

TYPED_TEST(OneTapCeremonyTest, TapOffTheCoupleDoesNothing)
{
    // The point shares the Level button's column but lies at height 300, so neither the couple nor
    // the button should react.
    this->tap({this->view_->levelButton->getPositionX(), 300.0f});
    EXPECT_EQ(this->view_->skeleton->getOpacity(), 255);
    EXPECT_EQ(this->trackNames(), (std::vector<std::string>{"Idle", "Idle_EB"}));
}

TYPED_TEST(OneTapCeremonyTest, LevelInTheFirstSecondCancelsTheOpeningVoice)
{
    const std::string voice = TypeParam::kSetup.openingVoice;
    this->advanceSinceOpen(0.5);
    this->tapNode(this->view_->levelButton);
    // This reaches 2 s after opening, a full second past the time the voice was due.
    this->advance(1.5);
    EXPECT_FALSE(this->played(voice));
    EXPECT_TRUE(this->played("Other button.mp3"));
    // The template keyword is required because runningLayer is a member template of a base that
    // depends on the type parameter.
    EXPECT_NE(this->template runningLayer<LevelScreen>(), nullptr);
    EXPECT_EQ(RunningLevel, 12);
}

TYPED_TEST(OneTapCeremonyTest, OpeningVoiceAfterOneSecond)
{
    this->advanceSinceOpen(1.1);
    EXPECT_NEAR(this->playTime(TypeParam::kSetup.openingVoice), this->openedAt() + 1.0, 0.05);
}

}  // namespace

namespace {

// A ceremony whose couple has no "Random": PhotoAnimation.json holds only idles and a smile.
class NoCeremonyAnimation : public OneTapCeremony {
  public:
    static const Setup kSetup;
    static engine::Scene* createScene()
    {
        engine::Scene* scene = engine::Scene::create();
        // The layer is added only if it could be created; otherwise the scene comes back empty and
        // the test's null check on the view is there to stop it.
        if (auto* layer = engine::createAutoreleased<NoCeremonyAnimation>()) scene->addChild(layer);
        return scene;
    }
    NoCeremonyAnimation() : OneTapCeremony(kSetup) {}
};

// The values are matched to Setup's members by position, so their order must follow its
// declaration. The last one creates the scene that comes next.
const OneTapCeremony::Setup NoCeremonyAnimation::kSetup = {
    "test : NoCeremonyAnimation",
    false,
    "PhotoAnimation.json",
    "PhotoAnimation.atlas",
    "PhotoClickInit.mp3",
    false,
    {"Idle", "Idle_EB"},
    true,
    nullptr,
    false,
    &SethoPurvo::createScene,
};

class MissingRandom : public ceremonytest::CeremonyFixture<NoCeremonyAnimation> {};

TEST_F(MissingRandom, CompletesAtOnceAndMovesOnTwoSecondsAfterTheTap)
{
    NoCeremonyAnimation* view = open();
    ASSERT_NE(view, nullptr);
    // The test rests on this: a missing animation counts as 0 s long, which puts the completion at
    // the tap itself.
    ASSERT_EQ(GetAnimationDuration(view->skeleton, "Random"), 0.0f);
    advanceSinceOpen(1.5);
    const double tapped = director()->getTotalTime();
    tapNode(view->skeleton);
    advance(0.1);
    EXPECT_NEAR(playTime("PhaseCompleteParticle.mp3"), tapped, 0.05);
    // Now 1.9 s after the tap: the latest replacement is still this scene's own opening. The 0.2 s
    // below pass the 2 s mark.
    advance(1.8);
    ASSERT_FALSE(replacedWith().empty());
    EXPECT_EQ(replacedWith().back(), "NoCeremonyAnimation");
    advance(0.2);
    ASSERT_FALSE(replacedWith().empty());
    EXPECT_EQ(replacedWith().back(), "SethoPurvo");
}

}  // namespace
