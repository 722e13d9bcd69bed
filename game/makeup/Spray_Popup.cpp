// The spray mixing pop-up.
//
// Sections:
//   1. Tables: bottle colours and places, layout, sounds, timings
//   2. Building and opening
//   3. Touches
//   4. Pouring and the mixing rule
//   5. The ladle, the finished mix and the closing

#include "game/makeup/Spray_Popup.hpp"

#include "engine/action/Animate.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/FadeActions.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/ProgressActions.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/RotateActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/action/Spawn.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/Touch.hpp"
#include "engine/particles/ParticleSystemQuad.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Animation.hpp"
#include "engine/scene/ProgressTimer.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/bridge/GoogleAnalytics.hpp"
#include "game/bridge/demoClass.hpp"
#include "game/makeup/Phase8.hpp"
#include "game/toolkit/CCSoundAction.hpp"
#include "game/toolkit/CCZorderLocal.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/HintAnimation.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/ParticleSetup.hpp"
#include "game/toolkit/SoundHelpers.hpp"

#include <cmath>
#include <cstdint>

using engine::Sequence;
using engine::Spawn;
using engine::Sprite;
using engine::Vec2;

// The pop-up lets the player drag bottles onto a bowl, each of the first three pours adding its
// colour to one running mix, and then drag a ladle that moves the mix into the spray bottle. Touch
// handlers only pick up, drag and release; a contact starts timed action sequences that call back
// into the next step. The shared state is the item in hand, the two touch holds, the pour count
// and the mix colour. The closing reports that colour to the parent chair. Most delays are tuned
// against action lengths elsewhere, so change them together.
ParticleSetup* SprayPar = nullptr;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

constexpr const char* kScreenName = "Ostrevane : Spray_Popup";

// Bottle colours, by bottle number 1-8 (index 0 unused).
constexpr float kBottleRed[Spray_Popup::kBottleCount + 1] = {0, 189, 255, 61, 247, 165, 45, 239, 0};
// One column across the three tables is one bottle: number 1 is (189, 61, 247), number 2 is (255,
// 239, 6). These tables are indexed by the number itself, while kShelf and mixBottles are indexed
// by number - 1.
constexpr float kBottleGreen[Spray_Popup::kBottleCount + 1] = {0, 61, 239, 215, 19, 40, 30, 77, 246};
constexpr float kBottleBlue[Spray_Popup::kBottleCount + 1] = {0, 247, 6, 52, 115, 39, 247, 25, 197};

// Where each bottle and its cap stand, bottles 1-4 on the upper shelf, 5-8 on the lower.
struct ShelfPlace {
    // The bottom centre of the bottle, because buildNodes gives bottles the anchor (0.5, 0). Each
    // cap home lies 4 to the left and 90 above it, so move the two together.
    Vec2 bottleHome;
    Vec2 capHome;
};
// clang-format off
constexpr ShelfPlace kShelf[Spray_Popup::kBottleCount] = {
    {{350, 498},   {346, 588}},
    {{460, 500},   {456, 590}},
    {{570, 500},   {566, 590}},
    {{680, 497},   {676, 587}},
    {{355, 390},   {351, 480}},
    {{461.6f, 386}, {457.6f, 476}},
    {{568.2f, 386}, {564.2f, 476}},
    {{675, 386},   {671, 476}},
};
// clang-format on
// A cap waits here, relative to its home, while its bottle is in hand.
constexpr Vec2 kCapAsideOffset{20, -75};

