// The picnic.
//
// Sections:
//   1. Tables: files, positions, the dialogue, timings
//   2. Scene build: the four sub-views, the buttons and the cover
//   3. The timeline, the dialogue and the idles
//   4. Touches: Level, Next, the sub-panel buttons
//   5. The hand-over to the kiss

#include "game/honeymoon/PicnicView.hpp"

#include "engine/action/Animate.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/FadeActions.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/Repeat.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Animation.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/bridge/GoogleAnalytics.hpp"
#include "game/honeymoon/KissOnBeach.hpp"
#include "game/honeymoon/SandwichView.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/OpacityFlag.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"
#include "game/toolkit/SoundHelpers.hpp"
#include "game/toolkit/replaceWithRoundFade.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

using engine::Sequence;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

constexpr const char* kScreenName = "Talvorin : PicnicView";
constexpr const char* kBackgroundFile = "picnicbg.png";
constexpr const char* kFoodBackgroundFile = "picnicbg2.png";
constexpr const char* kBirdFile = "Level_bird_ani1.png";
constexpr const char* kBirdFramePattern = "Level_bird_ani%d.png";
constexpr const char* kObjectPattern = "picnicObj%d.png";  // assets 0..3
constexpr const char* kBoyJson = "picnicBoyAnim1.json";
constexpr const char* kBoyAtlas = "picnicBoyAnim1.atlas";
constexpr const char* kGirlJson = "picnicGirlAnim1.json";
constexpr const char* kGirlAtlas = "picnicGirlAnim1.atlas";
constexpr const char* kCoupleJson = "picnicBoyGirlAnim.json";
constexpr const char* kCoupleAtlas = "picnicBoyGirlAnim.atlas";
constexpr const char* kCouple2Json = "picnicBoyGirlAnim2.json";
constexpr const char* kCouple2Atlas = "picnicBoyGirlAnim2.atlas";
constexpr const char* kSubPanelNextFile = "SubPanelNext.png";
constexpr const char* kHandBackgroundFile = "hand-bg.png";
constexpr const char* kGirlHandFile = "Girl-hand.png";
constexpr const char* kBoyHandFile = "Boy hand.png";
constexpr const char* kExitSound = "Tap Button.mp3";  // TapButtonSound's, for Level and Next

// Sub-view 1's picnic objects: number, position, x mirrored, scale.
struct ObjectRow {
    // Fills the %d of kObjectPattern. Number 1 occurs in both tables, so the same picture serves
    // sub-view 1 and sub-view 3 with a different mirroring and scale.
    int number;
    Vec2 position;
    bool mirrored;
    float scale;
};
constexpr std::array<ObjectRow, 3> kPicnicObjects = {{
    {0, {218, 373}, false, 1.0f},
    {1, {367, 435}, true, 0.85f},
    {2, {45, 347}, false, 1.0f},
}};
// Sub-view 3's food objects.
constexpr std::array<ObjectRow, 2> kFoodObjects = {{
    {3, {439, 321}, false, 1.0f},
    {1, {139, 401}, false, 1.0f},
}};
constexpr Vec2 kBoyPosition{173, 334};
constexpr float kGirlStartX = 1400;  // plus 3 x I5_Width1
// The girl starts at the same y, -120, so her entrance is a purely horizontal walk from the right.
constexpr Vec2 kGirlWalksTo{800, -120};
constexpr float kGirlY = -120;
constexpr float kGirlScale = 1.4f;
constexpr float kGirlWalkSeconds = 1.0f;
constexpr Vec2 kCouplePosition{512, -10};
constexpr float kCoupleScale = 1.2f;
constexpr Vec2 kCouple2Position{525, 5};
constexpr float kSubPanelX = 964;  // plus 3 x I5_Width1
constexpr float kSubPanelY = 350;
constexpr float kHandBackgroundScaleX = 1.25f;
constexpr Vec2 kGirlHandPosition{788, 571};
constexpr Vec2 kBoyHandPosition{273, 581};
constexpr float kHandsViewScale = 0.2f;
constexpr float kLevelX = 60;  // less 3 x I5_Width1
constexpr float kNextX = 964;  // plus 3 x I5_Width1
constexpr float kButtonY = 708;

