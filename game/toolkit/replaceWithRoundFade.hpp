#pragma once
// Replaces the running scene with `scene` through a round fade of `seconds`.

namespace engine {
class Scene;
}

void replaceWithRoundFade(engine::Scene* scene, float seconds);