// A node of the layout: image, design position, z-order.
struct SpriteRow {
    const char* file;
    Vec2 position;
    int z;
};
constexpr SpriteRow kLadleHintHand{"Indication Hand.png", {375, 300}, 50};
constexpr SpriteRow kBackground{"Spary_Popup.png", {512, 419}, 0};
constexpr SpriteRow kCloseButton{"Common_Close.png", {770, 660}, 0};
constexpr const char* kBottlePattern = "Bottle%d_1.png";
constexpr const char* kBottlePourPattern = "Bottle%d_2.png";
constexpr const char* kBottleEmptyPattern = "Bottle%d_3.png";
constexpr const char* kCapPattern = "P4_PanelBottal_Cap_%d.png";  // assets 1..1
constexpr int kBottleZ = 2;
constexpr int kCapZ = 3;
constexpr int kRaisedCapZ = 10;  // caps 4 and 6
constexpr Vec2 kPouredIconPoints[3] = {{387, 670}, {512, 670}, {637, 670}};
constexpr int kPouredIconZ = 10;
constexpr const char* kBowlPattern = "P4_Bowl_%d.png";
constexpr const char* kLiquidPattern = "P4_liquid-Fill_%d.png";
constexpr Vec2 kBowlPoint{440, 255};
// The front of the bowl is drawn over a pouring bottle (8), the pour particles (9) and the ladle
// (5), while the back and the liquid stay at 0. That gap is what makes things appear to go into
// the bowl.
constexpr int kBowlFrontZ = 10;
constexpr Vec2 kSpareLiquidPoint{1640, 1455};
constexpr const char* kSprayBottlePattern = "P5_BottlePaer%d.png";  // assets 1..3
constexpr Vec2 kSprayBottlePoint{660, 260};
constexpr Vec2 kSprayBottleCapPoint{580, 150};
// It starts far to the left of the layout. Hit tests look only at boxes and ignore opacity, so
// this position, not the zero opacity, keeps the ladle from being picked up before LadleEnter.
constexpr SpriteRow kLadle{"P4ladle.png", {-624, 352 + 35}, 5};
constexpr Vec2 kLadleAnchor{0.75f, 0.8f};
constexpr SpriteRow kLadleLiquid{"P4_Spoonliquide.png", {30, 25}, 0};
constexpr int kLayerZ = 50;

// Hint hand loop of the ladle, and the hand that shows the way from the bottles to the bowl.
constexpr Vec2 kLadleHintStart{375, 250};
constexpr Vec2 kLadleHintEnd{525, 275};
constexpr float kLadleHintRotation = -40.0f;
constexpr Vec2 kBottleHintFrom{350, 470};
constexpr Vec2 kBottleHintTo{425, 250};

// The pour: where the bottle tilts, and the particles of the pour and of the bottling.
constexpr Vec2 kPourPoint{305, 300};
constexpr Vec2 kPourLift{0, 50};
constexpr Vec2 kPourParticlePoint{393, 347};
constexpr Vec2 kBottlingParticlePoint{666, 333};
constexpr Vec2 kBottlingParticleEnd{660, 240};
constexpr const char* kPourParticleFile = "BottalParticle.plist";
constexpr int kPourParticleZ = 9;
constexpr int kHeldBottleZ = 20;
constexpr int kPouringBottleZ = 8;
// Lower than the starting kBottleZ, so a bottle that has been used once is drawn behind untouched
// neighbours as well as behind its cap.
constexpr int kReturnedBottleZ = 1;

// The ladle's moves.
constexpr Vec2 kLadleRest{365, 404};
constexpr Vec2 kLadleAboveBowl{490, 520};
constexpr Vec2 kLadleInBowl{490, 410};
constexpr Vec2 kLadleAboveBottle{590, 490};

// Sounds.
namespace Sfx {
constexpr const char* kTap = "main panel tap.mp3";
constexpr const char* kPour = "Liquid Put In Bowl.mp3";
constexpr const char* kStir = "Stir it properly.mp3";
constexpr const char* kPraise = "awesome.mp3";
constexpr const char* kLid = "Jar Lid Close 1.mp3";
constexpr const char* kBottling = "Liquid Mixture Put In Scent bottle.mp3";
constexpr const char* kClose = "pop up Window close.mp3";
}  // namespace Sfx