// Birds: base x per bird (less I5_Width), y = 650 + arc4random() % 76.
constexpr std::array<float, 3> kBirdBaseX = {-150, -50, -150};
// Gives y from 650 to 725, since the draw modulo 76 is 0..75.
constexpr int kBirdBaseY = 650;
constexpr std::uint32_t kBirdSpreadY = 76;
constexpr float kBirdScale = 0.7f;
// Nine frames of 0.1 s make one wing cycle of 0.9 s, independent of the 20-s flight.
constexpr int kBirdFrames = 9;
constexpr float kBirdFrameSeconds = 0.1f;
constexpr float kBirdFlightSeconds = 20;
// With I5_Width at 0 a bird from x = -150 ends at 1050. A wider screen starts it further left by
// I5_Width and lengthens the flight by twice that, so it ends further right by the same amount.
constexpr float kBirdFlight = 1200;  // plus 2 x I5_Width

// The dialogue: which skeleton a line changes and how, the idles, and the voice.
enum class Who { None, Couple, Couple2 };
// Stop takes the per-frame idle queueing away before the line's animation goes on; Resume puts it
// back after. In the table Stop goes with looping talk and Resume with an animation that ends,
// after which idles can follow.
enum class Idles { Keep, Stop, Resume };
struct LineRow {
    Who who;
    const char* animation;  // nullptr: the skeleton is left alone
    bool loop;
    bool set;  // set on track 0 rather than queue after a clear
    Idles idles;
    // Set in every row; speak() plays it without testing for null.
    const char* voice;
};
// clang-format off
constexpr LineRow kPicnicDialogue[] = {
    {Who::None,    nullptr,     false, false, Idles::Keep,   "Hi,This place is awesome, isn't it_.mp3"},                                           // A1
    {Who::None,    nullptr,     false, false, Idles::Keep,   "Yes dear, it's amazing.mp3"},                                                        // A2
    {Who::Couple,  "lipsing",   true,  false, Idles::Stop,   "I have no words how beautiful you look dear. I am really bad at expressing it.mp3"}, // A3
    {Who::Couple,  "Idle",      false, false, Idles::Resume, "Thanks dear.mp3"},                                                                   // A4
    {Who::Couple,  "lipsing",   true,  false, Idles::Stop,   "I have arranged a nice picnic for us.mp3"},                                          // B1
    {Who::Couple,  "Idle",      false, false, Idles::Resume, "Great I am glad.mp3"},                                                               // B2
    {Who::Couple2, "Talk_Boy",  true,  false, Idles::Stop,   "Hey would you like something to eat_.mp3"},                                          // C1
    {Who::Couple2, "Talk_Girl", false, true,  Idles::Resume, "yeah sure.mp3"},                                                                     // C2
};
// clang-format on

// The stage-4 and -5 idles of the second couple: arc4random() & 3 picks one, then "Idle".
constexpr std::array<const char*, 4> kCouple2Idles = {"Idle_EB", "Laugh", "Smile", "Talk"};

// Timings (seconds).
constexpr float kA1At = 1.3f;
constexpr float kSubView2At = 5.0f;
constexpr float kA2After = 1.0f;
constexpr float kA3After = 3.0f;
constexpr float kA4After = 5.5f;
constexpr float kCoverFirstAt = 4.5f;
constexpr float kCoverFade = 0.5f;
constexpr float kSubPanel1At = 16.0f;
constexpr float kSubPanelBounce = 0.25f;
constexpr unsigned kSubPanelPulses = 4294967295u;
constexpr float kB2After = 3.0f;
constexpr float kSubPanel1Again = 2.0f;
constexpr float kSubPanel2After = 6.0f;
// The second cover is black after 1.0 + 0.25 s, which is kViewChangeAfter. Change one of the three
// and the swap of the sub-views becomes visible.
constexpr float kCoverSecondDelay = 1.0f;
constexpr float kCoverQuickFadeIn = 0.25f;
constexpr float kViewChangeAfter = 1.25f;
constexpr float kC1After = 2.0f;
constexpr float kC2After = 2.5f;
// The sandwich layer appears at 0.2 s and is opaque at 0.3 s, around the moment at 0.25 s when the
// cover is black.
constexpr float kSandwichShowDelay = 0.2f;
constexpr float kSandwichFadeIn = 0.1f;
constexpr float kSubPanel2Park = 0.25f;
// The hands reach full size after 1 s and the next scene is asked for after 1 + 3 = 4 s. Their
// move towards each other runs from 2 s to 3 s, so it is finished 1 s before the change.
constexpr float kHandsGrow = 1.0f;
constexpr float kHandsHold = 3.0f;
constexpr float kKissFade = 1.5f;
constexpr float kHandsMoveDelay = 2.0f;
constexpr float kHandsMoveSeconds = 1.0f;
constexpr float kHandsMove = 100;
constexpr float kNextBounce = 0.5f;
constexpr float kNextDelay = 0.3f;
constexpr float kKeyBackDelay = 2.0f;
constexpr const char* kKissViewKey = "Start_KissView";

