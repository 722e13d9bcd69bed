// The sun bath.
//
// Sections:
//   1. Tables: layout, timeline
//   2. Scene build and timeline
//   3. Idles and touches

#include "game/honeymoon/SunBath.hpp"

#include "engine/action/ActionEase.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/FadeActions.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/RotateActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/Slot.hpp"

#include "game/honeymoon/HoneymoonBurnViewBoy.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"
#include "game/toolkit/replaceWithRoundFade.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

using engine::CallFunc;
using engine::DelayTime;
using engine::ScaleTo;
using engine::Sequence;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

// Plays a timed scene that leaves by one tap. At init two views are built, and each moving node
// gets its own action sequence, so the course is held together by delays that count from the same
// start, not by one step calling the next. A per-frame callback refills the idle animations of
// both skeletons whenever their track runs empty. A touch goes first to the setting buttons, then
// to the cream, whose tap drops the lines still to come and changes the scene after a short
// bounce.
constexpr const char* kScreenName = "Talvorin : SunBath";

// The first view, on the scene layer, all at z 0.
constexpr const char* kBackground = "SunBathBg.png";
constexpr const char* kLoungerPattern = "SunBathChair%d.png";
constexpr Vec2 kLoungerPoints[] = {{280, 435}, {700, 435}};
constexpr const char* kFirstJson = "SunBathAnimaiton.json";
constexpr const char* kFirstAtlas = "SunBathAnimaiton.atlas";
constexpr Vec2 kFirstPoint{485, 50};
constexpr float kFirstScale = 1.25f;
constexpr const char* kSunFile = "SunBathSun.png";
constexpr Vec2 kSunPoint{850, 695};  // x plus 2 x I5_Width1
constexpr const char* kBlackFile = "black-sceren.png";
constexpr float kBlackScale = 1.25f;
constexpr const char* kWatchFile = "SunBathWatch.png";  // centred in the black screen
constexpr const char* kShortHandFile = "SunBathWatchSHand.png";
constexpr const char* kLongHandFile = "SunBathWatchLHand.png";
constexpr const char* kPinFile = "SunBathWatchCenter.png";

// The second view, a layer at scale 0 until it grows in.
constexpr const char* kSecondBackground = "picnicbg2.png";
constexpr const char* kCarpetFile = "SunBathWatchCarpet.png";
constexpr Vec2 kCarpetPoint{500, 0};
// With the anchor at the middle of the lower edge, the carpet stands on y 0 and is centred on x
// 500, whatever the image's size.
constexpr Vec2 kCarpetAnchor{0.5f, 0.0f};
constexpr const char* kObjectFile = "picnicObj1.png";
constexpr Vec2 kObjectPoint{0, 80};
constexpr float kObjectScale = 1.5f;
constexpr const char* kSecondJson = "SunBathAnimation2.json";
constexpr const char* kSecondAtlas = "SunBathAnimation2.atlas";
constexpr Vec2 kSecondPoint{500, -20};
constexpr const char* kHiddenSlot = "G_red";
constexpr const char* kPopupFile = "ThinkPopup.png";
constexpr Vec2 kPopupPoint{400, 420};
constexpr Vec2 kPopupAnchor{0.0f, 0.0f};
constexpr const char* kCreamFile = "AloeveraCream.png";
constexpr Vec2 kCreamPoint{150, 110};  // in the pop-up

constexpr int kLevelButtonZ = 10;
constexpr int kOtherButtonZ = 3;