// Timings (seconds).
constexpr float kOpenSeconds = 0.6f;
constexpr float kCloseDelay = 0.3f;
constexpr float kPourHold = 3.0f;
// Slightly longer than the 0.5 s return moves, so an item cannot be picked up while its MoveTo is
// still pulling it home.
constexpr float kReleaseHold = 0.6f;
// Counted from the start of the third pour. The last colour lands at 1.2 + 0.65 = 1.85 s, so the
// ladle sets off only once the mix is final.
constexpr float kLadleEnterDelay = 2.0f;
constexpr float kPourColourDelay = 0.65f;
constexpr float kPourFrameSeconds = 0.1f;
constexpr float kFinishPraiseAt = 2.0f;
constexpr float kFinishDoneAt = 3.5f;
constexpr float kDoneCloseDelay = 1.0f;
constexpr float kTouchEnableDelay = 0.5f;

// The frames of a pour, by image pattern and count, in order.
struct FrameRun {
    // A printf-style pattern taking the bottle number; each of the `count` frames repeats the same
    // image to hold it on screen.
    const char* pattern;
    int count;
};
// Eleven frames at 0.1 s give 1.1 s. The last one is the standing image, so the bottle goes back
// to the shelf looking as it did before the pour.
constexpr FrameRun kPourFrames[] = {
    {kBottlePourPattern, 3},
    {kBottleEmptyPattern, 5},
    {kBottlePourPattern, 2},
    {kBottlePattern, 1},
};

// This switches the dispatcher of the whole application, not just this pop-up. Every path that
// turns it off must reach Touch_Enable, or no scene node receives touches any more.
void setDispatchEnabled(bool enabled)
{
    engine::Director::getInstance()->getEventDispatcher()->setEnabled(enabled);
}

// The box is in the parent's coordinates. It matches a point from convertToNodeSpace only for
// direct children of the pop-up.
bool boxHolds(const engine::Node* node, const Vec2& point)
{
    return node->getBoundingBox().containsPoint(point);
}

bool boxesMeet(const engine::Node* a, const engine::Node* b)
{
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

engine::Color3B bottleColour(int number)
{
    const auto n = static_cast<std::size_t>(number);
    return {static_cast<std::uint8_t>(kBottleRed[n]), static_cast<std::uint8_t>(kBottleGreen[n]),
            static_cast<std::uint8_t>(kBottleBlue[n])};
}

// The integer part of table value + component, kept to its low 8 bits.
std::uint8_t addWrapped(float tableValue, std::uint8_t component)
{
    // Channels wrap round and are not clamped: 255 + 189 = 444 gives 188. Clamping would change
    // the colours the player gets from a mix.
    const auto sum = static_cast<int>(tableValue + static_cast<float>(component));
    return static_cast<std::uint8_t>(sum & 0xFF);
}

engine::Color4F opaque(const engine::Color3B& c)
{
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
            static_cast<float>(c.b) / 255.0f, 1.0f};
}

const char* const kSetIsTouchKey = "setIsTouch";

}  // namespace

// --- 2. Building and opening -------------------------------------------------------------------

Spray_Popup* Spray_Popup::create() { return engine::createAutoreleased<Spray_Popup>(); }

// The body runs before the base class lets go of the children, so the parent link is still valid
// here. Comparing it keeps an old pop-up from clearing the pointer when a newer one has already
// stored its own layer in the global.
Spray_Popup::~Spray_Popup()
{
    // The particle layer goes with this pop-up; the global must not outlive it.
    if (SprayPar && SprayPar->getParent() == this) SprayPar = nullptr;
}

bool Spray_Popup::init()
{
    if (!Layer::init()) return false;
    demoClass::VyxPromotion_HideMoreButton();
    GoogleAnalytics::sendScreen(kScreenName);
    demoClass::VyxPromotion_ShowHomeScreenPopup(false);
    demoClass::VyxPromotion_HideMoreButton();
    // Has to stay ahead of buildNodes, so the images this pop-up loads are not dropped from the
    // cache straight away.
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    pourCount = 0;
    buildNodes();
    // Invisible until SprayViewZoomOutAtPoint scales it up; whoever creates the pop-up has to call
    // that after init.
    setScale(0.0f);
    PlayHint();

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchesBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchesMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchesEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
}