Vec2 windowCentre()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return {win.width / 2, win.height / 2};
}

// A counted Repeat, because both users put it at the end of a Sequence, which needs actions of
// finite duration. One pulse lasts 0.5 s. While it runs, the whole Sequence counts as one running
// action, and takesSubPanel() relies on that.
engine::Repeat* subPanelPulse()
{
    return engine::Repeat::create(Sequence::create(engine::ScaleTo::create(kSubPanelBounce, 0.9f),
                                                   engine::ScaleTo::create(kSubPanelBounce, 1.0f)),
                                  kSubPanelPulses);
}

engine::Sprite* addObject(engine::Node* parent, const ObjectRow& row)
{
    engine::Sprite* object = engine::Sprite::create(getFormatedString(kObjectPattern, row.number));
    object->setPosition(row.position);
    object->setFlippedX(row.mirrored);
    object->setScale(row.scale);
    parent->addChild(object);
    return object;
}

}  // namespace

// --- 2. Scene build ----------------------------------------------------------------------------

engine::Scene* PicnicView::createScene() { return sceneWithLayer<PicnicView>(); }

// Builds all four sub-views up front and starts the timeline. A sub-view is shown by placing it at
// {0, 0} and hidden by parking it off-screen, so a parked one still runs its actions and can bring
// itself in. The build calls come first because the timeline below uses the nodes they create.
bool PicnicView::init()
{
    if (!ActivityLayer::init()) return false;
    GoogleAnalytics::sendScreen(kScreenName);
    for (auto& view : PicnicSubViews) {
        engine::Layer* layer = engine::Layer::create();
        // The member holds a reference of its own beside the one the parent takes in addChild().
        view = engine::RefPtr<engine::Layer>(layer);
        layer->setPosition(OffscreenPosition);
        addChild(layer);
    }
    buildSubView1();
    buildSubView2();
    buildSubView3();
    buildSubView4();

    const float wide = 3.0f * static_cast<float>(I5_Width1);
    addSettingButtons(
        {.level = {kLevelX - wide, kButtonY}, .next = {kNextX + wide, kButtonY}, .designScaled = false});
    // Added after the sub-views and the buttons so that it darkens them; it is the background
    // picture tinted black and kept transparent between fades.
    PicnicCover = addUnscaledSprite(this, kBackgroundFile, windowCentre());
    PicnicCover->setColor({0, 0, 0});
    PicnicCover->setOpacity(0);

    schedule(&PicnicView::Charater_Animation);
    PicnicStage = 1;
    subView(1)->setPosition({0, 0});

    PicnicBoy->setAnimation(0, "Idle", false);
    PicnicBoy->addAnimation(0, "Hi", false, 0);
    PicnicBoy->addAnimation(0, "Speech", true, 0);
    // A1 has no skeleton in its row, so this call just plays the voice; the boy's "Speech" comes
    // from the queue above.
    PicnicBoy->runAction(
        Sequence::create(engine::DelayTime::create(kA1At), engine::CallFunc::create([this] { speak(A1); })));
    PicnicGirl->setAnimation(0, "Idle", false);
    PicnicGirl->addAnimation(0, "Hi", true, 0);
    PicnicGirl->runAction(engine::MoveTo::create(kGirlWalkSeconds, kGirlWalksTo));

    subView(1)->runAction(
        Sequence::create(engine::DelayTime::create(kSubView2At), engine::Place::create(OffscreenPosition)));
    // Parked off-screen, sub-view 2 times its own entrance. The objects are moved over before
    // Place shows it, so it does not appear without them, and the three lines follow in the same
    // sequence.
    subView(2)->runAction(Sequence::create(
        engine::DelayTime::create(kSubView2At), engine::CallFunc::create([this] { moveObjectsToSubView2(); }),
        engine::Place::create({0, 0}), engine::DelayTime::create(kA2After),
        engine::CallFunc::create([this] { speak(A2); }), engine::DelayTime::create(kA3After),
        engine::CallFunc::create([this] { speak(A3); }), engine::DelayTime::create(kA4After),
        engine::CallFunc::create([this] { speak(A4); })));
    PicnicCover->runAction(Sequence::create(engine::DelayTime::create(kCoverFirstAt),
                                            engine::FadeIn::create(kCoverFade),
                                            engine::FadeOut::create(kCoverFade)));
    // Neither couple's first "Idle" loops: the track has to run empty before Charater_Animation()
    // can queue anything on it.
    PicnicCouple->setAnimation(0, "Idle", false);
    PicnicCouple2->setAnimation(0, "Idle", false);
    // FadeIn with 0 s is a switch, not a fade: it takes the button from kMarkedOpacity to full
    // opacity in one step, which opens it for taps.
    SubPanelNext1->runAction(Sequence::create(engine::DelayTime::create(kSubPanel1At),
                                              engine::FadeIn::create(0), subPanelPulse()));

    addInputListeners(TouchKind::OneByOne, kKeyBackDelay);
    applyWideLayout();
    return true;
}

