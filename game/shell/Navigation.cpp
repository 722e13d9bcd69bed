#include "game/shell/Navigation.hpp"

#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"

#include "game/SceneRegistry.hpp"
#include "game/shell/Globals.hpp"
#include "game/shell/LevelScreen.hpp"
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
    if (index < 0 || index >= static_cast<std::int64_t>(NavigationIndex.size())) {
        // Before the launch fills the table there is nowhere to go; after it, a level past the
        // table (a stored or raised value) would leave the calling scene locked with nothing
        // to answer a touch: the level map is the way back into the game.
        if (NavigationIndex.empty()) return;
        engine::logf(engine::LogLevel::Warning, "navigation",
                     "level %d is outside the navigation table (levels 1 to %zu); opening the level map",
                     RunningLevel, NavigationIndex.size());
        replaceWithRoundFade(LevelScreen::createScene(), kRoundFadeSeconds);
        return;
    }
    const int sceneId = NavigationIndex[static_cast<std::size_t>(index)];
    const SceneRegistryEntry* route = SceneRegistry::findById(sceneId);
    if (!route) return;
    engine::Scene* scene = route->createScene();
    if (sceneId == kBathSceneId)
        engine::Director::getInstance()->replaceScene(scene);
    else
        replaceWithRoundFade(scene, kRoundFadeSeconds);
}