void Spray_Popup::buildNodes()
{
    sprayHint = HintAnimation::create();
    addChild(sprayHint, kLayerZ);
    SprayPar = ParticleSetup::create();
    addChild(SprayPar, kLayerZ);

    ladleHintHand =
        createSprite(this, kLadleHintHand.file, designPoint(kLadleHintHand.position), kLadleHintHand.z);
    ladleHintHand->setRotation(kLadleHintRotation);
    ladleHintHand->setOpacity(0);
    ladleHintHand->runAction(engine::RepeatForever::create(
        Sequence::create(engine::Place::create(designPoint(kLadleHintStart)), engine::Show::create(),
                         engine::JumpTo::create(1.0f, designPoint(kLadleHintEnd), 100.0f, 1),
                         engine::Hide::create(), engine::DelayTime::create(0.3f))));

    sprayPopupBackground =
        createSprite(this, kBackground.file, designPoint(kBackground.position), kBackground.z);
    sprayCloseButton =
        createSprite(this, kCloseButton.file, designPoint(kCloseButton.position), kCloseButton.z);

    for (int k = 0; k < kBottleCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        mixBottles[i] = createSprite(this, getFormatedString(kBottlePattern, k + 1),
                                     designPoint(kShelf[i].bottleHome), kBottleZ);
        mixBottles[i]->setAnchorPoint({0.5f, 0.0f});
    }
    for (int k = 0; k < kBottleCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const int z = (k + 1 == 4 || k + 1 == 6) ? kRaisedCapZ : kCapZ;
        mixBottleCaps[i] =
            createSprite(this, getFormatedString(kCapPattern, 1), designPoint(kShelf[i].capHome), z);
    }
    for (std::size_t i = 0; i < pouredBottleIcons.size(); ++i) {
        pouredBottleIcons[i] = createSprite(this, getFormatedString(kBottlePattern, static_cast<int>(i) + 1),
                                            designPoint(kPouredIconPoints[i]), kPouredIconZ);
        pouredBottleIcons[i]->setScale(0.0f);
    }

    bowlBack = createSprite(this, getFormatedString(kBowlPattern, 1), designPoint(kBowlPoint), 0);
    bowlFront = createSprite(this, getFormatedString(kBowlPattern, 2), designPoint(kBowlPoint), kBowlFrontZ);
    bowlLiquid = createSprite(this, getFormatedString(kLiquidPattern, 1), designPoint(kBowlPoint), 0);
    spareLiquid = createSprite(this, getFormatedString(kLiquidPattern, 2), designPoint(kSpareLiquidPoint), 0);
    sprayBottle =
        createSprite(this, getFormatedString(kSprayBottlePattern, 1), designPoint(kSprayBottlePoint), 0);
    sprayBottleCap =
        createSprite(this, getFormatedString(kSprayBottlePattern, 2), designPoint(kSprayBottleCapPoint), 0);
    createSprite(this, getFormatedString(kSprayBottlePattern, 3), OffscreenPosition, 0);

    sprayBottleFill =
        engine::ProgressTimer::create(Sprite::create(getFormatedString(kSprayBottlePattern, 3)));
    sprayBottleFill->setType(engine::ProgressTimer::Type::BAR);
    sprayBottleFill->setMidpoint({0.5f, 0.0f});
    sprayBottleFill->setBarChangeRate({0.0f, 1.0f});
    sprayBottleFill->setPercentage(0.0f);
    const engine::Size bottleSize = sprayBottle->getContentSize();
    sprayBottleFill->setPosition(bottleSize.width / 2.0f, bottleSize.height / 2.0f);
    sprayBottle->addChild(sprayBottleFill, -1);

    ladle = createSprite(this, kLadle.file, designPoint(kLadle.position), kLadle.z);
    ladle->setAnchorPoint(kLadleAnchor);
    ladle->setOpacity(0);
    ladleLiquid = Sprite::create(kLadleLiquid.file);
    ladleLiquid->setPosition(designPoint(kLadleLiquid.position));
    ladleLiquid->setScale(0.0f);
    ladle->addChild(ladleLiquid, kLadleLiquid.z);
}

