/*
 * Fires a particle burst in two steps: ResetParticle stores the request in fields and schedules
 * ResetTimer, which reads those fields when the delay ends and adds the particles to this layer.
 */
#include "game/toolkit/ParticleSetup.hpp"

#include "engine/director/Director.hpp"
#include "engine/particles/ParticleSystemQuad.hpp"
#include "engine/scene/Scene.hpp"

#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/SoundHelpers.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

namespace {

// One fixed key for both kinds of burst, so a tool burst also replaces a waiting phase burst.
const char* const kResetTimerKey = "ResetTimer";

}  // namespace

ParticleSetup* ParticleSetup::create() { return engine::createAutoreleased<ParticleSetup>(); }

engine::Scene* ParticleSetup::createScene() { return sceneWithLayer<ParticleSetup>(); }

ParticleSetup::~ParticleSetup() = default;

bool ParticleSetup::init() { return Layer::init(); }

void ParticleSetup::ResetParticle(bool isPhase, const engine::Vec2& pos, float delay, float scale,
                                  bool playSound)
{
    // Stored at once, not when the timer fires; changing these fields during the delay changes the
    // pending burst.
    isPhaseBurst = isPhase;
    burstScale = scale;
    burstPosition = pos;
    playParticleSound = playSound;
    // A pending run of the same key is replaced.
    scheduleOnce([this](float) { ResetTimer(); }, delay, kResetTimerKey);
}

void ParticleSetup::ResetTimer()
{
    // The phase burst ignores the stored position and scale. Its window point is converted to
    // layer space: with the layer shifted 100 to the right, the local x is 100 less.
    if (isPhaseBurst) {
        if (playParticleSound) playSFX("PhaseCompleteParticle.mp3");
        engine::ParticleSystem* particles = engine::ParticleSystemQuad::create("PhaseCompleted.plist");
        particles->setScale(DesignScaleX(), DesignScaleY());
        // The bottom centre of the window, whatever the layers above this one do (a scene
        // layer may stand moved or scaled).
        particles->setPosition(
            convertToNodeSpace({engine::Director::getInstance()->getWinSize().width / 2.0f, 10.0f}));
        addChild(particles, 9990);
        return;
    }
    if (playParticleSound) playSFX("ToolCompleteParticle.mp3");
    engine::ParticleSystem* particles = engine::ParticleSystemQuad::create("ToolCompletion.plist");
    particles->setScale(burstScale);
    // Unlike the phase burst, this position is taken in the layer's own coordinates, so it moves
    // with the layer.
    particles->setPosition(burstPosition);
    addChild(particles, 10000);
}
