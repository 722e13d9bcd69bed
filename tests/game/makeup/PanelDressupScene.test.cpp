// The panel dress-up frame, played in each of the three scenes that stand on it: page turns,
// category switches and their voices, completion and the Level exit.

#include "game/makeup/PanelDressupScene.hpp"

#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"

#include "game/makeup/MakeupView.hpp"
#include "game/makeup/PanelSceneFixture.hpp"
#include "game/makeup/WeddingDressup.hpp"
#include "game/makeup/WeddingJewelleryDesign.hpp"

#include <string>
#include <vector>

namespace {

using makeuptest::PanelSceneFixture;

// What differs between the scenes, as the tests see it.
template <class T> struct SceneTraits;
template <> struct SceneTraits<MakeupView> {
    static constexpr const char* kOpeningVoice = "She needs a marvelous Indian look. So lets Choose some.mp3";
    static constexpr const char* kFirstVoice = "Apply a nice blusher.mp3";
    static constexpr const char* kSecondVoice = "Pick some beautiful eye-lenses.mp3";
    // Seconds from the tap on a thumbnail to the voice of its category. The switch test accepts
    // 0.05 s either way.
    static constexpr double kVoiceDelay = 0.5;
    static constexpr const char* kSwitchSound = "main panel tap.mp3";
    // Entries stand three to a page, so seven give pages 0-2, 3-5 and 6 alone. The page-turn test
    // loops up to this number, so an entry that starts a new page needs it raised.
    static constexpr int kThumbPages = 3;  // seven thumbnails
    static constexpr int kItemPages = 4;   // eleven items
    // Seconds after the completing tap at which the Level button is expected at scale 0.9.
    static constexpr double kPulseDown = 0.3;
    static constexpr const char* kCompletionVoice =
        "Well done, you did a wonderful job by giving her a perfect look.mp3";
};
template <> struct SceneTraits<WeddingJewelleryDesign> {
    static constexpr const char* kOpeningVoice = "She needs a marvelous Indian look. So lets Choose some.mp3";
    static constexpr const char* kFirstVoice = "Pick a nice bindi for her.mp3";
    static constexpr const char* kSecondVoice = "Choose the matching earrings.mp3";
    static constexpr double kVoiceDelay = 0.3;
    static constexpr const char* kSwitchSound = "Tap Button.mp3";
    static constexpr int kThumbPages = 2;  // five thumbnails
    static constexpr int kItemPages = 4;
    static constexpr double kPulseDown = 0.3;
    // Null makes the completion test skip its voice checks for this scene; the particle sound and
    // the button pulse are still checked.
    static constexpr const char* kCompletionVoice = nullptr;
};
template <> struct SceneTraits<WeddingDressup> {
    static constexpr const char* kOpeningVoice = "Lets give her a perfect Indian traditional look.mp3";
    static constexpr const char* kFirstVoice = "Choose a nice dress.mp3";
    static constexpr const char* kSecondVoice = "Pick a nice waist belt.mp3";
    static constexpr double kVoiceDelay = 1.0;
    static constexpr const char* kSwitchSound = "Tap Button.mp3";
    static constexpr int kThumbPages = 3;
    // Entries 0-8 fill three pages and entry 9 stands alone on the fourth.
    static constexpr int kItemPages = 4;  // ten dresses
    static constexpr double kPulseDown = 0.5;
    static constexpr const char* kCompletionVoice = nullptr;
};

// The base class depends on T, so its members are reached through this-> and PanelPages has to be
// named again here; plain names would not be looked up in the base.
template <class T> class PanelFrameTest : public PanelSceneFixture<T> {
  protected:
    using Traits = SceneTraits<T>;
    using PanelPages = PanelDressupScene::PanelPages;

    // The entries of page `p` stand at scale 1; every other entry is flat (y scale 0).
    void expectPage(const PanelPages& panel, int p)
    {
        EXPECT_EQ(panel.page(), p);
        for (std::size_t k = 0; k < panel.entries().size(); ++k) {
            const engine::Sprite* entry = panel.entries()[k];
            // A panel may hold null entries. They still take up an index, so the page sums below
            // stay right when they are skipped.
            if (!entry) continue;
            // Integer division gives the page: entries 3, 4 and 5 are on page 1.
            const bool shown = static_cast<int>(k) / 3 == p;
            EXPECT_FLOAT_EQ(entry->getScaleY(), shown ? 1.0f : 0.0f) << "entry " << k << " on page " << p;
            if (shown) {
                EXPECT_FLOAT_EQ(entry->getScaleX(), 1.0f) << "entry " << k;
            }
        }
    }

    // Turns the panel to its last page and back, checking scales and arrows after each turn.
    void turnThroughEveryPage(PanelPages& panel, int pages)
    {
        // The panel must be on page 0 when this is called, and it is left there again.
        expectPage(panel, 0);
        EXPECT_EQ(panel.previousArrow()->getOpacity(), 150);
        EXPECT_EQ(panel.nextArrow()->getOpacity(), 255);
        for (int p = 1; p < pages; ++p) {
            // Taken before each tap, so the count below covers this turn's sound alone.
            const double mark = this->now();
            this->tapNode(panel.nextArrow());
            this->advance(0.4);
            EXPECT_EQ(this->playCount("Tap Button.mp3", mark), 1);
            expectPage(panel, p);
            EXPECT_EQ(panel.previousArrow()->getOpacity(), 255);
            // With four pages the next arrow stays at 255 on pages 1 and 2 and dims to 150 on page
            // 3; with two pages the first turn already dims it.
            EXPECT_EQ(panel.nextArrow()->getOpacity(), p == pages - 1 ? 150 : 255) << "page " << p;
        }
        this->tapNode(panel.nextArrow());  // disabled on the last page
        this->advance(0.4);
        expectPage(panel, pages - 1);
        for (int p = pages - 2; p >= 0; --p) {
            this->tapNode(panel.previousArrow());
            this->advance(0.4);
            expectPage(panel, p);
            EXPECT_EQ(panel.nextArrow()->getOpacity(), 255);
            EXPECT_EQ(panel.previousArrow()->getOpacity(), p == 0 ? 150 : 255) << "page " << p;
        }
    }
};

using PanelScenes = ::testing::Types<MakeupView, WeddingJewelleryDesign, WeddingDressup>;
// Each test below runs once for every scene in the list, with TypeParam as the scene and
// TestFixture as the fixture made for it.
TYPED_TEST_SUITE(PanelFrameTest, PanelScenes);

TYPED_TEST(PanelFrameTest, PageTurnsShowThreeEntriesAndSwitchTheArrows)
{
    TypeParam* scene = this->open();
    this->turnThroughEveryPage(scene->leftPanel, TestFixture::Traits::kThumbPages);
    this->turnThroughEveryPage(scene->currentItemPanel(), TestFixture::Traits::kItemPages);
}

// A category's voice plays the first time in the visit it is chosen; the current thumbnail
// ignores taps.
TYPED_TEST(PanelFrameTest, CategorySwitchTintsTheThumbnailAndPlaysItsVoiceOncePerVisit)
{
    using T = typename TestFixture::Traits;
    TypeParam* scene = this->open();
    auto& thumbs = scene->leftPanel.entries();
    EXPECT_EQ(this->tinted(scene->leftPanel), std::vector<int>{0});

    const double mark = this->now();
    this->tapNode(thumbs[1]);
    EXPECT_EQ(this->playCount(T::kSwitchSound, mark), 1);
    EXPECT_EQ(scene->currentCategory, 1);
    // Comparing the whole list also proves that thumbnail 0 lost its tint.
    EXPECT_EQ(this->tinted(scene->leftPanel), std::vector<int>{1});
    this->advance(T::kVoiceDelay + 0.1);
    EXPECT_NEAR(this->playTime(T::kSecondVoice, mark), mark + T::kVoiceDelay, 0.05);

    this->tapNode(thumbs[0]);
    this->advance(T::kVoiceDelay + 0.1);
    // No mark is passed, so the count spans the whole visit and not just this return to category
    // 0.
    EXPECT_EQ(this->playCount(T::kFirstVoice), 1);
    this->tapNode(thumbs[1]);
    // Waits well past the delay, so a voice wrongly started again would have played by now and
    // made the count 2.
    this->advance(T::kVoiceDelay + 0.5);
    EXPECT_EQ(this->playCount(T::kSecondVoice), 1);

    // A fresh mark is needed because the three switches above have already played this sound.
    const double again = this->now();
    this->tapNode(thumbs[1]);
    this->advance(0.5);
    EXPECT_EQ(this->playCount(T::kSwitchSound, again), 0);
    EXPECT_EQ(scene->currentCategory, 1);
}

// Once an item of every category was accepted the completion shows, on the lift of that tap,
// and never again in the visit.
TYPED_TEST(PanelFrameTest, CompletionShowsOnceWhenEveryCategoryWasUsed)
{
    using T = typename TestFixture::Traits;
    TypeParam* scene = this->open();
    const int categories = scene->categoryCount();
    for (int c = 0; c < categories; ++c) {
        this->choose(c, 1);
        // The flag must turn true with the last category and no earlier: for three categories the
        // expected values are false, false, true.
        EXPECT_EQ(scene->levelCompleted, c == categories - 1) << "after category " << c;
    }
    // Read straight after the last tap, before time is advanced, because the pulse and the voice
    // are both timed from here.
    const double done = this->now();
    EXPECT_EQ(this->playCount("PhaseCompleteParticle.mp3"), 1);
    this->advance(T::kPulseDown);
    EXPECT_NEAR(scene->levelButton->getScaleX(), 0.9f, 0.02f);
    // Brings the time to at least 1.5 s after completion, past the voice expected at 1.0 s.
    this->advance(1.2);
    if (T::kCompletionVoice) {
        EXPECT_NEAR(this->playTime(T::kCompletionVoice, done), done + 1.0, 0.05);
    }

    // Goes back to the first category and accepts another item there, when every category is
    // already used; the counts must stay at one.
    this->choose(0, 2);
    this->advance(1.0);
    EXPECT_EQ(this->playCount("PhaseCompleteParticle.mp3"), 1);
    if (T::kCompletionVoice) {
        EXPECT_EQ(this->playCount(T::kCompletionVoice), 1);
    }
}

// The Level tap drops a voice still waiting, stops the sounds, bounces the button and fades to
// the level map after the banner and the interstitial.
TYPED_TEST(PanelFrameTest, LevelExitDropsThePendingVoiceAndFadesToTheLevelMap)
{
    TypeParam* scene = this->open();
    this->advance(0.5);  // the opening voice waits for 1 s
    // The calls made while the scene opened are skipped by indexing from this size.
    const auto callsBefore = this->javaCalls().size();
    const double mark = this->now();
    this->tapNode(scene->levelButton);
    EXPECT_EQ(this->playedSince(mark), std::vector<std::string>{"Other button.mp3"});
    // The stop has to be recorded before the button's own sound; in the other order it would cut
    // that sound off too.
    const auto& records = this->audio_->records();
    const auto stopAll =
        std::find_if(records.begin(), records.end(), [](const auto& r) { return r.op == "stopAllEffects"; });
    const auto other = std::find_if(records.begin(), records.end(),
                                    [](const auto& r) { return r.file == "Other button.mp3"; });
    ASSERT_NE(stopAll, records.end());
    EXPECT_LT(stopAll, other);
    // With both listeners off, a second tap or a key press cannot reach the scene while it is
    // leaving.
    EXPECT_FALSE(scene->touchListener->isEnabled());
    EXPECT_FALSE(scene->keyboardListener->isEnabled());
    this->advance(0.2);
    EXPECT_NEAR(scene->levelButton->getScaleX(), 0.9f, 0.03f);

    this->advance(0.4);
    const auto calls = this->javaCalls();
    // Stops the test here if either call is absent, since the two lines below index into the list.
    ASSERT_GE(calls.size(), callsBefore + 2);
    EXPECT_EQ(calls[callsBefore], "adshow");
    EXPECT_EQ(calls[callsBefore + 1], "showInterstitialAd");
    const auto replaces = this->trace_->events("replace");
    ASSERT_FALSE(replaces.empty());
    EXPECT_EQ(replaces.back().fieldText("class"), "LevelScreen");
    EXPECT_EQ(replaces.back().fieldText("transition"), "fade");
    EXPECT_EQ(replaces.back().fieldText("duration"), "0.1");
    // About 3 s have now passed since the opening, well beyond the 1 s wait, so a voice that had
    // survived the tap would have been heard.
    this->advance(2.0);
    EXPECT_EQ(this->playCount(TestFixture::Traits::kOpeningVoice), 0);
}

}  // namespace