void Spray_Popup::PlayHint()
{
    sprayHint->OneWayHintAnimation(0.2f, kBottleHintFrom.x, kBottleHintFrom.y, kBottleHintTo.x,
                                   kBottleHintTo.y, 1000000, 2);
}

void Spray_Popup::SprayViewZoomOutAtPoint(const Vec2& p)
{
    // Kept for the closing, which shrinks back to the same place. A point of (384, 512) gives (0,
    // 0), and any other point shifts the start by its distance from that.
    closedPosition = p + Vec2(-384.0f, -512.0f);
    setPosition(closedPosition);
    setScale(0.0f);
    runAction(Spawn::create(engine::ScaleTo::create(kOpenSeconds, 1.0f),
                            engine::MoveTo::create(kOpenSeconds, Vec2(0.0f, 0.0f))));
}

// --- 3. Touches ---------------------------------------------------------------------------------

bool Spray_Popup::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    // The touch is still claimed but does nothing, the close button included. The finishing
    // sequence therefore runs to its own closing, and a tap cannot start a second one.
    if (isSparyDone) return true;
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    // Tested before the hold, so the player can leave while a bottle is pouring. isSparyDone is
    // still false on this path, so the chair is told of the closing but does not take the colour.
    if (boxHolds(sprayCloseButton, point)) {
        Tap_Sound();
        setDispatchEnabled(false);
        sprayCloseButton->runAction(
            Sequence::create(engine::ScaleTo::create(0.1f, 0.9f), engine::ScaleTo::create(0.1f, 1.0f)));
        scheduleOnce([this](float) { ViewZoomInAtPoint(); }, kCloseDelay, "ViewZoomInAtPoint");
    }
    if (sprayTouchHold[0]) return true;
    for (int k = 0; k < kBottleCount; ++k) {
        // Bottles are tried in number order, so where two boxes overlap the lower number wins.
        // There is no check for earlier use: the same bottle may be poured again and counts again.
        if (heldBottle == 0 && boxHolds(mixBottles[static_cast<std::size_t>(k)], point)) {
            pickBottle(k, point);
            return true;
        }
    }
    if (boxHolds(ladle, point)) {
        Tap_Sound();
        sprayTouchHold[0] = true;
        ladleHeld = true;
    }
    return true;
}

void Spray_Popup::pickBottle(int index, const Vec2& point)
{
    const auto i = static_cast<std::size_t>(index);
    Tap_Sound();
    sprayTouchHold[0] = true;
    heldBottle = index + 1;
    mixBottles[i]->setPosition(point);
    mixBottles[i]->setLocalZOrder(kHeldBottleZ);
    mixBottleCaps[i]->stopAllActions();
    mixBottleCaps[i]->runAction(
        engine::JumpTo::create(0.5f, designPoint(kShelf[i].capHome + kCapAsideOffset), 50.0f, 1));
}

