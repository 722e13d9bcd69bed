/*
 * Builds the map's sprites and turns a touch into a page slide or a delayed change of scene. A
 * touch passes two locks read off running actions, then is tried against the controls and, in the
 * sliding layer's own coordinates, against the thumbnails. Tapping an activity or the honeymoon
 * writes RunningLevel, which the story pop-up reads once the delay is over. slideToPage() writes
 * LevelPosition and lyrPagecount together and init() reads them back, so the two must keep
 * describing the same page.
 */
#include "game/shell/LevelScreen.hpp"

#include "engine/action/ActionEase.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/bridge/demoClass.hpp"
#include "game/shell/Globals.hpp"
#include "game/shell/IntroductionPopup.hpp"
#include "game/shell/MainScreen.hpp"
#include "game/shell/ShellConfig.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/replaceWithRoundFade.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

#include <string>

using engine::DelayTime;
using engine::Sequence;
using engine::SimpleAudioEngine;

namespace {

// The five slots of a page, in design units.
const engine::Vec2 kLevelSlotPositions[] = {
    {235.0f, 606.0f}, {780.0f, 606.0f}, {512.0f, 409.0f}, {235.0f, 242.0f}, {802.0f, 242.0f},
};
constexpr int kSlotsPerPage = 5;
// Thumbnail 13 sits lower than its slot.
constexpr int kLowThumbnail = 13;
constexpr float kLowThumbnailY = 380.0f;

constexpr int kLastActivityThumbnail = 13;
constexpr int kHoneymoonThumbnail = 14;
constexpr int kStoreThumbnail = 15;
// Lies outside the navigation table's levels 1 to 19, so it cannot be mistaken for an activity
// when the story is looked up.
constexpr int kHoneymoonLevel = 100;

// Arrow opacities: 255 usable, 180 disabled.
constexpr std::uint8_t kArrowUsable = 255;
constexpr std::uint8_t kArrowDisabled = 180;
struct ArrowStates {
    std::uint8_t back;
    std::uint8_t next;
};
// Indexed by lyrPagecount, so the rows must stay in page order; each end page disables the arrow
// that would lead off the map.
constexpr ArrowStates kArrowStatesByPage[LevelScreen::kPageCount] = {
    {kArrowDisabled, kArrowUsable},  // page 0
    {kArrowUsable, kArrowUsable},    // page 1
    {kArrowUsable, kArrowDisabled},  // page 2
};

constexpr float kDesignWidth = 1024.0f;
constexpr float kInputLockSeconds = 2.0f;
constexpr float kMusicDelay = 1.0f;
constexpr float kSlideSeconds = 1.0f;
constexpr float kSlideEaseRate = 0.2f;
constexpr float kHomeDelay = 0.3f;
constexpr float kActivityDelay = 0.5f;
constexpr float kHoneymoonDelay = 0.4f;
constexpr float kRoundFadeSeconds = 1.0f;
constexpr const char* kTapSound = "Other button.mp3";

}  // namespace

engine::Scene* LevelScreen::createScene() { return sceneWithLayer<LevelScreen>(); }

// With the launch value of 120 in I5_Width a page is 1024 + 120 = 1144 wide. buildThumbnails() and
// slideToPage() must share this width, or a slide would stop beside its page.
float LevelScreen::pageWidth() { return kDesignWidth + static_cast<float>(I5_Width); }

bool LevelScreen::init()
{
    if (!ScreenLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    addPromotionButton();
    announceScreen("Brevicor : LevelScreen");
    runAction(Sequence::create(DelayTime::create(kMusicDelay),
                               engine::CallFunc::create([this] { StartLevelScreenMusic(); })));

    background = addUnscaledSprite(this, "lvlScreenbg.png", {win.width / 2.0f, win.height / 2.0f});
    // The delay does nothing to the picture: it is a timer, and onTouchesBegan() swallows touches
    // while it runs. Another action on the background would lock input for as long as it lasted.
    background->runAction(DelayTime::create(kInputLockSeconds));

    levelsLayer = engine::Layer::create();
    addChild(levelsLayer);
    levelsLayer->setPosition(LevelPosition);
    buildThumbnails();

    const float margin = static_cast<float>(I5_Width);
    backArrow = createSprite(this, "lvlScreenback.png", 85.0f - margin, 410.0f);
    backArrow->setOpacity(kArrowDisabled);
    nextArrow = createSprite(this, "lvlScreennext.png", 939.0f + margin, 410.0f);
    showArrowStates();
    homeButton = createSprite(this, "settingHome.png", 60.0f - margin, 708.0f);

    // Comes after the sprites are built because the touch handler uses the background, the arrows
    // and the thumbnails directly.
    addInputListeners();
    applyWideLayout();
    return true;
}

void LevelScreen::buildThumbnails()
{
    for (int n = 1; n <= kThumbnailCount; ++n) {
        const int page = (n - 1) / kSlotsPerPage;
        engine::Vec2 position = kLevelSlotPositions[(n - 1) % kSlotsPerPage];
        // Thumbnail 7 gives page 6 / 5 = 1 and slot 6 % 5 = 1, so x = 780 + 1144 = 1924 and y =
        // 606.
        position.x += static_cast<float>(page) * pageWidth();
        if (n == kLowThumbnail) position.y = kLowThumbnailY;
        thumbnails[static_cast<std::size_t>(n - 1)] =
            addUnscaledSprite(levelsLayer, getFormatedString("lvlScreen%d.png", n), position);
    }
}

void LevelScreen::showArrowStates()
{
    // The page number is a global, so it is checked before it indexes the table; outside 0 to 2
    // the arrows keep the opacity they have.
    if (lyrPagecount < 0 || lyrPagecount >= kPageCount) return;
    const ArrowStates& states = kArrowStatesByPage[lyrPagecount];
    backArrow->setOpacity(states.back);
    nextArrow->setOpacity(states.next);
}

void LevelScreen::StartLevelScreenMusic()
{
    demoClass::Show_Banner();
    demoClass::VyxPromotion_ShowMoreButton();
    SimpleAudioEngine::getInstance()->playBackgroundMusic("level screen.mp3", true);
}

bool LevelScreen::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2 point = storeTouchPoint(touch);
    if (background->getNumberOfRunningActions() > 0) return true;
    if (levelsLayer->getNumberOfRunningActions() > 0) return false;

    // Thumbnails are children of the sliding layer, so they are tested in its coordinates: on page
    // 1 the layer stands at x = -1144, and a touch at 780 becomes 1924, which is thumbnail 7.
    const engine::Vec2 levelsPoint = levelsLayer->convertToNodeSpace(touch->getLocation());
    // A hit on a control skips the activities, so a tap on an arrow cannot also start an activity
    // lying beneath it.
    if (!tapControls(point) && tapActivity(levelsPoint)) return false;
    tapHoneymoon(levelsPoint);
    tapStore(levelsPoint);
    return true;
}