void PicnicView::buildSubView1()
{
    engine::Layer* view = subView(1);
    backgrounds[0] = addUnscaledSprite(view, kBackgroundFile, windowCentre());
    addBirds(view);
    // These sprites are kept in a member because sub-view 2 takes them over later.
    for (std::size_t i = 0; i < kPicnicObjects.size(); ++i)
        picnicObjects[i] = addObject(view, kPicnicObjects[i]);
    PicnicBoy = createSkeletonAnimation(view, kBoyJson, kBoyAtlas, 1.0f, kBoyPosition, 0);
    PicnicGirl = createSkeletonAnimation(view, kGirlJson, kGirlAtlas, kGirlScale,
                                         {kGirlStartX + 3.0f * static_cast<float>(I5_Width1), kGirlY}, 0);
}

void PicnicView::buildSubView2()
{
    engine::Layer* view = subView(2);
    backgrounds[1] = addUnscaledSprite(view, kBackgroundFile, windowCentre());
    addBirds(view);
    PicnicCouple = createSkeletonAnimation(view, kCoupleJson, kCoupleAtlas, kCoupleScale, kCouplePosition, 1);
    SubPanelNext1 = addUnscaledSprite(view, kSubPanelNextFile,
                                      {kSubPanelX + 3.0f * static_cast<float>(I5_Width1), kSubPanelY});
    // Marks the button as closed. During its 16-s wait it already runs one action, so the opacity
    // is what makes takesSubPanel() refuse it.
    SubPanelNext1->setOpacity(kMarkedOpacity);
}

void PicnicView::buildSubView3()
{
    engine::Layer* view = subView(3);
    backgrounds[2] = addUnscaledSprite(view, kFoodBackgroundFile, windowCentre());
    for (std::size_t i = 0; i < kFoodObjects.size(); ++i)
        foodObjects[i] = addObject(view, kFoodObjects[i]);
    PicnicCouple2 = createSkeletonAnimation(view, kCouple2Json, kCouple2Atlas, 1.0f, kCouple2Position, 0);
    // Built in place: its init runs before it has a parent, so it finds its host only later.
    sandwichLayer = engine::createAutoreleased<SandwichView>();
    // The layer may be null. tapSubPanel2() tests for that as well, so the picnic then goes on
    // without it.
    if (sandwichLayer) {
        view->addChild(sandwichLayer);
        sandwichLayer->setPosition({0, 0});
        // Stays unseen until tapSubPanel2() sets the scale to 1 and fades it in.
        sandwichLayer->setScale(0);
        sandwichLayer->setOpacity(0);
    }
    SubPanelNext2 = addUnscaledSprite(view, kSubPanelNextFile,
                                      {kSubPanelX + 3.0f * static_cast<float>(I5_Width1), kSubPanelY});
    SubPanelNext2->setOpacity(kMarkedOpacity);
}