void Spray_Popup::onTouchesMoved(engine::Touch* touch, engine::Event*)
{
    if (isSparyDone) return;
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    if (heldBottle != 0) {
        Sprite* bottle = mixBottles[static_cast<std::size_t>(heldBottle - 1)];
        bottle->setPosition(point);
        sprayHint->HideHint();
        // Mere contact of the boxes starts the pour; the player does not have to let go.
        // pourBottle clears heldBottle, so later moves of the same finger neither drag the bottle
        // nor pour it twice.
        if (boxesMeet(bottle, bowlFront)) pourBottle(heldBottle);
    } else if (ladleHeld) {
        ladleHintHand->setOpacity(0);
        ladle->setPosition(point);
        if (boxesMeet(ladle, bowlFront) && !ladleUsed) {
            // Set before the sequence starts, so that all three touch handlers go quiet at once
            // and the chair will accept the colour when the pop-up reports.
            isSparyDone = true;
            ladleHeld = false;
            ladleUsed = true;
            BottleCompleteAction();
        }
    }
}

void Spray_Popup::onTouchesEnded(engine::Touch*, engine::Event*)
{
    if (isSparyDone || !sprayTouchHold[0] || sprayTouchHold[1]) return;
    if (heldBottle != 0 && !ladleHeld) {
        pouringIndex = heldBottle - 1;
        heldBottle = 0;
        touchEndAction();
    }
    if (ladleHeld) {
        pouringIndex = kLadleReturning;
        ladleHeld = false;
        ladle->runAction(engine::MoveTo::create(0.5f, designPoint(kLadleRest)));
        touchEndAction();
    }
    sprayTouchHold[1] = true;
    scheduleOnce([this](float) { setIsTouch(); }, kReleaseHold, kSetIsTouchKey);
}

void Spray_Popup::setIsTouch()
{
    sprayTouchHold[0] = false;
    sprayTouchHold[1] = false;
}

// --- 4. Pouring and the mixing rule ------------------------------------------------------------

void Spray_Popup::pourBottle(int number)
{
    const int index = number - 1;
    Sprite* bottle = mixBottles[static_cast<std::size_t>(index)];
    sprayTouchHold[0] = true;
    sprayTouchHold[1] = true;
    scheduleOnce([this](float) { setIsTouch(); }, kPourHold, kSetIsTouchKey);

    BottleNo = number;
    bottle->stopAllActions();
    heldBottle = 0;
    pouringIndex = index;
    bottle->runAction(Sequence::create(
        engine::MoveTo::create(0.2f, designPoint(kPourPoint)),
        engine::MoveBy::create(0.3f, designPoint(kPourLift)), engine::RotateTo::create(0.7f, 90.0f),
        engine::CallFunc::create([this] { LiquidePar(); }), engine::DelayTime::create(0.7f),
        engine::RotateTo::create(0.2f, 0.0f), engine::CallFunc::create([this] { touchEndAction(); })));

    pourCount += 1;
    if (pourCount <= 3) {
        Sprite* icon = pouredBottleIcons[static_cast<std::size_t>(pourCount - 1)];
        icon->setTexture(getFormatedString(kBottlePattern, number));
        icon->runAction(engine::ScaleTo::create(0.3f, 0.6f));
    }
    if (pourCount == 3) scheduleOnce([this](float) { LadleEnter(); }, kLadleEnterDelay, "LadleEnter");
}

void Spray_Popup::LiquidePar()
{
    runAction(Sequence::create(engine::DelayTime::create(0.3f), CCSoundAction::create(Sfx::kPour, 2.0f, 0)));

    const int number = pouringIndex + 1;
    Sprite* bottle = mixBottles[static_cast<std::size_t>(pouringIndex)];
    engine::Animation* animation = engine::Animation::create();
    for (const FrameRun& run : kPourFrames)
        for (int n = 0; n < run.count; ++n)
            animation->addSpriteFrameWithFile(getFormatedString(run.pattern, number));
    animation->setDelayPerUnit(kPourFrameSeconds);
    bottle->runAction(engine::Animate::create(animation));
    bottle->setLocalZOrder(kPouringBottleZ);

    auto* pour = engine::ParticleSystemQuad::create(kPourParticleFile);
    pour->setPosition(designPoint(kPourParticlePoint));
    pour->setOpacity(0);
    pour->setDuration(0.7f);
    const engine::Color4F colour = opaque(bottleColour(number));
    pour->setStartColor(colour);
    pour->setEndColor(colour);
    pour->setAutoRemoveOnFinish(true);
    addChild(pour, kPourParticleZ);

    scheduleOnce([this](float) { ChangeWaterColor(); }, kPourColourDelay, "ChangeWaterColor");
}

