#include "game/shell/Navigation.hpp"

#include "engine/director/Director.hpp"

#include "game/SceneRegistry.hpp"
#include "game/shell/Globals.hpp"
#include "game/shell/SubLevelScreen.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/replaceWithRoundFade.hpp"

#include <cstdint>

namespace {

constexpr int kHoneymoonMenuLevel = 100;
constexpr int kBathSceneId = 1;  // the one scene that opens without a transition
constexpr float kRoundFadeSeconds = 1.0f;

}  // namespace

void Navigation()
{
    if (RunningLevel == kHoneymoonMenuLevel) {
        replaceWithRoundFade(SubLevelScreen::createScene(), kRoundFadeSeconds);
        return;
    }
    // In 64 bits, so that the lowest int has no index below it to overflow into.
    const std::int64_t index = std::int64_t{RunningLevel} - 1;
    if (index < 0 || index >= static_cast<std::int64_t>(NavigationIndex.size())) return;
    const int sceneId = NavigationIndex[static_cast<std::size_t>(index)];
    const SceneRegistryEntry* route = SceneRegistry::findById(sceneId);
    if (!route) return;
    engine::Scene* scene = route->createScene();
    if (sceneId == kBathSceneId)
        engine::Director::getInstance()->replaceScene(scene);
    else
        replaceWithRoundFade(scene, kRoundFadeSeconds);
}
