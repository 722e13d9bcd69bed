/*
 * Checks the story pop-up over time: what it shows for a level, which voice it plays, and when it
 * opens the next scene, either by itself or after a tap on skip. build() sets the global
 * RunningLevel and then shows the pop-up, so that number selects the text, the voice and the
 * scene. From there the tests move the clock with advanceTo() and read back sound calls from
 * audio_ and scene replacements and Java calls from trace_. Tables supply the per-level
 * expectations, and expected moments are sums of a lead-in, the voice length and a tail.
 */
#include "game/shell/IntroductionPopup.hpp"

#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/shell/ScreenFixture.hpp"

#include <climits>

namespace {

using screentest::ScreenFixture;

class IntroductionPopupTest : public ScreenFixture {
  protected:
    // RunningLevel has to be set before show(), because the tests find the story text and its
    // duration already in place when build() returns, with no time advanced.
    IntroductionPopup* build(int runningLevel)
    {
        RunningLevel = runningLevel;
        return popup_ = show<IntroductionPopup>();
    }
    // The times at which `op` was recorded for the sound `id`.
    std::vector<double> timesOf(const std::string& op, unsigned id) const
    {
        // Filtering by id keeps other sounds out of the result: a pause of a different effect does
        // not count towards the voice. The times stay in recorded order, and an id without records
        // gives an empty vector.
        std::vector<double> times;
        for (const auto& r : audio_->records(op))
            if (r.id == id) times.push_back(r.time);
        return times;
    }

    // Null until build() has run, so a test must call build() before it reads this.
    IntroductionPopup* popup_ = nullptr;
};

TEST_F(IntroductionPopupTest, ReportsTheScreenAndSilencesTheScreenBefore)
{
    build(1);
    // The whole list is compared, so an extra, missing or reordered Java call fails here.
    EXPECT_EQ(trace_->javaMethods(), (std::vector<std::string>{"sendScreen", "mainScreenFalse", "hideMore"}));
    ASSERT_FALSE(trace_->java("sendScreen").empty());
    EXPECT_EQ(trace_->java("sendScreen")[0].event.fieldText("args"),
              "[\"TalvorinBridge : IntroductionPopup\"]");
    const auto& records = audio_->records();
    // Stops the test if fewer than two sounds were recorded, since the next lines index both.
    ASSERT_GE(records.size(), 2u);
    // The order matters: stopping all effects after starting the voice would silence the new voice
    // as well.
    EXPECT_EQ(records[0].op, "stopAllEffects");
    EXPECT_EQ(records[1].op, "playEffect");
}

TEST_F(IntroductionPopupTest, LaysOutTheCardSkipAndStoryBox)
{
    build(1);
    EXPECT_FLOAT_EQ(popup_->getScaleX(), 1.0f) << "the pop-up keeps the full width";
    EXPECT_EQ(popup_->card->getPosition(), engine::Vec2(512.0f, 384.0f));
    EXPECT_EQ(popup_->skip->getPosition(), engine::Vec2(806.0f, 132.0f));
    const engine::Label* label = popup_->storyLabel;
    EXPECT_EQ(label->getPosition(), engine::Vec2(101.0f, 639.0f));
    // Anchor (0, 1) is the top left corner, so the box hangs from the label's position: it runs
    // from x 101 to 901 and from y 639 down to 239.
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.0f, 1.0f));
    EXPECT_EQ(label->getDimensions(), engine::Size(800.0f, 400.0f));
    // SHRINK keeps the 800 by 400 box fixed and reduces the letters instead, which lets stories of
    // very different lengths share one layout.
    EXPECT_EQ(label->getOverflow(), engine::Label::Overflow::SHRINK);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::TOP);
    EXPECT_FLOAT_EQ(label->getFontSize(), 40.0f);
}

struct StoryCase {
    const char* name;
    int runningLevel;
    const char* voice;
    // Seconds that the voice lasts; the expected leaving time is computed from it, so it must
    // match the pop-up's storyDuration.
    double length;
    const char* introduction;  // "" for none
    // Class name of the scene that replaces the pop-up, as the trace reports it.
    const char* opens;
    const char* text;
};

// GoogleTest finds this overload through the type's namespace and prints the row's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const StoryCase& c, std::ostream* os) { *os << c.name; }

class IntroductionPopupStories : public IntroductionPopupTest,
                                 public ::testing::WithParamInterface<StoryCase> {};