void PicnicView::buildSubView4()
{
    engine::Layer* view = subView(4);
    handBackground = addUnscaledSprite(view, kHandBackgroundFile, windowCentre());
    handBackground->setScaleX(kHandBackgroundScaleX);
    girlHand = addUnscaledSprite(view, kGirlHandFile, kGirlHandPosition);
    boyHand = addUnscaledSprite(view, kBoyHandFile, kBoyHandPosition);
    // The starting size for Start_KissView(), which grows the whole sub-view from 0.2 to 1.
    view->setScale(kHandsViewScale);
}

// Gives a view three birds of its own; sub-views 1 and 2 both call it, so the sky is not the same
// after the swap. Each bird runs two endless actions side by side, the wing frames and the flight.
void PicnicView::addBirds(engine::Layer* view)
{
    const float wide = static_cast<float>(I5_Width);
    for (float baseX : kBirdBaseX) {
        const float x = baseX - wide;
        const float y =
            static_cast<float>(kBirdBaseY + static_cast<int>(engine::Random::arc4random() % kBirdSpreadY));
        engine::Sprite* bird = addUnscaledSprite(view, kBirdFile, {x, y});
        bird->setScale(kBirdScale);
        engine::Animation* frames = engine::Animation::create();
        for (int f = 1; f <= kBirdFrames; ++f)
            frames->addSpriteFrameWithFile(getFormatedString(kBirdFramePattern, f));
        frames->setDelayPerUnit(kBirdFrameSeconds);
        bird->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
        // Drawn once, when the action is built, not once per lap. A bird flies its first lap at y
        // and all later ones at againY, starting again from the same x.
        const float againY =
            static_cast<float>(kBirdBaseY + static_cast<int>(engine::Random::arc4random() % kBirdSpreadY));
        bird->runAction(engine::RepeatForever::create(
            Sequence::create(engine::MoveBy::create(kBirdFlightSeconds, {kBirdFlight + 2.0f * wide, 0}),
                             engine::Place::create({x, againY}))));
    }
}

// --- 3. The timeline, the dialogue and the idles -----------------------------------------------

void PicnicView::moveObjectsToSubView2()
{
    // Both sub-views are shown at {0, 0}, so the objects keep their positions and seem not to move
    // at the swap.
    for (engine::Sprite* object : picnicObjects) {
        // Held across the move: taking it out of sub-view 1 drops that parent's reference.
        const engine::RefPtr<engine::Sprite> keep(object);
        // Passing false keeps the sprite's actions and schedules, as it is going straight to
        // another parent.
        object->removeFromParentAndCleanup(false);
        subView(2)->addChild(object);
    }
    // Hands the idles from the boy to the first couple and makes the next tap on the sub-panel
    // button count as its first.
    PicnicStage = 2;
}

void PicnicView::speak(Line line)
{
    // The Line value is the row index, so the enum and the table must keep the same order, A1 to
    // C2.
    const LineRow& row = kPicnicDialogue[line];
    // Stopped before the tracks are cleared, so that no idle is queued on the empty track.
    if (row.idles == Idles::Stop) unschedule(&PicnicView::Charater_Animation);
    engine::SkeletonAnimation* skel = row.who == Who::Couple    ? PicnicCouple
                                      : row.who == Who::Couple2 ? PicnicCouple2
                                                                : nullptr;
    if (skel && row.animation) {
        // Drops what is playing and queued. On the empty track the added animation starts at once
        // instead of waiting for a loop to finish.
        skel->clearTracks();
        if (row.set)
            skel->setAnimation(0, row.animation, row.loop);
        else
            skel->addAnimation(0, row.animation, row.loop, 0);
    }
    // Comes after the new animation is on the track, so the next Charater_Animation() call finds
    // the track in use and waits for its end.
    if (row.idles == Idles::Resume) schedule(&PicnicView::Charater_Animation);
    engine::SimpleAudioEngine::getInstance()->playEffect(row.voice);
}

