/*
 * Builds particle systems from plist files and hangs them under a parent node; both ready-made
 * bursts share one helper that pairs the general factory with a sound.
 */
#include "game/toolkit/ParticleHelpers.hpp"

#include "engine/particles/ParticleSystemQuad.hpp"

#include "game/toolkit/SoundHelpers.hpp"

namespace {

void burst(engine::Node* parent, const char* plist, const char* sound, const engine::Vec2& pos, int z)
{
    // Without a parent no particles are created, yet the sound still plays.
    if (parent) AddParticle(parent, plist, pos, false, true, z);
    playSFX(sound);
}

}  // namespace

void addParticle(engine::Node* parent, const engine::Vec2& pos)
{
    burst(parent, "ToolCompleteParticle.plist", "ToolCompleteParticle.mp3", pos, 100);
}

void addLevelCompletedParticle(engine::Node* parent, const engine::Vec2& pos)
{
    burst(parent, "PhaseCompleteParticle.plist", "PhaseCompleteParticle.mp3", pos, 1000);
}

engine::ParticleSystem* AddParticle(engine::Node* parent, const std::string& file, const engine::Vec2& pos,
                                    bool stopNow, bool autoRemove, int z)
{
    engine::ParticleSystem* particles = engine::ParticleSystemQuad::create(file);
    particles->setPosition(pos);
    // With a null parent the system is returned unattached, so the caller has to add it to a node.
    if (parent) parent->addChild(particles, z);
    if (autoRemove) particles->setAutoRemoveOnFinish(true);
    if (stopNow) particles->stopSystem();
    return particles;
}