void Spray_Popup::ChangeWaterColor()
{
    if (pourCount > 3) return;
    if (pourCount == 1) {
        // The first pour replaces whatever the mix held, so its starting value has no influence on
        // the result.
        SprayMixColor = bottleColour(BottleNo);
    } else {
        const auto n = static_cast<std::size_t>(BottleNo);
        // A sum per channel modulo 256, so the order of the bottles does not matter. Bottle 1,
        // then 2, gives (444, 300, 253), kept as (188, 44, 253); adding bottle 3 gives (249, 3,
        // 49).
        SprayMixColor = {addWrapped(kBottleRed[n], SprayMixColor.r),
                         addWrapped(kBottleGreen[n], SprayMixColor.g),
                         addWrapped(kBottleBlue[n], SprayMixColor.b)};
    }
    bowlLiquid->setColor(SprayMixColor);
    spareLiquid->setColor(SprayMixColor);
    ladleLiquid->setColor(SprayMixColor);
    sprayBottleFill->setColor(SprayMixColor);
    pourColor = SprayMixColor;
}

void Spray_Popup::touchEndAction()
{
    if (pouringIndex != kLadleReturning) {
        const auto i = static_cast<std::size_t>(pouringIndex);
        Sprite* bottle = mixBottles[i];
        bottle->runAction(
            Sequence::create(engine::DelayTime::create(0.4f), CCSoundAction::create(Sfx::kTap, 0.5f, 0)));
        bottle->runAction(Sequence::create(engine::MoveTo::create(0.5f, designPoint(kShelf[i].bottleHome)),
                                           CCZorderLocal::create(kReturnedBottleZ)));
        mixBottleCaps[i]->stopAllActions();
        mixBottleCaps[i]->runAction(engine::JumpTo::create(0.5f, designPoint(kShelf[i].capHome), 50.0f, 1));
    }
    pouringIndex = 0;
}

// --- 5. The ladle, the finished mix and the closing --------------------------------------------

void Spray_Popup::LadleEnter()
{
    ladle->setOpacity(255);
    runAction(Sequence::create(engine::DelayTime::create(0.2f), CCSoundAction::create(Sfx::kStir, 2.0f, 0)));
    ladleHintHand->runAction(
        Sequence::create(engine::DelayTime::create(0.5f), engine::FadeTo::create(0.0f, 255)));
    ladle->runAction(engine::MoveTo::create(0.5f, designPoint(kLadleRest)));
}

void Spray_Popup::BottleCompleteAction()
{
    // The ladle's own moves (the way in, a return) give way to the finishing moves.
    ladle->stopAllActions();
    ladle->runAction(Sequence::create(
        engine::MoveTo::create(0.2f, designPoint(kLadleAboveBowl)),
        engine::MoveTo::create(0.5f, designPoint(kLadleInBowl)),
        engine::CallFunc::create([this] { HideLiquide(); }), engine::DelayTime::create(0.5f),
        engine::MoveTo::create(0.5f, designPoint(kLadleAboveBowl)),
        Spawn::create(engine::JumpTo::create(0.6f, designPoint(kLadleAboveBottle), 150.0f, 1),
                      engine::RotateTo::create(0.6f, -50.0f)),
        engine::CallFunc::create([this] { BottlePar(); }), engine::DelayTime::create(1.0f),
        Spawn::create(engine::JumpTo::create(0.6f, designPoint(kLadleRest), 150.0f, 1),
                      engine::RotateTo::create(0.6f, 0.0f))));
    scheduleOnce([this](float) { PlayVocal(Sfx::kPraise); }, kFinishPraiseAt, "ds");
    sprayBottleCap->runAction(
        Sequence::create(engine::DelayTime::create(3.3f),
                         engine::JumpTo::create(0.6f, designPoint(kSprayBottlePoint), 100.0f, 1),
                         engine::CallFunc::create([this] { PlaySfx(Sfx::kLid); })));
    sprayBottleFill->runAction(Sequence::create(engine::DelayTime::create(2.3f),
                                                engine::ProgressFromTo::create(0.9f, 0.0f, 100.0f)));
    ladleLiquid->runAction(
        Sequence::create(engine::DelayTime::create(2.3f), engine::ScaleTo::create(0.3f, 0.0f)));
    scheduleOnce([this](float) { PopupDone(); }, kFinishDoneAt, "PopupDone");
}

