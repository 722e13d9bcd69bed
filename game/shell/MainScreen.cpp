/*
 * Builds the title screen, answers taps on it and leads on to the level map. init() creates the
 * sprites, the bride and the switches, then leaves the rest to delayed actions and one per-frame
 * callback. Taps go through onTouchesBegan(), which tests its targets in a fixed order and hands
 * over to one tap method. Busy state is kept in the nodes themselves, as a running action or an
 * opacity of 254. Leaving switches off input but not actions, so the delayed callbacks of init()
 * ask isLeaving() first.
 */
#include "game/shell/MainScreen.hpp"

#include "engine/action/ActionEase.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/FadeActions.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/director/Transition.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/bridge/Globals.hpp"
#include "game/bridge/demoClass.hpp"
#include "game/shell/Globals.hpp"
#include "game/shell/LevelScreen.hpp"
#include "game/shell/ShellConfig.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/OpacityFlag.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/replaceWithRoundFade.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

using engine::DelayTime;
using engine::Sequence;
using engine::SimpleAudioEngine;

namespace {

// The title in three pieces: image, position, when it bounces in, when it blinks on a tap.
struct TitlePiece {
    const char* file;
    engine::Vec2 position;
    float bounceInDelay;
    float blinkDelay;
};

// Entry i describes titlePieces[i], here and in replayTitleVoice(), so the table needs at least as
// many entries as that array of three.
const TitlePiece kTitlePieces[] = {
    {"mainscrntitle01.png", {716.0f, 645.0f}, 2.0f, 0.2f},
    {"mainscrntitle02.png", {797.0f, 566.0f}, 2.3f, 0.5f},
    {"mainscrntitle03.png", {799.0f, 501.0f}, 2.6f, 0.8f},
};

// A sound switch: its button, its flag, the images for on and off, and the volume it sets.
struct SoundSwitch {
    // A pointer to member, because the table is shared by all MainScreen objects: the sprite is
    // reached with this->*button on the screen at hand.
    engine::Sprite* MainScreen::*button;
    // Points at the shared flag itself, so a tap changes the setting beyond this screen and a
    // rebuilt screen shows the state last left.
    bool* isOn;
    float y;
    const char* onImage;
    const char* offImage;
    void (SimpleAudioEngine::*setVolume)(float);
};

const SoundSwitch kSoundSwitches[] = {
    {&MainScreen::musicButton, &isPlayBackgroundMusic, 708.0f, "setting0.png", "setting01.png",
     &SimpleAudioEngine::setBackgroundMusicVolume},
    {&MainScreen::voiceButton, &isPlayVocal, 598.0f, "setting1.png", "setting11.png",
     &SimpleAudioEngine::setEffectsVolume},
};

constexpr float kShareButtonY = 488.0f;
constexpr float kEdgeButtonX = 60.0f;

constexpr const char* kTitleVoice = "talvorin part 2.mp3";
constexpr const char* kTapSound = "Other button.mp3";
constexpr float kFirstSecond = 1.0f;
constexpr float kTitleVoiceBusySeconds = 3.0f;

constexpr float kBrideBusySeconds = 3.0f;
constexpr int kBrideTrack = 1;

constexpr float kPlayToLevelScreenSeconds = 0.3f;
constexpr float kAdFadeSeconds = 0.1f;
constexpr float kRoundFadeSeconds = 0.6f;

}  // namespace

engine::Scene* MainScreen::createScene() { return sceneWithLayer<MainScreen>(); }

