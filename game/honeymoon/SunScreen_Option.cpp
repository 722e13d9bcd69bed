/*
 * Puts a backdrop, a panel and two bottles on screen, then waits for a tap on a bottle. The
 * bottle's index i travels on as the number i + 1: it picks the bottle picture, is stored in
 * SelectedSunScreen and names the texture given to the host's cream sprite. The same tap starts
 * the timed sequence that ends with chooserClosed() on the host and the removal of the layer, so
 * no other call is needed to close it.
 */
#include "game/honeymoon/SunScreen_Option.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/honeymoon/HoneymoonBurnView.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/NodeFactories.hpp"

int SelectedSunScreen;  // its load value comes from restoreLoadValues()

namespace {

constexpr const char* kScreenName = "Talvorin : SunScreen_Option";
constexpr const char* kBackdropFile = "black-sceren.png";
constexpr float kBackdropScale = 1.7f;
constexpr const char* kPanelFile = "SunScreen_SelectionBg.png";
constexpr const char* kBottlePattern = "SunScreen%d.png";
// The 1 after %d belongs to the name: bottle 2 gives "SunScreen21.png".
constexpr const char* kRestBottlePattern = "SunScreen%d1.png";
constexpr engine::Vec2 kBottlePoints[] = {{415, 450}, {700, 440}};
constexpr const char* kChooserLine = "Protecting skin is must, choose the right one.mp3";
constexpr float kLineDelay = 0.5f;
constexpr const char* kTapSound = "main panel tap.mp3";
constexpr float kCloseDelay = 1.0f;
constexpr float kShrinkSeconds = 0.5f;

}  // namespace

bool SunScreen_Option::init()
{
    if (!ActivityLayer::init()) return false;
    announceScreen(kScreenName);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre{win.width / 2.0f, win.height / 2.0f};
    backdrop = createSprite(this, kBackdropFile, centre, 0);
    backdrop->setScale(kBackdropScale);
    panel = createSprite(this, kPanelFile, centre, 0);
    for (std::size_t i = 0; i < bottles.size(); ++i)
        bottles[i] = createSprite(this, getFormatedString(kBottlePattern, static_cast<int>(i) + 1),
                                  kBottlePoints[i], 0);
    // The voice id exists only once the line plays, so the callback stores it for the bottle tap
    // to stop.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kLineDelay), engine::CallFunc::create([this] {
            chooserVoiceId = engine::SimpleAudioEngine::getInstance()->playEffect(kChooserLine);
        })));
    addInputListeners(TouchKind::OneByOne, 1.0f);
    // The cast relies on TouchKind::OneByOne being requested just above; another kind of listener
    // would make it invalid.
    static_cast<engine::EventListenerTouchOneByOne*>(touchListener)->setSwallowTouches(true);
    return true;
}

bool SunScreen_Option::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    storeTouchPoint(touch);
    for (std::size_t i = 0; i < bottles.size(); ++i) {
        if (!contains(bottles[i], touchPoint)) continue;
        const int n = static_cast<int>(i) + 1;
        SelectedSunScreen = n;
        TapEffect(bottles[i]);
        engine::SimpleAudioEngine::getInstance()->stopEffect(chooserVoiceId);
        playSound(kTapSound);
        beginLeave();
        if (hostView && hostView->creamSprite)
            hostView->creamSprite->setTexture(getFormatedString(kRestBottlePattern, n));
        // The host hears of the choice 1.5 s after the tap (1 s wait, 0.5 s shrink). RemoveSelf
        // has to stay last, because the callback before it still reads hostView from this layer.
        runAction(engine::Sequence::create(engine::DelayTime::create(kCloseDelay),
                                           engine::ScaleTo::create(kShrinkSeconds, 0.0f),
                                           engine::CallFunc::create([this] {
                                               if (hostView) hostView->chooserClosed();
                                           }),
                                           engine::RemoveSelf::create()));
        // False leaves the touch unclaimed, and an unclaimed touch is not swallowed.
        return false;
    }
    return true;
}