bool LevelScreen::tapControls(const engine::Vec2& point)
{
    if (contains(backArrow, point)) {
        // Opacity doubles as the enabled flag and is compared for equality, so fading an arrow to
        // another value would disable it. A disabled arrow still returns true and uses up the tap.
        if (backArrow->getOpacity() == kArrowUsable) {
            playSound(kTapSound);
            if (lyrPagecount > 0) slideToPage(lyrPagecount - 1);
        }
        return true;
    }
    if (contains(nextArrow, point)) {
        if (nextArrow->getOpacity() == kArrowUsable) {
            playSound(kTapSound);
            if (lyrPagecount < kPageCount - 1) slideToPage(lyrPagecount + 1);
        }
        return true;
    }
    if (contains(homeButton, point)) {
        tapHome();
        return true;
    }
    return false;
}

void LevelScreen::slideToPage(int page)
{
    const engine::Vec2 target{-pageWidth() * static_cast<float>(page), 0.0f};
    levelsLayer->stopAllActions();
    levelsLayer->runAction(
        engine::EaseIn::create(engine::MoveTo::create(kSlideSeconds, target), kSlideEaseRate));
    // Recorded at once, not when the slide ends, so leaving in mid-slide brings the map back on
    // the target page (page 2 gives x = -2288). showArrowStates() reads lyrPagecount and so has to
    // follow.
    lyrPagecount = page;
    LevelPosition = target;
    showArrowStates();
}

void LevelScreen::tapHome()
{
    // Silences first, so that the tap sound started next is not cut off with the rest.
    SimpleAudioEngine::getInstance()->stopAllEffects();
    playSound(kTapSound);
    TapEffect(homeButton);
    beginLeave();
    demoClass::VyxPromotion_HideMoreButton();
    runAction(Sequence::create(DelayTime::create(kHomeDelay), engine::CallFunc::create([] {
                                   replaceWithRoundFade(MainScreen::createScene(), kRoundFadeSeconds);
                               })));
}

bool LevelScreen::tapActivity(const engine::Vec2& point)
{
    for (int n = 1; n <= kLastActivityThumbnail; ++n) {
        engine::Sprite* thumbnail = idleThumbnailAt(n, point);
        if (!thumbnail) continue;
        TapEffect(thumbnail);
        // Must be set before the delay ends, since IntroductionPopup picks its story from it.
        RunningLevel = n;
        addParticle(thumbnail, contentCentre(thumbnail));
        beginLeave();
        demoClass::VyxPromotion_HideMoreButton();
        openStoryAfter(kActivityDelay);
        return true;
    }
    return false;
}

void LevelScreen::tapHoneymoon(const engine::Vec2& point)
{
    engine::Sprite* thumbnail = idleThumbnailAt(kHoneymoonThumbnail, point);
    if (!thumbnail) return;
    demoClass::VyxPromotion_HideMoreButton();
    TapEffect(thumbnail);
    RunningLevel = kHoneymoonLevel;
    playSound(kTapSound);
    beginLeave();
    addParticle(thumbnail, contentCentre(thumbnail));
    openStoryAfter(kHoneymoonDelay);
}

// Input stays on here, as the map is not replaced; while the thumbnail bounces, idleThumbnailAt()
// turns further taps away.
void LevelScreen::tapStore(const engine::Vec2& point)
{
    engine::Sprite* thumbnail = idleThumbnailAt(kStoreThumbnail, point);
    if (!thumbnail) return;
    TapEffect(thumbnail);
    playSound(kTapSound);
    openLink(std::string("https://") + kStoreHost + "/store/apps/details?id=com.quenbrook.talvorinpart1");
}

void LevelScreen::openStoryAfter(float delay)
{
    runAction(Sequence::create(DelayTime::create(delay), engine::CallFunc::create([] {
                                   replaceWithRoundFade(IntroductionPopup::createScene(), kRoundFadeSeconds);
                               })));
}

engine::Sprite* LevelScreen::idleThumbnailAt(int number, const engine::Vec2& point) const
{
    engine::Sprite* thumbnail = thumbnails[static_cast<std::size_t>(number - 1)];
    if (!contains(thumbnail, point) || thumbnail->getNumberOfRunningActions() > 0) return nullptr;
    return thumbnail;
}

void LevelScreen::onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event*)
{
    if (key != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    // Leaves straight away: this handler consults neither touch lock and has no 0.3 s pause like
    // the home button's, so a slide may still be running.
    beginLeave();
    SimpleAudioEngine::getInstance()->stopAllEffects();
    replaceWithRoundFade(MainScreen::createScene(), kRoundFadeSeconds);
}