void Spray_Popup::HideLiquide()
{
    // The liquid seems to pass from bowl to ladle: one grows while the other shrinks over the same
    // 0.5 s, during which the ladle stays down.
    ladleLiquid->runAction(engine::ScaleTo::create(0.5f, 1.0f));
    bowlLiquid->runAction(engine::ScaleTo::create(0.5f, 0.0f));
    spareLiquid->setScale(0.0f);
}

void Spray_Popup::BottlePar()
{
    runAction(
        Sequence::create(engine::DelayTime::create(0.3f), CCSoundAction::create(Sfx::kBottling, 3.0f, 0)));
    auto* pour = engine::ParticleSystemQuad::create(kPourParticleFile);
    pour->setPosition(designPoint(kBottlingParticlePoint));
    pour->setDuration(0.3f);
    pour->setAngle(90.0f);
    const engine::Color4F colour = opaque(pourColor);
    pour->setStartColor(colour);
    pour->setEndColor(colour);
    pour->setAutoRemoveOnFinish(true);
    addChild(pour, kPourParticleZ);
    pour->runAction(engine::MoveTo::create(0.3f, designPoint(kBottlingParticleEnd)));
}

void Spray_Popup::PopupDone()
{
    scheduleOnce([this](float) { ViewZoomInAtPoint(); }, kDoneCloseDelay, "ViewZoomInAtPoint");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    SprayPar->ResetParticle(false, Vec2(win.width / 2.0f, win.height / 2.0f), 0.0f, 1.0f, true);
    setDispatchEnabled(false);
    // Touches come back at 0.5 s, before the closing starts at 1 s; in between, isSparyDone makes
    // the pop-up ignore them.
    scheduleOnce([this](float) { Touch_Enable(); }, kTouchEnableDelay, "Touch_Enable");
}

void Spray_Popup::ViewZoomInAtPoint()
{
    runAction(Sequence::create(engine::DelayTime::create(0.2f), CCSoundAction::create(Sfx::kClose, 0.4f, 0)));
    // The report goes out as the shrinking starts, not when it ends, so the chair hears of it
    // while this pop-up is still its child. With a parent of another type the pop-up closes
    // without reporting.
    if (auto* chair = dynamic_cast<Phase8*>(getParent())) {
        chair->popupBackdrop->setOpacity(0);
        chair->sprayChange(SprayMixColor);
    }
    // Touches are enabled before RemoveSelf because the callback uses this object. After a tap on
    // the close button, this is the only step that turns the dispatcher back on.
    runAction(Sequence::create(Spawn::create(engine::ScaleTo::create(kOpenSeconds, 0.0f),
                                             engine::MoveTo::create(kOpenSeconds, closedPosition)),
                               engine::CallFunc::create([this] { Touch_Enable(); }),
                               engine::RemoveSelf::create(true)));
}

void Spray_Popup::Touch_Enable() { setDispatchEnabled(true); }

void Spray_Popup::Tap_Sound() { MainPanelTapSound(); }

void Spray_Popup::PlayVocal(const std::string& file) { playSFX(file); }

void Spray_Popup::PlaySfx(const std::string& file) { playSFX(file); }
