/*
 * Shows a story card with text, a voice-over and a Skip button, then hands over to Navigation. The
 * running level picks the story: level 100 has its own, and other levels go through
 * NavigationIndex to a scene id. While init builds the card, getText starts the voice paused and
 * records its length; startTimeline later resumes that voice and times the exit. The two share
 * storyDuration and the global TagVocal, so getText has to run first. A tap on Skip cancels the
 * timeline and leaves through the same Navigation call.
 */
#include "game/shell/IntroductionPopup.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/shell/Globals.hpp"
#include "game/shell/Navigation.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

#include <cstdint>

using engine::DelayTime;
using engine::Sequence;
using engine::SimpleAudioEngine;

namespace {

// The stories of the wedding activities, by scene id. The texts are shown exactly as they stand:
// "\xC2\x92" is the control character U+0092 that the texts carry where an apostrophe would be.
const StoryRow kStoryTable[] = {
    {1, 10.05f, "BathViewStory.mp3",
     "It is a big day for the Bride! She needs some relaxation. Let's give her most relaxing "
     "spa and bath to make her feel fresh."},
    {2, 11.56f, "HairDoDesignStory.mp3",
     "A good hair style plays very important part for the bride to look beautiful. A nice "
     "hair do is a must for the wedding. So lets do an unique hairstyle for the bride."},
    {3, 17.2f, "HairDecorationStory.mp3",
     "Gajras have played a major role in an Indian woman\xC2\x92s day to day beauty routine. It adds "
     "an ethnic touch and is a part of sixteen adornments. So lets decorate bride's hair "
     "style with beautiful gajaras and other accessories."},
    {4, 6.89f, "WeddingEyemakeupStory.mp3",
     " Proper and complete eye makeup is must for the bride. Let's give her a beautiful eye "
     "makeup."},
    {5, 15.97f, "MakeupViewStory.mp3",
     " For every woman, her marriage is just about the most important event in her whole "
     "life, so looking best on that special day is the wish of each and every woman. So let's "
     "make her look beautiful with the flawless makeup."},
    {6, 15.5f, "hand decoration story.mp3",
     "It's the special  day for bride so nothing can be left out. Accessories can enhance "
     "bride's look. It\xC2\x92s the small details that make your wedding unique and special, so make "
     "sure you\xC2\x92ve got all the wedding accessories for the hands.So here are some of the "
     "varieties and great options for hand  accessories, let's select the unique once out of "
     "stunning fine accessories."},
    {7, 17.34f, "leg decoration story.mp3",
     "It's the extraordinary day for lady of the hour so nothing can be forgotten. "
     "Embellishments can improve lady's look. It's the little subtle elements that make your "
     "wedding one of a kind and extraordinary, so ensure you have all the wedding accessories "
     "for the feet.So here are some of the varieties and great options for leg accessories, "
     "let's select the unique once out of stunning fine accessories."},
    {8, 13.15f, "WeddingJewelleryDesignStory.mp3",
     "Wedding jewellery is a very important part of the overall appearance of the bride. To "
     "make the bride look fabulous on this important day bridal jewellery is important. Let's "
     "create unique jewellery."},
    {9, 8.64f, "WeddingDressupStory.mp3",
     "It is one of the best and important day for the bride. Let's dress her up with gorgeous "
     "outifits to make her look more beautiful."},
    {10, 12.24f, "Doli coming in chori Story.mp3",
     "Bride's entry is usually done in doli or palkhi which is very beautifully decorated. "
     "Bride sits into the doli and she is carried till mandap like a real princess."},
    {11, 13.36f, "FeraFeriStory.mp3",
     "The four steps to unity and togetherness forever are taken by the bride and the groom. "
     "The couple take four steps around the holy fire. After the four step, the couple "
     "legally become husband and wife."},
    {12, 29.18f, "StoryMangalSutra.mp3",
     " The Mangalsutra beads contain the marks of Lord Vishnu and Shiva, protecting the Bride "
     "from evil powers. According to the Hindu mythology, a woman has to adorn sindoor till "
     "the time her husband is alive. It not only serves as her rite of passage from a 'girl' "
     "to a married woman, but also her newly gained status of an adult who is capable of "
     "running a household."},
    {13, 10.23f, "PhotoBoothStory.mp3",
     "Wedding is a once in a lifetime memories. Wedding is incomplete without a photoshoot! "
     "So let's have a fantastic photoshoot for this lovely couple!"},
};

// The honeymoon menu's story (running level 100).
const StoryRow kHoneymoonStory = {
    100, 31.03f, "HoneymoonStory.mp3",
    "Congratulations to this lovely couple!And it is a time for their Honeymoon!It is a "
    "beautiful time this newly married couple is going to enjoy! It's a lifetime memories "
    "that they will never forget about-being together and getting to experience all the new "
    "things! Let's help this happy couple to make these moments more beautiful with some fun "
    "and romantic activities."};

// The hand and foot decorations play an introduction voice between the story and the activity.
struct Introduction {
    // Compared with the id from NavigationIndex, not with RunningLevel itself.
    int sceneId;
    const char* voice;
};

const Introduction kIntroductions[] = {
    {6, "hand decoration introduction.mp3"},
    {7, "leg decoration introduction.mp3"},
};
// One wait serves both introduction voices; it runs from the start of the voice to Navigation.
constexpr float kIntroductionSeconds = 10.11f;

constexpr int kHoneymoonLevel = 100;
constexpr float kVoiceStart = 0.8f;
// Used only when no introduction follows; otherwise the introduction voice starts as soon as the
// story's length has passed.
constexpr float kPauseAfterStory = 1.0f;
constexpr const char* kTapSound = "Other button.mp3";

// The scene id the navigation table holds for the running level; 0 (no scene) outside it.
int sceneIdOfRunningLevel()
{
    // Widened to 64 bits before the subtraction, so even the smallest int cannot overflow.
    const std::int64_t index = std::int64_t{RunningLevel} - 1;
    // With the 19 entries filled at launch, level 1 gives index 0 and is accepted, while levels 0
    // and 20 return 0. No row of the story or introduction tables has id 0, so the lookups then
    // find nothing.
    if (index < 0 || index >= static_cast<std::int64_t>(NavigationIndex.size())) return 0;
    return NavigationIndex[static_cast<std::size_t>(index)];
}

// The result points into a table that lives as long as the program, so callers may keep it; null
// means the scene has no introduction.
const Introduction* findIntroduction(int sceneId)
{
    for (const Introduction& introduction : kIntroductions)
        if (introduction.sceneId == sceneId) return &introduction;
    return nullptr;
}

}  // namespace

