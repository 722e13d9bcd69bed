// The hairstyle choice.

#include "game/hair/HairSelection.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/bridge/GoogleAnalytics.hpp"
#include "game/bridge/demoClass.hpp"
#include "game/hair/HairDesign1.hpp"
#include "game/hair/HairDesign2.hpp"
#include "game/hair/HairDesign3.hpp"
#include "game/hair/HairDesign4.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/ParticleSetup.hpp"
#include "game/toolkit/replaceWithRoundFade.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

#include <cstdint>

using engine::Sprite;
using engine::Vec2;

namespace {

// Builds a screen of four tappable cards and hands over to the scene of the chosen one. init
// places the nodes, starts the two voice schedules and opens input; from then on a touch either
// leaves through the Level button or reaches chooseCard. The running action on background is the
// one lock: chooseCard sets it, and busy() reads it in the touch handlers and in idleVocal.
// Touches also drive the idle timer, which stops while a finger moves and restarts when it lifts.
constexpr const char* kScreenName = "pellucaro : HairSelection";

// The nodes, in build order. Points that follow the wide-screen widths are worked out in init.
constexpr const char* kBackgroundFile = "HS_BG.png";
constexpr const char* kShadeFile = "phase6_blacktransperent.png";  // a translucent shade
constexpr const char* kBackButtonFile = "LS_back.png";             // the second Back button
struct Card {
    const char* file;
    Vec2 position;
    engine::Scene* (*createScene)();
};
// Row order matters: row n - 1 belongs to card n, and that n is what ends up in WhichHairStyle.
// init walks this table by the index of cards, so it needs a row for each element of that array.
constexpr Card kCards[] = {
    {"hairselection_1.png", {315, 572}, &HairDesign1::createScene},
    {"hairselection_2.png", {699, 572}, &HairDesign2::createScene},
    {"hairselection_3.png", {318, 276}, &HairDesign3::createScene},
    {"hairselection_4.png", {699, 276}, &HairDesign4::createScene},
};
// The top Back button stands above the top edge, the second one and the Next button far right.
constexpr Vec2 kTopBackButton{54, 964};         // y plus 3 x I5_Width1
constexpr Vec2 kLevelButton{72, 702};           // x less I5_Width, not scaled
constexpr Vec2 kSecondBackButton{720000, 600};  // x less 3 x I5_Width1
constexpr Vec2 kNextButton{9.5e7f, 702};        // x scaled, plus 3 x I5_Width1
constexpr float kWideBackgroundScaleX = 1.3f;
constexpr int kCardBurstZ = 100;

constexpr const char* kOpeningLine = "Select a trendy hair style.mp3";
constexpr const char* kTapSound = "main panel tap.mp3";
constexpr const char* kIdleLines[] = {"hey come back where are you_.mp3", "hey where are you_.mp3"};

// Timings (seconds).
constexpr float kOpeningLineDelay = 1.0f;
constexpr float kIdleInterval = 15.0f;
constexpr float kKeyBackDelay = 2.0f;
// Has to outlast the card delay and the fade, 1 + 0.5 s. Once it ran out, busy() would turn false
// and a second card could be chosen.
constexpr float kChosenLock = 100.0f;  // the background's delay once a card is chosen
constexpr float kCardDelay = 1.0f;
constexpr float kDesignFade = 0.5f;
constexpr float kLevelExitDelay = 0.5f;
constexpr float kPulseScale = 0.9f;
constexpr float kPulseHalf = 0.5f;

// 1 + u seconds, u = arc4random() / 2^32.
float pulseWait()
{
    // The division is done in double so that all 32 random bits count until the final cast. A draw
    // of 2147483648 gives 0.5, hence a wait of 1.5 s.
    return 1.0f + static_cast<float>(static_cast<double>(engine::Random::arc4random()) / 4294967296.0);
}

}  // namespace

engine::Scene* HairSelection::createScene() { return sceneWithLayer<HairSelection>(); }

HairSelection::~HairSelection() = default;

bool HairSelection::init()
{
    if (!ActivityLayer::init()) return false;
    GoogleAnalytics::sendScreen(kScreenName);

    const Vec2 centre(512.0f * DesignScaleX(), 384.0f * DesignScaleY());
    const float i5 = static_cast<float>(I5_Width1);
    background = createSprite(this, kBackgroundFile, centre);
    createSprite(this, kShadeFile, centre);
    addSettingButtons(
        {.level = {kLevelButton.x - static_cast<float>(I5_Width), kLevelButton.y * DesignScaleY()},
         .next = {kNextButton.x * DesignScaleX() + 3 * i5, kNextButton.y * DesignScaleY()},
         .back = {kTopBackButton.x * DesignScaleX(), kTopBackButton.y * DesignScaleY() + 3 * i5}});
    createSprite(this, kBackButtonFile,
                 {kSecondBackButton.x * DesignScaleX() - 3 * i5, kSecondBackButton.y * DesignScaleY()});
    for (std::size_t n = 0; n < cards.size(); ++n) {
        // With both design ratios at 2, card 1 would stand at (630, 1144).
        const Vec2& p = kCards[n].position;
        cards[n] = createSprite(this, kCards[n].file, {p.x * DesignScaleX(), p.y * DesignScaleY()});
    }
    // The top Back button pulses for ever, out of sight.
    backButton->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(pulseWait()), engine::ScaleTo::create(kPulseHalf, kPulseScale),
        engine::ScaleTo::create(kPulseHalf, 1.0f), engine::DelayTime::create(pulseWait()),
        engine::DelayTime::create(pulseWait()))));

    scheduleOnce(&HairSelection::Start_Vocal, kOpeningLineDelay);
    // Counts from the build, so the first idle call comes 15 s after init unless a touch restarts
    // the wait.
    schedule(&HairSelection::idleVocal, kIdleInterval);
    addInputListeners(TouchKind::OneByOne, kKeyBackDelay);
    if (isIphone5) {
        // The wide layout is applied once all nodes stand at their ordinary places. The stretch
        // then acts on x alone: 1.3 times the width, with the height kept.
        applyWideLayout();
        background->setScaleX(kWideBackgroundScaleX);
    }
    return true;
}