void PicnicView::Charater_Animation(float)
{
    // An idle pair is queued just when track 0 is empty, so a line still playing is not disturbed.
    // Stage 3 has no case: between the two taps on the first sub-panel button nothing is queued
    // for any skeleton.
    switch (PicnicStage) {
    case 4:
    case 5:
        // The mask 3 gives 0..3, the valid indices of the four entries; a table of another size
        // needs another way to pick.
        if (!PicnicCouple2->getCurrent(0))
            QueueAnimations(PicnicCouple2, 0, {kCouple2Idles[engine::Random::arc4random() & 3u], "Idle"});
        break;
    case 2:
        if (!PicnicCouple->getCurrent(0)) QueueAnimations(PicnicCouple, 0, {"Idle_EB", "Idle"});
        break;
    case 1:
        if (!PicnicBoy->getCurrent(0)) QueueAnimations(PicnicBoy, 0, {"Idle_EB", "Idle"});
        break;
    default:
        break;
    }
}

// --- 4. Touches --------------------------------------------------------------------------------

bool PicnicView::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    const Vec2 point = storeTouchPoint(touch);
    if (contains(levelButton, point)) {
        // The Level exit leaves the layer's actions running, so a pending or running hand-over has
        // to be cancelled here, or the kiss could open during the exit.
        cancelHandOver();
        leaveToLevelMap(levelButton, {.stopActions = false,
                                      .stopEffects = true,
                                      .buttonScale = 0.9f,
                                      .dispatchOff = true,
                                      .sound = kExitSound});
        return true;
    }
    if (contains(backButton, point)) return true;  // parked: never hit
    if (contains(nextButton, point)) {
        leaveByNext();
        return true;
    }
    // A button that is closed is not used up here: the touch goes on to the test of the second
    // sub-panel button.
    if (contains(SubPanelNext1, point) && takesSubPanel(SubPanelNext1)) {
        tapSubPanel1();
        return true;
    }
    if (contains(SubPanelNext2, point) && takesSubPanel(SubPanelNext2) && PicnicStage == 4) tapSubPanel2();
    return true;
}

bool PicnicView::takesSubPanel(engine::Sprite* button) const
{
    // Open means pulsing and fully opaque. A waiting button runs one action but has the marked
    // opacity, and a button whose actions were stopped for good runs none, so both are refused.
    return button->getNumberOfRunningActions() == 1 && button->getOpacity() == kUsableOpacity;
}

void PicnicView::tapSubPanel1()
{
    TapSound();
    // The tap can come in mid-pulse, at a scale between 0.9 and 1, so the pulse is stopped and the
    // size restored before anything new starts.
    SubPanelNext1->stopAllActions();
    SubPanelNext1->setScale(1);
    if (PicnicStage == 2) {
        // The sequence below is one running action for 5.5 s before the pulse begins; without the
        // marked opacity a second tap would be accepted during the B lines.
        SubPanelNext1->setOpacity(kMarkedOpacity);
        SubPanelNext1->runAction(Sequence::create(
            engine::ScaleTo::create(kSubPanelBounce, 0.9f), engine::ScaleTo::create(kSubPanelBounce, 1.0f),
            engine::CallFunc::create([this] { speak(B1); }), engine::DelayTime::create(kB2After),
            engine::CallFunc::create([this] { speak(B2); }), engine::DelayTime::create(kSubPanel1Again),
            engine::FadeIn::create(0), subPanelPulse()));
        PicnicStage = 3;
    } else if (PicnicStage == 3) {
        // In stage 3 the first button gets no new action and so stays closed. The second one,
        // still off-screen with its sub-view, opens 0.25 + 0.25 + 6 = 6.5 s after the tap, after
        // C2 has started at 4.5 s.
        SubPanelNext2->runAction(Sequence::create(
            engine::ScaleTo::create(kSubPanelBounce, 0.9f), engine::ScaleTo::create(kSubPanelBounce, 1.0f),
            engine::DelayTime::create(kSubPanel2After), engine::FadeIn::create(0), subPanelPulse()));
        PicnicCover->runAction(Sequence::create(engine::DelayTime::create(kCoverSecondDelay),
                                                engine::FadeIn::create(kCoverQuickFadeIn),
                                                engine::FadeOut::create(kCoverFade)));
        subView(2)->runAction(Sequence::create(engine::DelayTime::create(kViewChangeAfter),
                                               engine::Place::create(OffscreenPosition)));
        subView(3)->runAction(
            Sequence::create(engine::DelayTime::create(kViewChangeAfter), engine::Place::create({0, 0})));
        // C1 comes at 2 s, 0.75 s after sub-view 3 has moved in, and C2 2.5 s later.
        PicnicCouple2->runAction(Sequence::create(
            engine::DelayTime::create(kC1After), engine::CallFunc::create([this] { speak(C1); }),
            engine::DelayTime::create(kC2After), engine::CallFunc::create([this] { speak(C2); })));
        // Set at the tap, before the new view shows: it lets Charater_Animation() serve the second
        // couple, and C1 later suspends it until C2.
        PicnicStage = 4;
    }
}

