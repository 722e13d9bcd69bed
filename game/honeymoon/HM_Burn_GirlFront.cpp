/*
 * Ends the shared care mechanism with a choice between two further scenes. The three sprites are
 * built with the layer but stay at scale 0 until the care is finished; ShowSwimOrSunbath then sets
 * them to full size and starts the pulses. From that moment tapExtras accepts touches on the two
 * buttons and hands a hit to choose, which silences the layer and leaves. The swimming button's
 * scale is the flag that tells the two states apart.
 */
#include "game/honeymoon/HM_Burn_GirlFront.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/honeymoon/BurnCareTables.hpp"
#include "game/honeymoon/SunBath.hpp"
#include "game/honeymoon/Swimming.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

namespace {

// The choice, in build order: image, design point (times the design ratios), x offset.
struct ChoiceRow {
    const char* file;
    engine::Vec2 design;
    float offsetX;
};
// The offset is added after scaling, so the two buttons stay 380 units apart at any ratio: at
// ratio 1 their centres are at x 322 and 702.
constexpr ChoiceRow kGoSwim{"Btn_GOSwim.png", {512, 199}, -190};
constexpr ChoiceRow kPicture{"BeachCream_1_6.png", {512, 175}, 0};
constexpr ChoiceRow kSunbath{"Btn_Sunbath.png", {512, 199}, 190};
constexpr int kChoiceZ = 4;

constexpr const char* kChoiceLine = "Go for swim or sunbathe.mp3";
constexpr const char* kGoSwimLine = "Go for swimming.mp3";
constexpr const char* kSunbathLine = "Go for a sunbath.mp3";
constexpr const char* kExitSound = "Other button.mp3";
constexpr float kPulseWait = 3.0f;
constexpr float kPulseSeconds = 0.3f;
constexpr float kPulseScale = 0.8f;
constexpr float kChoiceDelay = 0.3f;

engine::Sprite* addChoice(engine::Node* parent, const ChoiceRow& row)
{
    engine::Sprite* sprite =
        createSprite(parent, row.file,
                     {row.design.x * DesignScaleX() + row.offsetX, row.design.y * DesignScaleY()}, kChoiceZ);
    sprite->setScale(0.0f);
    return sprite;
}

}  // namespace

engine::Scene* HM_Burn_GirlFront::createScene() { return sceneWithLayer<HM_Burn_GirlFront>(); }

// The base keeps a reference to this table, not a copy, so the table must outlive the layer.
HM_Burn_GirlFront::HM_Burn_GirlFront() : BurnCareView(BurnCareTables::brideFront()) {}

void HM_Burn_GirlFront::buildExtras()
{
    goSwimButton = addChoice(this, kGoSwim);
    choicePicture = addChoice(this, kPicture);
    sunbathButton = addChoice(this, kSunbath);
}

void HM_Burn_GirlFront::ShowSwimOrSunbath()
{
    auto* audio = engine::SimpleAudioEngine::getInstance();
    // Must run before voiceId is overwritten, or the previous line could no longer be stopped
    // through it.
    audio->stopEffect(voiceId);
    voiceId = audio->playEffect(kChoiceLine);
    // Leaving scale 0 is what opens tapExtras; the pulse goes no lower than 0.8, so it does not
    // close it again.
    for (engine::Sprite* sprite : {goSwimButton, sunbathButton, choicePicture})
        sprite->setScale(1.0f);
    // The sun bath button pulses first, the swimming button 3 s later, in turn.
    goSwimButton->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kPulseWait), engine::ScaleTo::create(kPulseSeconds, kPulseScale),
        engine::ScaleTo::create(kPulseSeconds, 1.0f))));
    sunbathButton->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kPulseSeconds, kPulseScale), engine::ScaleTo::create(kPulseSeconds, 1.0f),
        engine::DelayTime::create(kPulseWait))));
}

bool HM_Burn_GirlFront::tapExtras(const engine::Vec2& point)
{
    // Until the choice shows, the buttons have scale 0 and a box of no size that must not be hit.
    if (goSwimButton->getScaleX() == 0.0f) return false;
    if (contains(goSwimButton, point)) {
        choose(goSwimButton, kGoSwimLine, &Swimming::createScene, true);
        return true;
    }
    if (contains(sunbathButton, point)) {
        choose(sunbathButton, kSunbathLine, &SunBath::createScene, false);
        return true;
    }
    return false;
}

void HM_Burn_GirlFront::choose(engine::Sprite* button, const char* line, engine::Scene* (*openScene)(),
                               bool raiseLevel)
{
    // The layer's actions and the shower's stop before the effects do, so none of them can start a
    // sound after the silence.
    stopAllActions();
    beforeLeaving();
    auto* audio = engine::SimpleAudioEngine::getInstance();
    audio->stopAllEffects();
    // Has to follow stopAllEffects, which would otherwise cut this sound off too.
    playSound(kExitSound);
    audio->stopEffect(voiceId);
    voiceId = audio->playEffect(line);
    TapEffect(button);
    leaveToScene(openScene, kChoiceDelay, raiseLevel);
}