// The timeline (seconds from init).
// Black screen: 0.5 line, 3 wait, 1 fade in, 3 wait, 0.5 fade out (black 4.5-7.5 s).
constexpr const char* kOpeningLine = "It's time for an amazing sunbath.mp3";
constexpr float kOpeningDelay = 0.5f;
constexpr float kBlackWait = 3.0f;
constexpr float kBlackFadeIn = 1.0f;
constexpr float kBlackHold = 3.0f;
constexpr float kBlackFadeOut = 0.5f;
// Watch: 3.5 wait, 0.5 grow, 3 wait, 0.5 shrink.
constexpr float kWatchDelay = 3.5f;
constexpr float kWatchScaleSeconds = 0.5f;
constexpr float kWatchHold = 3.0f;
// Hands: from 4.5 s, one turn of the long hand and an hour of the short one over 2 s.
constexpr float kHandsDelay = 4.5f;
// The turn runs from 4.5 to 6.5 s: the watch has been at full size since 4.0 s and starts to
// shrink at 7.0 s, so the whole turn is seen.
constexpr float kHandsSeconds = 2.0f;
constexpr float kLongHandTurn = 360.0f;
// An hour hand covers 360 / 12 = 30 degrees while the long hand goes round once. Keep the two
// turns at 12 to 1 if either changes.
constexpr float kShortHandTurn = 30.0f;
// Second view: 7 wait, 0.5 grow, then the lines at 8, 12, 14 and 16.25 s.
constexpr float kSecondViewDelay = 7.0f;
constexpr float kSecondViewGrow = 0.5f;
// The waits are relative, so a longer wait in one entry also delays every line after it.
struct TimedLine {
    float wait;  // after the step before
    const char* file;
};
constexpr TimedLine kSecondViewLines[] = {
    {0.5f, "ow! my skin is tanned, i need some cooling gel.mp3"},
    {4.0f, "Can you help me out _.mp3"},
    {2.0f, "Don't worry, I will help you.mp3"},
    {2.25f, "i hope you'll use sunscreen to protect your skin next time.mp3"},
};
// Thought pop-up: 8 wait, 0.5 grow with a bounce-out.
constexpr float kPopupDelay = 8.0f;
constexpr float kPopupGrow = 0.5f;
// Cream pulse, from the start.
constexpr float kPulseSeconds = 0.3f;
constexpr float kPulseScale = 0.8f;
constexpr float kPulseWait = 3.0f;

// The cream tap.
constexpr const char* kCreamTapSound = "main panel tap.mp3";
constexpr float kBounceSeconds = 0.2f;
constexpr float kBounceScale = 0.9f;
constexpr float kCreamWait = 0.2f;
constexpr float kRoundFadeSeconds = 1.0f;

// A free function, so the timed callbacks that call it need no pointer to the layer.
void playEffect(const char* file) { engine::SimpleAudioEngine::getInstance()->playEffect(file); }

}  // namespace

// --- 2. Scene build and timeline ---------------------------------------------------------------

engine::Scene* SunBath::createScene() { return sceneWithLayer<SunBath>(); }

// The order matters: the timeline runs actions on nodes that both build steps create, so it has to
// come after them. If the base layer fails to initialise, nothing is built and false goes back to
// the caller.
bool SunBath::init()
{
    if (!HoneymoonLayer::init()) return false;
    announceScreen(kScreenName);
    buildFirstView();
    buildSecondView();
    // Both z values lie above the 0 of the two views, so the buttons stay on top even when the
    // second view has grown in.
    addSettingButtons(kLevelButtonZ, kOtherButtonZ);
    startTimeline();
    applyWideLayout();
    addInputListeners(TouchKind::OneByOne, 1.0f);
    return true;
}

