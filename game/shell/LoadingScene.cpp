/*
 * Shows an animated waiting screen for a fixed time and then opens one of two menus. init() starts
 * independent looping and one-shot actions; none of them watches any loading, and the bar is pure
 * timing. The shared flag sublvl is read when the wait ends, so its value at that moment, not at
 * init(), decides the destination.
 */
#include "game/shell/LoadingScene.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/ProgressActions.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/scene/ProgressTimer.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/shell/LevelScreen.hpp"
#include "game/shell/SubLevelScreen.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/replaceWithRoundFade.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

using engine::DelayTime;
using engine::Sequence;

namespace {

// Where the pieces sit, in design units.
const engine::Vec2 kRemotePosition{512.0f, 470.0f};
const engine::Vec2 kShadowPosition{512.0f, 300.0f};
constexpr float kLettersY = 230.0f;
constexpr float kLetterSpacing = 60.0f;
constexpr int kLetterCount = 9;
const engine::Vec2 kBarPosition{512.0f, 120.0f};
const engine::Vec2 kCaptionPosition{512.0f, 60.0f};

// Each letter waits its own time, drawn once in [1.2, 2] s, before every hop.
constexpr float kShortestWait = 1.2f;
constexpr std::uint32_t kWaitSteps = 81;  // hundredths of a second up to 2 s
constexpr float kHopSeconds = 0.5f;
constexpr float kHopHeight = 30.0f;

constexpr float kPulseSeconds = 0.5f;
constexpr float kPulseScale = 1.1f;
constexpr float kBarDelay = 0.2f;
constexpr float kBarFillSeconds = 2.0f;
// Has to stay above kBarDelay + kBarFillSeconds (0.2 + 2 = 2.2 s) for the bar to fill before the
// scene changes; as set, it stands full for 1 s.
constexpr float kMoveOnDelay = 3.2f;
constexpr float kRoundFadeSeconds = 1.0f;

}  // namespace

engine::Scene* LoadingScene::createScene() { return sceneWithLayer<LoadingScene>(); }

bool LoadingScene::init()
{
    if (!ScreenLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    announceScreen("Quillamor : LoadingScene");
    createSprite(this, "Loading_BG.png", win.width / 2.0f, win.height / 2.0f);

    engine::Sprite* remote = createSprite(this, "Loading_Remote.png", kRemotePosition);
    remote->runAction(engine::RepeatForever::create(Sequence::create(
        engine::ScaleTo::create(kPulseSeconds, kPulseScale), engine::ScaleTo::create(kPulseSeconds, 1.0f))));
    createSprite(this, "Loading_Shadow.png", kShadowPosition);
    addHoppingLetters();

    createSprite(this, "Loading_ProgressBG.png", kBarPosition);
    progressBar = engine::ProgressTimer::create(engine::Sprite::create("Loading_Progress.png"));
    progressBar->setType(engine::ProgressTimer::Type::BAR);
    // Midpoint x 0 anchors the bar at its left edge and the change rate lets just its width vary,
    // so it grows rightwards at full height.
    progressBar->setMidpoint({0.0f, 0.5f});
    progressBar->setBarChangeRate({1.0f, 0.0f});
    progressBar->setPercentage(0.0f);
    progressBar->setPosition(kBarPosition);
    addChild(progressBar);
    progressBar->runAction(
        Sequence::create(DelayTime::create(kBarDelay), engine::ProgressTo::create(kBarFillSeconds, 100.0f)));
    createSprite(this, "Loading_Text.png", kCaptionPosition);

    addInputListeners();
    runAction(
        Sequence::create(DelayTime::create(kMoveOnDelay), engine::CallFunc::create([this] { MoveOn(); })));
    return true;
}

void LoadingScene::addHoppingLetters()
{
    // Centres the row on the remote's x: 512 - 60 * 8 / 2 = 272 for the first letter, which puts
    // the ninth at 752.
    const float firstX = kRemotePosition.x - kLetterSpacing * static_cast<float>(kLetterCount - 1) / 2.0f;
    for (int i = 0; i < kLetterCount; ++i) {
        engine::Sprite* letter = createSprite(this, getFormatedString("Loading_Text_%d.png", i + 1),
                                              firstX + kLetterSpacing * static_cast<float>(i), kLettersY);
        // The draw is 0 to 80, giving 1.20 to 2.00 s. The loop then reuses that one value: a
        // letter that drew 1.5 s hops every 2 s, and letters with different waits drift out of
        // step.
        const float wait =
            kShortestWait + static_cast<float>(engine::Random::arc4randomUniform(kWaitSteps)) / 100.0f;
        // The zero offset lands the letter where it took off, so endless repeats do not shift it.
        letter->runAction(engine::RepeatForever::create(Sequence::create(
            DelayTime::create(wait), engine::JumpBy::create(kHopSeconds, {0.0f, 0.0f}, kHopHeight, 1))));
    }
}

void LoadingScene::MoveOn()
{
    if (sublvl) {
        // Used up before the scene changes, so the next loading screen leads to the level map
        // unless the flag is set again.
        sublvl = false;
        replaceWithRoundFade(SubLevelScreen::createScene(), kRoundFadeSeconds);
        return;
    }
    replaceWithRoundFade(LevelScreen::createScene(), kRoundFadeSeconds);
}
