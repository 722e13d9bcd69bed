#pragma once
// The scenes a run can start at (--scene NAME), by class name: the game's scene registry
// (game/SceneRegistry.hpp), every screen and activity, each built through its class's
// createScene().

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace host {

struct SceneEntry {
    const char* name;
    engine::Scene* (*create)();
};

class SceneCatalog {
  public:
    static const std::vector<SceneEntry>& entries();
    static const SceneEntry* find(std::string_view name);
    // The names, comma-separated, for messages.
    static std::string names();
};

}  // namespace host