void SunBath::buildFirstView()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const Vec2 centre{win.width / 2.0f, win.height / 2.0f};
    background = createSprite(this, kBackground, centre);
    // The file number is the index plus one: i = 0 loads SunBathChair1.png at (280, 435), i = 1
    // loads SunBathChair2.png at (700, 435).
    for (std::size_t i = 0; i < std::size(kLoungerPoints); ++i)
        createSprite(this, getFormatedString(kLoungerPattern, static_cast<int>(i) + 1), kLoungerPoints[i]);
    firstSkeleton = createSkeletonAnimation(this, kFirstJson, kFirstAtlas, kFirstScale, kFirstPoint, 0);
    // Not looped, because Character_Animtion queues something new once track 0 has no current
    // entry; a looping Idle would hold the track for good.
    firstSkeleton->setAnimation(0, "Idle", false);
    schedule(&SunBath::Character_Animtion);
    sun = createSprite(this, kSunFile, {kSunPoint.x + 2.0f * static_cast<float>(I5_Width1), kSunPoint.y});
    blackScreen = createSprite(this, kBlackFile, centre);
    blackScreen->setScale(kBlackScale);
    blackScreen->setOpacity(0);
    watch = createSprite(blackScreen, kWatchFile, centre);
    // The hands and the pin are children of the watch, so scaling this one node shows and hides
    // the whole dial.
    watch->setScale(0.0f);
    const engine::Size dial = watch->getContentSize();
    const Vec2 dialCentre{dial.width / 2.0f, dial.height / 2.0f};
    shortHand = createSprite(watch, kShortHandFile, dialCentre);
    longHand = createSprite(watch, kLongHandFile, dialCentre);
    createSprite(watch, kPinFile, dialCentre);
}

void SunBath::buildSecondView()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    secondView = engine::Layer::create();
    secondView->setPosition({0, 0});
    secondView->setScale(0.0f);
    // Same z as the first view but added later, so this layer is drawn over it and over the black
    // screen. It has finished growing at 7.5 s, just when the black starts to fade out.
    addChild(secondView, 0);
    createSprite(secondView, kSecondBackground, {win.width / 2.0f, win.height / 2.0f});
    createSprite(secondView, kCarpetFile, kCarpetPoint)->setAnchorPoint(kCarpetAnchor);
    createSprite(secondView, kObjectFile, kObjectPoint)->setScale(kObjectScale);
    secondSkeleton = createSkeletonAnimation(secondView, kSecondJson, kSecondAtlas, 1.0f, kSecondPoint, 0);
    // Zero alpha hides this one slot and leaves the rest of the skeleton visible. The test covers
    // a skeleton that has no slot of that name.
    if (engine::Slot* slot = secondSkeleton->findSlot(kHiddenSlot)) slot->getColor().a = 0.0f;
    secondSkeleton->setAnimation(0, "Idle", false);
    thoughtPopup = createSprite(secondView, kPopupFile, kPopupPoint);
    // The anchor at the lower left corner makes the pop-up grow up and to the right from
    // kPopupPoint, not out of its middle.
    thoughtPopup->setAnchorPoint(kPopupAnchor);
    thoughtPopup->setScale(0.0f);
    cream = createSprite(thoughtPopup, kCreamFile, kCreamPoint);
}

// The sequences run side by side and none waits for another. Changing one delay therefore means
// checking the others, for example the black hold against the watch and the second view's start.
void SunBath::startTimeline()
{
    blackScreen->runAction(
        Sequence::create(DelayTime::create(kOpeningDelay), CallFunc::create([] { playEffect(kOpeningLine); }),
                         DelayTime::create(kBlackWait), engine::FadeIn::create(kBlackFadeIn),
                         DelayTime::create(kBlackHold), engine::FadeOut::create(kBlackFadeOut)));
    watch->runAction(
        Sequence::create(DelayTime::create(kWatchDelay), ScaleTo::create(kWatchScaleSeconds, 1.0f),
                         DelayTime::create(kWatchHold), ScaleTo::create(kWatchScaleSeconds, 0.0f)));
    longHand->runAction(Sequence::create(DelayTime::create(kHandsDelay),
                                         engine::RotateBy::create(kHandsSeconds, kLongHandTurn)));
    shortHand->runAction(Sequence::create(DelayTime::create(kHandsDelay),
                                          engine::RotateBy::create(kHandsSeconds, kShortHandTurn)));

    // Built as a list so that the line table can grow without changes here. The callbacks take no
    // time, so the starts add up as 7 + 0.5 + 0.5 = 8 s, then 12, 14 and 16.25 s.
    std::vector<engine::FiniteTimeAction*> steps{DelayTime::create(kSecondViewDelay),
                                                 ScaleTo::create(kSecondViewGrow, 1.0f)};
    for (const TimedLine& line : kSecondViewLines) {
        steps.push_back(DelayTime::create(line.wait));
        // The callback keeps its own copy of the pointer, and the string literal behind it lives
        // as long as the program.
        steps.push_back(CallFunc::create([file = line.file] { playEffect(file); }));
    }
    secondView->runAction(Sequence::create(steps));

    thoughtPopup->runAction(Sequence::create(
        DelayTime::create(kPopupDelay), engine::EaseBounceOut::create(ScaleTo::create(kPopupGrow, 1.0f))));
    // One round lasts 0.3 + 0.3 + 3 = 3.6 s and also runs while the pop-up is still at scale 0.
    // Rounds start at 7.2 and 10.8 s, so the first pulse seen in the open pop-up is the one at
    // 10.8 s.
    cream->runAction(engine::RepeatForever::create(
        Sequence::create(ScaleTo::create(kPulseSeconds, kPulseScale), ScaleTo::create(kPulseSeconds, 1.0f),
                         DelayTime::create(kPulseWait))));
}