bool MainScreen::init()
{
    if (!ScreenLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    LevelPosition = {0.0f, 0.0f};
    lyrPagecount = 0;
    resetChoiceArrays();

    announceScreen("Brevicor : MainScreen");
    addPromotionButton();

    privacyLabel = engine::Label::createWithSystemFont("Privacy Policy", "Arial Rounded MT Bold", 40.0f);
    privacyLabel->enableBold();
    addChild(privacyLabel, 20);
    privacyLabel->setTextColor(engine::Color4B::BLACK);
    privacyLabel->setPosition(70.0f * DesignScaleX(), 230.0f);

    SimpleAudioEngine::getInstance()->playBackgroundMusic("main screen.mp3", true);

    // Leaving does not stop this action. With Play tapped at 0.8 s the scene change starts at 1.1
    // s, so the callback still runs at 1 s and without the check would bring back the button that
    // tapPlay() has just hidden.
    runAction(Sequence::create(DelayTime::create(kFirstSecond), engine::CallFunc::create([this] {
                                   if (isLeaving()) return;
                                   demoClass::VyxPromotion_ShowMoreButton();
                                   demoClass::VyxPromotion_ShowHomeScreenPopup(true);
                               })));

    backdrop = createSprite(this, "mainscrnbg.png", win.width / 2.0f, win.height / 2.0f);

    bride = engine::SkeletonAnimation::createWithJsonFile("main.json", "main.atlas", 1.0f);
    addChild(bride);
    bride->setAnimation(kBrideTrack, "Idle", false);
    bride->setPosition(314.0f * DesignScaleX(), -27.0f * DesignScaleY());
    titleIdleAnimations = {"Idle", "Idle_EB", "Happy"};
    schedule(&MainScreen::RandomAnimation);

    buildTitle();
    buildSwitches();
    addInputListeners();

    // 254 looks the same as 255 but fails the equality test in onTouchesBegan(). The zero-length
    // FadeTo at the end of the sequence serves as a delayed assignment of 255.
    titleBackPart->setOpacity(kMarkedOpacity);
    titleBackPart->runAction(Sequence::create(
        DelayTime::create(kFirstSecond), engine::CallFunc::create([this] {
            if (!isLeaving()) playSound(kTitleVoice);
        }),
        DelayTime::create(kTitleVoiceBusySeconds), engine::FadeTo::create(0.0f, kUsableOpacity)));

    applyWideLayout();
    return true;
}

void MainScreen::buildTitle()
{
    table = createSprite(this, "mainscrntable.png", 772.0f, 122.0f);
    playButton = createSprite(this, "mainscrnPlaybtn.png", 772.0f, 249.0f);
    titleBackPart = createSprite(this, "mainscrnTitleBackpart.png", 775.0f, 570.0f);
    for (std::size_t i = 0; i < titlePieces.size(); ++i) {
        const TitlePiece& piece = kTitlePieces[i];
        engine::Sprite* sprite = createSprite(this, piece.file, piece.position);
        sprite->setScale(0.0f);
        // The easing spans the wait as well as the scale, so the eased time passes the end of
        // the wait early and falls back: the piece shows briefly before it lands.
        sprite->runAction(engine::EaseBounceOut::create(
            Sequence::create(DelayTime::create(piece.bounceInDelay), engine::ScaleTo::create(0.3f, 1.0f))));
        titlePieces[i] = sprite;
    }
}

void MainScreen::buildSwitches()
{
    const float x = kEdgeButtonX - static_cast<float>(I5_Width);
    for (const SoundSwitch& soundSwitch : kSoundSwitches) {
        const char* image = *soundSwitch.isOn ? soundSwitch.onImage : soundSwitch.offImage;
        this->*soundSwitch.button = createSprite(this, image, x, soundSwitch.y);
    }
    // Sharing is not offered: the button is parked out of reach for good.
    shareButton = createSprite(this, "setting2.png", x, kShareButtonY);
    shareButton->setPosition(OffscreenPosition);
}

void MainScreen::RandomAnimation(float)
{
    if (!bride) return;
    const engine::TrackEntry* current = bride->getCurrent(kBrideTrack);
    // An entry that has a successor means the batch is still playing. Without this return three
    // more entries would be queued on every frame; with it the next batch comes once the last
    // "Idle_EB" is current.
    if (current && current->getNext()) return;
    // The remainder keeps the index in range: with three poses a draw of 7 gives 7 % 3 = 1,
    // "Idle_EB". The list must not be empty, which init() ensures by filling it before it
    // schedules this method.
    const std::string& pose = titleIdleAnimations[engine::Random::arc4random() % titleIdleAnimations.size()];
    bride->addAnimation(kBrideTrack, pose, false, 0.0f);
    bride->addAnimation(kBrideTrack, "Idle", false, 0.0f);
    bride->addAnimation(kBrideTrack, "Idle_EB", false, 0.0f);
}

bool MainScreen::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2 point = storeTouchPoint(touch);
    if (contains(privacyLabel, point)) {
        openLink(std::string("https://") + kPrivacyPolicyHost + "/home/privacy-policy");
        return true;
    }
    if (contains(playButton, point)) {
        if (playButton->getNumberOfRunningActions() > 0) return true;
        tapPlay();
        return false;
    }
    if (contains(titleBackPart, point) && titleBackPart->getOpacity() == kUsableOpacity) {
        replayTitleVoice();
        return true;
    }
    for (engine::Sprite* button : {musicButton, voiceButton, shareButton}) {
        if (!contains(button, point)) continue;
        // A switch still bouncing from the last tap is busy.
        if (button->getNumberOfRunningActions() == 0) tapSwitch(button);
        return true;
    }
    // tapBride() gives the bride a 3-s action, so further taps in that time restart neither the
    // smile nor its sound.
    if (contains(bride, point) && bride->getNumberOfRunningActions() == 0) tapBride();
    return true;
}