// Counts any action on background, not just the lock. Running another one there, even a decorative
// one, would make the screen ignore touches for as long as it lasted.
bool HairSelection::busy() const { return background->getNumberOfRunningActions() > 0; }

void HairSelection::stopIdleTimer()
{
    engine::SimpleAudioEngine::getInstance()->stopEffect(idleVoiceId);
    unschedule(&HairSelection::idleVocal);
}

// Unscheduling first makes the interval count from zero: a touch 14 s into the wait puts the next
// call 15 s after the touch, not 1 s.
void HairSelection::restartIdleTimer()
{
    stopIdleTimer();
    schedule(&HairSelection::idleVocal, kIdleInterval);
}

bool HairSelection::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    storeTouchPoint(touch);
    // True still claims the touch, so its moves and its end arrive as well and are turned away by
    // their own busy() tests.
    if (busy()) return true;
    restartIdleTimer();
    if (contains(levelButton, touchPoint)) {
        pressLevelButton();
        return false;
    }
    for (std::size_t n = 0; n < cards.size(); ++n) {
        if (contains(cards[n], touchPoint)) {
            // Cards are numbered from 1. The break lets one touch choose one card at most, the
            // first that contains the point.
            chooseCard(static_cast<int>(n) + 1);
            break;
        }
    }
    return true;
}

void HairSelection::onTouchesMoved(engine::Touch* touch, engine::Event*)
{
    storeTouchPoint(touch);
    if (!busy()) stopIdleTimer();  // the wait starts again when the touch ends
}

void HairSelection::onTouchesEnded(engine::Touch* touch, engine::Event*)
{
    storeTouchPoint(touch);
    // After a choice the timer is not renewed, but the schedule started when the touch began keeps
    // ticking; idleVocal drops those ticks at its own busy() test.
    if (!busy()) restartIdleTimer();
}

void HairSelection::pressLevelButton()
{
    // All input stops until the level map switches it on again.
    leaveToLevelMap(nullptr, {.stopActions = false,
                              .stopEffects = false,
                              .delay = kLevelExitDelay,
                              .dispatchOff = true,
                              .sound = kTapSound});
    TapEffect(levelButton);
}

// n must be 1 to 4; it is not checked, and both arrays are read at n - 1. The lock goes on before
// anything else, so no later touch can choose again during the card's delay.
void HairSelection::chooseCard(int n)
{
    Sprite* card = cards[static_cast<std::size_t>(n - 1)];
    background->runAction(engine::DelayTime::create(kChosenLock));
    ParticleSetup* burst = ParticleSetup::create();
    card->addChild(burst, kCardBurstZ);
    // The burst is a child of the card, so its point is in the card's own space: the centre of the
    // content, not the card's position on the layer.
    burst->ResetParticle(false, contentCentre(card), 0.0f, 1.0f, true);
    demoClass::VyxPromotion_HideMoreButton();
    engine::Scene* (*design)() = kCards[static_cast<std::size_t>(n - 1)].createScene;
    card->runAction(
        engine::Sequence::create(engine::DelayTime::create(kCardDelay), engine::CallFunc::create([n, design] {
                                     // Set before design() runs, so code that reads WhichHairStyle
                                     // during the build of the scene sees the new number. The
                                     // scene is built here, after the delay, and not at the tap; n
                                     // and design are captured by value because both locals are
                                     // gone by then.
                                     WhichHairStyle = n;
                                     replaceWithRoundFade(design(), kDesignFade);
                                 })));
}

void HairSelection::Start_Vocal(float)
{
    engine::SimpleAudioEngine::getInstance()->playEffect(kOpeningLine, false, 1.0f, 0.0f, 1.0f);
}

void HairSelection::idleVocal(float)
{
    if (busy()) return;
    auto* audio = engine::SimpleAudioEngine::getInstance();
    audio->stopAllEffects();
    audio->stopEffect(idleVoiceId);
    // A draw of 2 plays kIdleLines[1]. The id of the call is kept so that the next touch can cut
    // it short.
    const int n = engine::Random::randomInt(1, 2);
    idleVoiceId = audio->playEffect(kIdleLines[n - 1], false, 1.0f, 0.0f, 1.0f);
}