// --- 3. Idles and touches ----------------------------------------------------------------------

void SunBath::Character_Animtion(float)
{
    // Runs every frame, so without this test new animations would pile up on the track. The low
    // random bit picks between the two with even odds.
    if (!firstSkeleton->getCurrent(0)) {
        if ((engine::Random::arc4random() & 1u) == 0)
            QueueAnimations(firstSkeleton, 0, {"Look_Smile", "Idle"});
        else
            QueueAnimations(firstSkeleton, 0, {"Idle_EB", "Idle"});
    }
    // The two low bits equal 3 for one value in four, so Random comes up about once for every
    // three Idle_EB.
    if (secondSkeleton && !secondSkeleton->getCurrent(0)) {
        if ((engine::Random::arc4random() & 3u) == 3)
            QueueAnimations(secondSkeleton, 0, {"Random", "Idle"});
        else
            QueueAnimations(secondSkeleton, 0, {"Idle_EB", "Idle"});
    }
}

bool SunBath::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    storeTouchPoint(touch);
    // The setting buttons come first, so a touch they take never reaches the cream.
    if (tapSettingButton(touchPoint)) return false;
    // The cream's box is tested in the pop-up's space; the pop-up (and before 7.5 s its layer)
    // has scale 0 until 8 s, and nothing is inside a node of scale 0.
    const Vec2 popupPoint = thoughtPopup->convertToNodeSpace(touch->getLocation());
    if (!contains(cream, popupPoint)) return true;

    // The growth belongs to this same sequence but is over by 7.5 s, before the cream can be hit,
    // so the view keeps its full scale. After a tap at 13 s, the lines due at 14 and 16.25 s stay
    // silent.
    secondView->stopAllActions();  // the lines not yet played are dropped
    // Cuts off a line that is still sounding. It stands before the tap sound so that it cannot
    // silence that one too.
    engine::SimpleAudioEngine::getInstance()->stopAllEffects();
    playSound(kCreamTapSound);
    beginLeave();
    // The endless pulse has to go first, or it would set the scale against the bounce. The bounce
    // uses absolute scales, so it ends at 1 even if the pulse is caught halfway.
    cream->stopAllActions();
    cream->runAction(
        Sequence::create(ScaleTo::create(kBounceSeconds, kBounceScale), ScaleTo::create(kBounceSeconds, 1.0f),
                         DelayTime::create(kCreamWait), CallFunc::create([] {
                             // Reached 0.2 + 0.2 + 0.2 = 0.6 s after the tap. The next scene is
                             // created at this point and not at the tap itself.
                             replaceWithRoundFade(HoneymoonBurnViewBoy::createScene(), kRoundFadeSeconds);
                         })));
    return false;
}

// Dragging moves nothing in this scene; the handler just records the point.
void SunBath::onTouchesMoved(engine::Touch* touch, engine::Event*) { storeTouchPoint(touch); }

void SunBath::onTouchesEnded(engine::Touch* touch, engine::Event*) { storeTouchPoint(touch); }
