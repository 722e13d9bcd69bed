/*
 * Checks the scene catalog in both directions: each row must build a scene whose trace name is the
 * row's name, and each scene that Navigation() opens must have a row. The second check runs
 * Navigation() over a list of levels and gathers class names from the "replace" trace events. Both
 * work on process-wide state (the Director, RunningLevel, NavigationIndex), which the fixture puts
 * back after each test.
 */
#include "app/SceneCatalog.hpp"

#include "engine/core/Trace.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/scene/Scene.hpp"

#include "game/shell/Globals.hpp"
#include "game/shell/Navigation.hpp"
#include "game/toolkit/Globals.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace host {
namespace {

class SceneCatalogTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        writable_ =
            std::filesystem::temp_directory_path() / ("bridal-scene-catalog-" + std::to_string(::getpid()));
        engine::FileUtils::getInstance()->setSearchPaths({BRIDAL_ASSET_PACK_DIR});
        engine::FileUtils::getInstance()->setWritablePath(writable_.string());
        engine::Director::getInstance()->reset();
    }
    void TearDown() override
    {
        engine::Director::getInstance()->reset();
        RunningLevel = 1;
        NavigationIndex.clear();
        std::filesystem::remove_all(writable_);
    }
    std::filesystem::path writable_;
};

// A row's name is the scene's: --scene NAME and the trace's "scene" events agree.
TEST_F(SceneCatalogTest, EveryRowBuildsTheSceneOfItsName)
{
    std::set<std::string> names;
    for (const SceneEntry& e : SceneCatalog::entries()) {
        // insert() reports false in its second member when the name is already in the set, which
        // exposes a duplicate row.
        EXPECT_TRUE(names.insert(e.name).second) << e.name << " is listed twice";
        engine::Scene* scene = e.create();
        ASSERT_NE(scene, nullptr) << e.name;
        EXPECT_EQ(scene->getTraceName(), e.name);
        // Each scene starts from a reset Director, so nothing carries over from the row before.
        engine::Director::getInstance()->reset();
    }
    EXPECT_EQ(SceneCatalog::find("BathView")->name, std::string("BathView"));
    EXPECT_EQ(SceneCatalog::find("NoSuchScene"), nullptr);
}

// The soak reaches every scene the game can open: each one navigation opens has a row.
TEST_F(SceneCatalogTest, EverySceneNavigationOpensIsListed)
{
    NavigationIndex.clear();
    for (int id = 1; id <= 19; ++id)
        NavigationIndex.push_back(id);
    // Must exist before the first Navigation() call, since the events are read back from it after
    // the loop.
    engine::TraceCapture trace;
    for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 100}) {
        RunningLevel = level;
        Navigation();
        engine::Director::getInstance()->reset();
    }
    std::set<std::string> opened;
    for (const engine::TraceEvent& e : trace.events("replace"))
        opened.insert(e.fieldText("class"));
    // Keeps the loop below from passing on an empty or short set. The 19 levels above must yield
    // at least 18 different classes.
    EXPECT_GE(opened.size(), 18u);
    for (const std::string& name : opened)
        EXPECT_NE(SceneCatalog::find(name), nullptr) << name;
}

}  // namespace
}  // namespace host