// Follows one level from the paused voice to the scene change, looking just before and just after
// the expected moment to pin it down from both sides.
TEST_P(IntroductionPopupStories, ShowsTheStoryReadsItAndMovesOn)
{
    const StoryCase& c = GetParam();
    build(c.runningLevel);
    EXPECT_EQ(popup_->storyLabel->getString(), c.text);
    EXPECT_FLOAT_EQ(popup_->storyDuration, static_cast<float>(c.length));

    // The voice starts paused, its id in the voice channel.
    const auto plays = audio_->records("playEffect");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, c.voice);
    EXPECT_FALSE(plays[0].loop);
    // TagVocal must hold the id that playEffect returned, because the pause and the later resume
    // are looked up by it.
    EXPECT_EQ(TagVocal, plays[0].id);
    EXPECT_EQ(timesOf("pauseEffect", TagVocal).size(), 1u);

    const bool introduced = !std::string(c.introduction).empty();
    // The lead-in is 0.8 s. Bath then leaves at 0.8 + 10.05 + 1.0 = 11.85 s. HandDecoration has an
    // introduction voice, so its tail is 10.11 s and it leaves at 0.8 + 15.5 + 10.11 = 26.41 s.
    const double leavesAt = 0.8 + c.length + (introduced ? 10.11 : 1.0);
    advanceTo(leavesAt - 0.05);
    EXPECT_TRUE(trace_->replaces().empty());
    const auto resumes = timesOf("resumeEffect", TagVocal);
    // Exactly one resume over the whole stay: a second one would mean that the voice was started
    // again.
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_NEAR(resumes[0], 0.8, kSlack);
    // The introduction follows the story without a gap: for HandDecoration it starts at 0.8 + 15.5
    // = 16.3 s.
    if (introduced) expectOnceAt(trace_->played(c.introduction), 0.8 + c.length, "introduction voice");

    advanceTo(leavesAt + 0.05);
    const auto replaces = trace_->replaces();
    expectOnceAt(replaces, leavesAt, "Navigation()");
    EXPECT_EQ(replaces[0].event.fieldText("class"), c.opens);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, IntroductionPopupStories, ::testing::Values(
    StoryCase{"Bath", 1, "BathViewStory.mp3", 10.05, "", "BathView",
              "It is a big day for the Bride! She needs some relaxation. Let's give her most relaxing spa and bath to make her feel fresh."},
    StoryCase{"HairStyle", 2, "HairDoDesignStory.mp3", 11.56, "", "HairSelection",
              "A good hair style plays very important part for the bride to look beautiful. A nice hair do is a must for the wedding. So lets do an unique hairstyle for the bride."},
    StoryCase{"HairDecoration", 3, "HairDecorationStory.mp3", 17.2, "", "HairDecorationView",
              "Gajras have played a major role in an Indian woman\xC2\x92s day to day beauty routine. It adds an ethnic touch and is a part of sixteen adornments. So lets decorate bride's hair style with beautiful gajaras and other accessories."},
    StoryCase{"EyeMakeup", 4, "WeddingEyemakeupStory.mp3", 6.89, "", "Phase8",
              " Proper and complete eye makeup is must for the bride. Let's give her a beautiful eye makeup."},
    StoryCase{"MakeupFace", 5, "MakeupViewStory.mp3", 15.97, "", "MakeupView",
              " For every woman, her marriage is just about the most important event in her whole life, so looking best on that special day is the wish of each and every woman. So let's make her look beautiful with the flawless makeup."},
    StoryCase{"HandDecoration", 6, "hand decoration story.mp3", 15.5, "hand decoration introduction.mp3", "HandDecoration",
              "It's the special  day for bride so nothing can be left out. Accessories can enhance bride's look. It\xC2\x92s the small details that make your wedding unique and special, so make sure you\xC2\x92ve got all the wedding accessories for the hands.So here are some of the varieties and great options for hand  accessories, let's select the unique once out of stunning fine accessories."},
    StoryCase{"FootDecoration", 7, "leg decoration story.mp3", 17.34, "leg decoration introduction.mp3", "LegDecoration",
              "It's the extraordinary day for lady of the hour so nothing can be forgotten. Embellishments can improve lady's look. It's the little subtle elements that make your wedding one of a kind and extraordinary, so ensure you have all the wedding accessories for the feet.So here are some of the varieties and great options for leg accessories, let's select the unique once out of stunning fine accessories."},
    StoryCase{"Jewellery", 8, "WeddingJewelleryDesignStory.mp3", 13.15, "", "WeddingJewelleryDesign",
              "Wedding jewellery is a very important part of the overall appearance of the bride. To make the bride look fabulous on this important day bridal jewellery is important. Let's create unique jewellery."},
    StoryCase{"Dressup", 9, "WeddingDressupStory.mp3", 8.64, "", "WeddingDressup",
              "It is one of the best and important day for the bride. Let's dress her up with gorgeous outifits to make her look more beautiful."},
    StoryCase{"Doli", 10, "Doli coming in chori Story.mp3", 12.24, "", "DoliComingInChori",
              "Bride's entry is usually done in doli or palkhi which is very beautifully decorated. Bride sits into the doli and she is carried till mandap like a real princess."},
    StoryCase{"Fire", 11, "FeraFeriStory.mp3", 13.36, "", "FeraFeri",
              "The four steps to unity and togetherness forever are taken by the bride and the groom. The couple take four steps around the holy fire. After the four step, the couple legally become husband and wife."},
    StoryCase{"Mangalsutra", 12, "StoryMangalSutra.mp3", 29.18, "", "MangalSutraView",
              " The Mangalsutra beads contain the marks of Lord Vishnu and Shiva, protecting the Bride from evil powers. According to the Hindu mythology, a woman has to adorn sindoor till the time her husband is alive. It not only serves as her rite of passage from a 'girl' to a married woman, but also her newly gained status of an adult who is capable of running a household."},
    StoryCase{"PhotoShoot", 13, "PhotoBoothStory.mp3", 10.23, "", "PhotoClickView",
              "Wedding is a once in a lifetime memories. Wedding is incomplete without a photoshoot! So let's have a fantastic photoshoot for this lovely couple!"},
    StoryCase{"Honeymoon", 100, "HoneymoonStory.mp3", 31.03, "", "SubLevelScreen",
              "Congratulations to this lovely couple!And it is a time for their Honeymoon!It is a beautiful time this newly married couple is going to enjoy! It's a lifetime memories that they will never forget about-being together and getting to experience all the new things! Let's help this happy couple to make these moments more beautiful with some fun and romantic activities."}),
    [](const auto& p) { return std::string(p.param.name); });
