#pragma once
// Every scene the game can build, one row each: its scene id where it has one, its class name
// and its factory. Navigation opens scenes by id through it, the activities reach the level
// map by name and the next activity through openRunningLevel (so no activity needs the shell),
// and the hosts' --scene, --list-scenes and the soak read it. A class with a
// createScene gets a row (a test scans the sources for them).
//
// Engine thread only for createScene; the table itself is constant.

#include <span>
#include <string_view>

namespace engine {
class Scene;
}

struct SceneRegistryEntry {
    int sceneId;  // the navigation table's id; SceneRegistry::kNoSceneId for the others
    const char* className;
    engine::Scene* (*createScene)();
};

class SceneRegistry {
  public:
    static constexpr int kNoSceneId = 0;

    // Every row: the screens, the activities in the order of their scene ids, then the scenes
    // that only a sibling opens and those that no flow opens.
    static std::span<const SceneRegistryEntry> entries();
    // The row of a scene id (never kNoSceneId), or nullptr.
    static const SceneRegistryEntry* findById(int sceneId);
    // The row of a class name, or nullptr.
    static const SceneRegistryEntry* findByName(std::string_view className);
    // A new scene of the class, or nullptr with a log line when no row has that name.
    static engine::Scene* createScene(std::string_view className);
    // Opens the activity of the running level, as Navigation does: how an activity's Next exit
    // moves on without knowing the shell.
    static void openRunningLevel();
};