// beginLeave() comes before the wait, so no second tap can queue another OpenLevelScreen(). It
// leaves actions running, so the delayed one started here still fires.
void MainScreen::tapPlay()
{
    SimpleAudioEngine::getInstance()->stopAllEffects();
    addParticle(playButton, contentCentre(playButton));
    TapEffect(playButton);
    beginLeave();
    demoClass::VyxPromotion_HideMoreButton();
    runAction(Sequence::create(DelayTime::create(kPlayToLevelScreenSeconds),
                               engine::CallFunc::create([this] { OpenLevelScreen(); })));
}

void MainScreen::OpenLevelScreen()
{
    if (isshowFullAdAtLevelScreenFromService) {
        demoClass::ShowFullScreenAd();
        engine::Director::getInstance()->replaceScene(
            engine::TransitionFade::create(kAdFadeSeconds, LevelScreen::createScene()));
        return;
    }
    replaceWithRoundFade(LevelScreen::createScene(), kRoundFadeSeconds);
}

// The caller has checked that the voice is not busy. The last blink takes 0.8 + 0.2 + 0.3 = 1.3 s,
// well within the 3 s of busy time, so the blinks of two replays do not overlap on a piece.
void MainScreen::replayTitleVoice()
{
    titleBackPart->setOpacity(kMarkedOpacity);
    titleBackPart->runAction(Sequence::create(DelayTime::create(kTitleVoiceBusySeconds),
                                              engine::FadeTo::create(0.0f, kUsableOpacity)));
    playSound(kTitleVoice);
    for (std::size_t i = 0; i < titlePieces.size(); ++i) {
        // The easing covers the wait here as well: for the first piece the 0.2 s wait out of 0.7 s
        // is passed after about 0.14 s on the bounce-out curve, and the opacity then swings back
        // and forth before it settles at full.
        titlePieces[i]->runAction(engine::EaseBounceOut::create(
            Sequence::create(DelayTime::create(kTitlePieces[i].blinkDelay), engine::FadeOut::create(0.2f),
                             engine::FadeIn::create(0.3f))));
    }
}

void MainScreen::tapSwitch(engine::Sprite* button)
{
    for (const SoundSwitch& soundSwitch : kSoundSwitches) {
        if (this->*soundSwitch.button != button) continue;
        playSound(kTapSound);
        bool& isOn = *soundSwitch.isOn;
        // Flipped before picture and volume are chosen, so both follow the new state: voices that
        // were on go off, with setting11.png and volume 0.
        isOn = !isOn;
        TapEffect(button);
        button->setTexture(isOn ? soundSwitch.onImage : soundSwitch.offImage);
        // The tap sound starts before the volume changes.
        (SimpleAudioEngine::getInstance()->*soundSwitch.setVolume)(isOn ? 1.0f : 0.0f);
        return;
    }
}

void MainScreen::tapBride()
{
    bride->runAction(DelayTime::create(kBrideBusySeconds));
    // Drops the queued idle poses, which would otherwise play out before the smile. "Look_smile"
    // then has no successor, so RandomAnimation() queues the idle cycle behind it on a later
    // frame.
    bride->clearTracks();
    bride->addAnimation(kBrideTrack, "Look_smile", false, 0.0f);
    playSound("Look_smile.mp3");
}

void MainScreen::onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event*)
{
    if (key == engine::EventKeyboard::KeyCode::KEY_BACK) demoClass::getInstance();
}
