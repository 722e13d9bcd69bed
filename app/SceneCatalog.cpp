/*
 * Copies the game's scene registry into a table once, on the first call of entries(); find() and
 * names() walk it in registry order. The table is never changed afterwards, so pointers from
 * find() stay valid until the program ends.
 */
#include "app/SceneCatalog.hpp"

#include "game/SceneRegistry.hpp"

namespace host {

const std::vector<SceneEntry>& SceneCatalog::entries()
{
    static const std::vector<SceneEntry> table = [] {
        std::vector<SceneEntry> rows;
        for (const SceneRegistryEntry& e : SceneRegistry::entries())
            rows.push_back({e.className, e.createScene});
        return rows;
    }();
    return table;
}

const SceneEntry* SceneCatalog::find(std::string_view name)
{
    for (const SceneEntry& e : entries())
        if (name == e.name) return &e;
    return nullptr;
}

std::string SceneCatalog::names()
{
    std::string out;
    for (const SceneEntry& e : entries())
        out += (out.empty() ? "" : ", ") + std::string(e.name);
    return out;
}

}  // namespace host