void PicnicView::tapSubPanel2()
{
    PicnicCover->runAction(
        Sequence::create(engine::FadeIn::create(kCoverQuickFadeIn), engine::FadeOut::create(kCoverFade)));
    if (sandwichLayer) {
        // Waits until the cover has almost closed, takes full size in one step while still
        // transparent, and then fades in.
        sandwichLayer->runAction(Sequence::create(engine::DelayTime::create(kSandwichShowDelay),
                                                  engine::ScaleTo::create(0, 1.0f),
                                                  engine::FadeIn::create(kSandwichFadeIn)));
    }
    SubPanelNext2->stopAllActions();
    SubPanelNext2->setScale(1);
    SubPanelNext2->setOpacity(kMarkedOpacity);
    // The button leaves at 0.25 s, as the cover reaches black, so it is not seen to vanish.
    SubPanelNext2->runAction(Sequence::create(engine::DelayTime::create(kSubPanel2Park),
                                              engine::Place::create(OffscreenPosition)));
    // The second couple keeps its idles, but the stage test in onTouchesBegan() no longer accepts
    // this button.
    PicnicStage = 5;
}

void PicnicView::leaveByNext()
{
    // Has to come first: otherwise the kiss and the next activity could both replace this scene.
    cancelHandOver();
    leaveToNextActivity(
        nextButton,
        {.dispatchOff = true, .bounceSeconds = kNextBounce, .delay = kNextDelay, .sound = kExitSound});
}

void PicnicView::cancelHandOver()
{
    // Covers both states of the hand-over. If it is still waiting, the timer goes; if the hands
    // are already growing, stopping sub-view 4 also drops the call that opens the kiss. When
    // neither has begun there is nothing to stop.
    unschedule(kKissViewKey);
    subView(4)->stopAllActions();
    boyHand->stopAllActions();
    girlHand->stopAllActions();
}

// --- 5. The hand-over to the kiss --------------------------------------------------------------

void PicnicView::scheduleKissView(float delay)
{
    // The key is what isKissViewScheduled() asks for and what cancelHandOver() removes, so all
    // three must use the same one.
    scheduleOnce([this](float) { Start_KissView(); }, delay, kKissViewKey);
}

bool PicnicView::isKissViewScheduled() const { return isScheduled(kKissViewKey); }

void PicnicView::Start_KissView()
{
    // Once an exit has begun, the hands must not start a second change of scene.
    if (isLeaving()) return;
    engine::Layer* hands = subView(4);
    // Lifts the hands above the sibling sub-views and the cover.
    hands->setLocalZOrder(1);
    hands->setPosition({0, 0});
    // The call that opens the kiss is the last step of this action on sub-view 4, which is how
    // cancelHandOver() can still prevent it during the 4 s.
    hands->runAction(Sequence::create(
        engine::ScaleTo::create(kHandsGrow, 1.0f), engine::DelayTime::create(kHandsHold),
        engine::CallFunc::create([] { replaceWithRoundFade(KissOnBeach::createScene(), kKissFade); })));
    // The boy's hand goes from x = 273 to 373 and the girl's from 788 to 688, in the sub-view's
    // own units, so the distance between them shrinks from 515 to 315.
    boyHand->runAction(Sequence::create(engine::DelayTime::create(kHandsMoveDelay),
                                        engine::MoveBy::create(kHandsMoveSeconds, {kHandsMove, 0})));
    girlHand->runAction(Sequence::create(engine::DelayTime::create(kHandsMoveDelay),
                                         engine::MoveBy::create(kHandsMoveSeconds, {-kHandsMove, 0})));
}