// clang-format on

struct NoStoryCase {
    const char* name;
    int runningLevel;
    // Empties NavigationIndex before the pop-up is built, so that even level 1, which normally has
    // a story, is shown without one.
    bool emptyTable;
};

void PrintTo(const NoStoryCase& c, std::ostream* os) { *os << c.name; }

class IntroductionPopupWithoutStory : public IntroductionPopupTest,
                                      public ::testing::WithParamInterface<NoStoryCase> {};

TEST_P(IntroductionPopupWithoutStory, ShowsAnEmptyCardPlaysNothingAndMovesOnAfterOnePointEightSeconds)
{
    if (GetParam().emptyTable) NavigationIndex.clear();
    // A known value set in advance shows whether the pop-up touches the voice id: with no voice to
    // play it must leave 77 in place.
    TagVocal = 77;
    build(GetParam().runningLevel);
    EXPECT_EQ(popup_->storyLabel->getString(), "");
    EXPECT_FLOAT_EQ(popup_->storyDuration, 0.0f);
    EXPECT_TRUE(audio_->records("playEffect").empty());
    EXPECT_EQ(TagVocal, 77u);
    advanceTo(1.75);
    // Counts the pop-up's running actions rather than scene replacements, so the check works
    // whether or not the level has a scene to open.
    EXPECT_EQ(popup_->getNumberOfRunningActions(), 1u);
    advanceTo(1.85);
    EXPECT_EQ(popup_->getNumberOfRunningActions(), 0u) << "Navigation() was called at 1.8 s";
}