engine::Scene* IntroductionPopup::createScene() { return sceneWithLayer<IntroductionPopup>(); }

const StoryRow* IntroductionPopup::findStory()
{
    // Tested before the table lookup because 100 is a menu level, beyond the 19 scenes listed at
    // launch.
    if (RunningLevel == kHoneymoonLevel) return &kHoneymoonStory;
    const int sceneId = sceneIdOfRunningLevel();
    for (const StoryRow& row : kStoryTable)
        if (row.sceneId == sceneId) return &row;
    // Ids without a row, such as 14, end here, and getText has to cope with the null.
    return nullptr;
}

bool IntroductionPopup::init()
{
    if (!ScreenLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    announceScreen("TalvorinBridge : IntroductionPopup");
    // The music goes on; the sounds of the screen before stop.
    SimpleAudioEngine::getInstance()->stopAllEffects();

    card = addUnscaledSprite(this, "IntroPopup.png", {win.width / 2.0f, win.height / 2.0f});
    // The position is a design point scaled to the window. onTouchesBegan tests taps against this
    // sprite's box, so it must exist before the input listeners are added.
    skip = addUnscaledSprite(this, "Skip.png", {806.0f * DesignScaleX(), 132.0f * DesignScaleY()});

    // getText does more than supply the string: it also starts the voice, paused, and sets
    // storyDuration, so it should be called once per popup.
    storyLabel = engine::Label::createWithTTF(getText(), "bubble_sharp.ttf", 40.0f, engine::Size::ZERO,
                                              engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    addChild(storyLabel);
    storyLabel->setDimensions(800.0f, 400.0f);
    storyLabel->setPosition(101.0f * DesignScaleX(), 639.0f * DesignScaleY());

    // Must follow the label's creation, since the delays are computed from the storyDuration that
    // getText has just set.
    startTimeline();

    // A long story shrinks to fit the box; the design point is the box's top-left corner.
    storyLabel->setOverflow(engine::Label::Overflow::SHRINK);
    storyLabel->setAnchorPoint({0.0f, 1.0f});

    addInputListeners();
    return true;
}

std::string IntroductionPopup::getText()
{
    const StoryRow* row = findStory();
    // Without a story the card stays blank and no voice starts; TagVocal and storyDuration keep
    // the values they had.
    if (!row) return "";
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    // Played once, without looping, at normal pitch, centred and at full gain. The id goes into a
    // global so that the timeline's callback can find the voice later.
    TagVocal = audio->playEffect(row->voice, false, 1.0f, 0.0f, 1.0f);
    // Paused at once, so that the voice is ready but is heard only when the timeline resumes it
    // after 0.8 s.
    audio->pauseEffect(TagVocal);
    storyDuration = row->length;
    return row->text;
}

void IntroductionPopup::startTimeline()
{
    // The callback captures nothing and reads TagVocal when it fires, so the id must not be
    // overwritten during the first 0.8 s.
    auto* resumeVoice =
        engine::CallFunc::create([] { SimpleAudioEngine::getInstance()->resumeEffect(TagVocal); });
    auto* navigate = engine::CallFunc::create([] { Navigation(); });
    // Level 100 is ruled out first, as in findStory, so the honeymoon story gets no introduction.
    const Introduction* introduction =
        RunningLevel == kHoneymoonLevel ? nullptr : findIntroduction(sceneIdOfRunningLevel());
    if (introduction) {
        // Copied into a string that the callback captures by value, because the callback runs long
        // after this function has returned.
        const std::string voice = introduction->voice;
        // For scene 6 the story voice resumes at 0.8 s, the introduction starts at 0.8 + 15.5 =
        // 16.3 s, and Navigation runs at 16.3 + 10.11 = 26.41 s.
        runAction(Sequence::create(DelayTime::create(kVoiceStart), resumeVoice,
                                   DelayTime::create(storyDuration),
                                   engine::CallFunc::create([voice] { playSound(voice); }),
                                   DelayTime::create(kIntroductionSeconds), navigate));
        return;
    }
    // For scene 1 this leaves at 0.8 + 10.05 + 1.0 = 11.85 s.
    runAction(Sequence::create(DelayTime::create(kVoiceStart), resumeVoice,
                               DelayTime::create(storyDuration + kPauseAfterStory), navigate));
}

bool IntroductionPopup::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2 point = storeTouchPoint(touch);
    // Taps outside the button change nothing, and the timeline runs on.
    if (!skip->getBoundingBox().containsPoint(point)) return true;
    // Cancels the timeline, which runs on this layer; otherwise its own Navigation call could
    // still fire during the button's animation.
    stopAllActions();
    // Silences the story or introduction voice. It has to come before the tap sound, which it
    // would otherwise cut off as well.
    SimpleAudioEngine::getInstance()->stopAllEffects();
    playSound(kTapSound);
    // Runs on the button, not on the layer, so the stopAllActions call below does not cancel it.
    // Navigation follows after 0.2 + 0.1 = 0.3 s, once the button has shrunk and grown back.
    skip->runAction(Sequence::create(engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.1f, 1.0f),
                                     engine::CallFunc::create([] { Navigation(); })));
    // Only the first tap counts.
    stopAllActions();
    // Without this, another tap within those 0.3 s would start a second button sequence and call
    // Navigation twice.
    disableInput();
    return true;
}
