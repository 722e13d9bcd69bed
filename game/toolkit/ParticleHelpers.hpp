#pragma once
// Particle bursts that a scene fires at once: the tool-completed and activity-completed
// bursts with their sounds, and a general particle factory. Positions are used as given.
// The sounds are plain effects (no loop, pitch 1, pan 0, gain 1) whose ids are dropped.

#include "engine/core/Geometry.hpp"

#include <string>

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

// "ToolCompleteParticle.plist" at z-order 100, removed when finished; "ToolCompleteParticle.mp3".
void addParticle(engine::Node* parent, const engine::Vec2& pos);
// "PhaseCompleteParticle.plist" at z-order 1000, removed when finished; "PhaseCompleteParticle.mp3".
void addLevelCompletedParticle(engine::Node* parent, const engine::Vec2& pos);
// A particle system from `file` at `pos`, added at z-order `z`; removed when finished if
// `autoRemove`; its emission stopped at once if `stopNow`.
engine::ParticleSystem* AddParticle(engine::Node* parent, const std::string& file, const engine::Vec2& pos,
                                    bool stopNow, bool autoRemove, int z);