// Besides levels without a story, the rows cover numbers just outside the range and both ends of
// int, where a lookup must fall back to the empty card.
INSTANTIATE_TEST_SUITE_P(Levels, IntroductionPopupWithoutStory,
                         ::testing::Values(NoStoryCase{"Fourteen", 14, false},
                                           NoStoryCase{"BeachHub", 15, false}, NoStoryCase{"Kiss", 19, false},
                                           NoStoryCase{"Zero", 0, false}, NoStoryCase{"Twenty", 20, false},
                                           NoStoryCase{"LowestInt", INT_MIN, false},
                                           NoStoryCase{"HighestInt", INT_MAX, false},
                                           NoStoryCase{"EmptyTable", 1, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Story and scene are independent: level 17 shows no text yet still opens its scene at the 1.8 s
// of an empty card.
TEST_F(IntroductionPopupTest, ALevelWithoutStoryStillOpensItsScene)
{
    build(17);
    advanceTo(1.85);
    const auto replaces = trace_->replaces();
    expectOnceAt(replaces, 1.8, "Navigation()");
    EXPECT_EQ(replaces[0].event.fieldText("class"), "SlushMaker");
}

struct SkipCase {
    const char* name;
    int runningLevel;
    // Seconds after the pop-up is shown, chosen to fall in a particular part of the timeline.
    double tapAt;
    const char* opens;
    // Transition name as traced: the row for level 1 expects "none", the others "roundFade".
    const char* transition;
};

void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class IntroductionPopupSkip : public IntroductionPopupTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(IntroductionPopupSkip, SilencesEverythingAndMovesOnAfterTheBounce)
{
    const SkipCase& c = GetParam();
    build(c.runningLevel);
    advanceTo(c.tapAt);
    // Drops the sounds recorded since the build, so the counts below cover just the tap and what
    // follows it.
    audio_->clear();
    tapOn(popup_->skip);
    // Later moments are measured from here, since the rows tap at different times.
    const double tappedAt = now();
    const auto& records = audio_->records();
    ASSERT_EQ(records.size(), 2u);
    // Stopping comes before the tap sound, which would otherwise be cut off along with the voice.
    EXPECT_EQ(records[0].op, "stopAllEffects");
    EXPECT_EQ(records[1].file, "Other button.mp3");
    EXPECT_FALSE(popup_->touchListener->isEnabled());

    // The listener is already off, so this second tap must add neither a sound nor another scene
    // change.
    tapOn(popup_->skip);
    advanceTo(tappedAt + 0.35);
    expectOnceAt(trace_->replaces(), tappedAt + 0.3, "Navigation()");
    ASSERT_FALSE(trace_->replaces().empty());
    EXPECT_EQ(trace_->replaces()[0].event.fieldText("class"), c.opens);
    ASSERT_FALSE(trace_->replaces().empty());
    EXPECT_EQ(trace_->replaces()[0].event.fieldText("transition"), c.transition);
    EXPECT_EQ(audio_->records("playEffect").size(), 1u) << "one tap sound, and the timeline is gone";
    // The row that taps at 0.5 s proves that the timeline was stopped: the test runs on to 0.85 s,
    // past the 0.8 s at which the voice would have resumed.
    EXPECT_TRUE(audio_->records("resumeEffect").empty());
}

// The voice plays from 0.8 s, so 0.5 s falls before it and 5.0 s inside it. The hand row taps at
// 18.3 s, two seconds into the introduction that starts at 16.3 s; the foot row does the same at
// 20.14 s.
INSTANTIATE_TEST_SUITE_P(Moments, IntroductionPopupSkip,
                         ::testing::Values(SkipCase{"BeforeTheVoice", 1, 0.5, "BathView", "none"},
                                           SkipCase{"DuringTheVoice", 2, 5.0, "HairSelection", "roundFade"},
                                           SkipCase{"DuringTheHandIntroduction", 6, 0.8 + 15.5 + 2.0,
                                                    "HandDecoration", "roundFade"},
                                           SkipCase{"DuringTheFootIntroduction", 7, 0.8 + 17.34 + 2.0,
                                                    "LegDecoration", "roundFade"},
                                           SkipCase{"Honeymoon", 100, 3.0, "SubLevelScreen", "roundFade"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(IntroductionPopupTest, ATapBesideSkipDoesNothing)
{
    build(1);
    // Well away from the skip button, whose position is (806, 132).
    tapAt(popup_, {300.0f, 300.0f});
    EXPECT_EQ(audio_->records("stopAllEffects").size(), 1u) << "only the one at build";
    EXPECT_TRUE(popup_->touchListener->isEnabled());
}

TEST_F(IntroductionPopupTest, TheBackKeyDoesNothingBeforeOrAfterItIsEnabled)
{
    build(1);
    advanceTo(0.5);
    pressBack();
    advanceTo(1.5);
    pressBack();
    EXPECT_TRUE(trace_->replaces().empty());
    EXPECT_TRUE(trace_->java("getInstance").empty());
    // The timeline action must still be running, so the back key has neither left the pop-up nor
    // cancelled its automatic move to the next scene.
    EXPECT_EQ(popup_->getNumberOfRunningActions(), 1u);
}

TEST_F(IntroductionPopupTest, ALongStoryShrinksToFitItsBox)
{
    build(100);
    // The requested size stays 40; the rendering size is what SHRINK lowers once the text no
    // longer fits the box.
    EXPECT_LT(popup_->storyLabel->getRenderingFontSize(), 40.0f);
}

}  // namespace
