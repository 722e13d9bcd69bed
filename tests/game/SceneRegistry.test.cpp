// The scene registry against the game's sources: every class with a createScene has a row, so
// no scene can be missing from --scene, --list-scenes and the soak; and the navigation ids
// name the scenes of the navigation table.

#include "game/SceneRegistry.hpp"

#include "engine/core/Log.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text with comments blanked out, so a class named in a comment does not count.
std::string withoutComments(const std::string& text)
{
    static const std::regex comment(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    return std::regex_replace(text, comment, " ");
}

// A class declared in a header: its name, whether it is a template, and its body's extent.
struct ClassBody {
    std::string name;
    bool isTemplate = false;
    std::size_t open = 0;
    std::size_t close = 0;
};

std::vector<ClassBody> classBodies(const std::string& text)
{
    static const std::regex head(
        R"((template\s*<[^>]*>\s*)?\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^{;]*)?\{)");
    std::vector<ClassBody> bodies;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), head); it != std::sregex_iterator(); ++it) {
        ClassBody body{(*it)[2].str(), (*it)[1].matched,
                       static_cast<std::size_t>(it->position() + it->length() - 1), text.size()};
        int depth = 0;
        for (std::size_t i = body.open; i < text.size(); ++i) {
            if (text[i] == '{') ++depth;
            if (text[i] == '}' && --depth == 0) {
                body.close = i;
                break;
            }
        }
        bodies.push_back(body);
    }
    return bodies;
}

// Every class of game/ that has a createScene: defined in a source ("X::createScene() {"),
// defined inside its class body, or inherited from a class template that defines one.
std::set<std::string> classesWithCreateScene()
{
    static const std::regex outOfLine(R"(\b(\w+)::createScene\s*\(\s*\)\s*\{)");
    static const std::regex inClass(R"(\bcreateScene\s*\(\s*\)\s*\{)");
    std::set<std::string> classes;
    std::set<std::string> templates;
    std::vector<std::string> headers;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(BRIDAL_SOURCE_DIR) / "game")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".hpp") continue;
        const std::string text = withoutComments(readFile(entry.path()));
        for (auto it = std::sregex_iterator(text.begin(), text.end(), outOfLine);
             it != std::sregex_iterator(); ++it)
            classes.insert((*it)[1].str());
        if (ext != ".hpp") continue;
        headers.push_back(text);
        const std::vector<ClassBody> bodies = classBodies(text);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), inClass); it != std::sregex_iterator();
             ++it) {
            const auto at = static_cast<std::size_t>(it->position());
            const ClassBody* inner = nullptr;
            for (const ClassBody& b : bodies)
                if (b.open < at && at < b.close && (!inner || b.open > inner->open)) inner = &b;
            if (inner) (inner->isTemplate ? templates : classes).insert(inner->name);
        }
    }
    for (const std::string& text : headers) {
        for (const std::string& base : templates) {
            const std::regex derived(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+)" + base +
                                     R"(\s*<\s*(\w+)\s*>)");
            for (auto it = std::sregex_iterator(text.begin(), text.end(), derived);
                 it != std::sregex_iterator(); ++it)
                classes.insert((*it)[1].str());
        }
    }
    return classes;
}

TEST(SceneRegistry, EveryClassWithACreateSceneHasARowAndEveryRowSuchAClass)
{
    const std::set<std::string> classes = classesWithCreateScene();
    ASSERT_GE(classes.size(), 25u) << "the scan of game/ found too few scenes to be working";
    std::set<std::string> rows;
    for (const SceneRegistryEntry& e : SceneRegistry::entries()) {
        EXPECT_TRUE(rows.insert(e.className).second) << e.className << " has two rows";
        EXPECT_NE(e.createScene, nullptr) << e.className;
    }
    for (const std::string& name : classes)
        EXPECT_TRUE(rows.count(name)) << name << " has a createScene but no row in game/SceneRegistry.cpp";
    for (const std::string& name : rows)
        EXPECT_TRUE(classes.count(name)) << name << " has a row but no class with a createScene in game/";
}

// Every scene factory of game/ builds its scene through sceneWithLayer<T>(), so a layer whose
// init fails gives its log line and an empty scene in every scene alike.
TEST(SceneRegistry, EveryFactoryBuildsThroughSceneWithLayer)
{
    static const std::regex factory(R"(\b(\w+)::(createScene|scene)\s*\(\s*\)\s*\{)");
    std::size_t factories = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(BRIDAL_SOURCE_DIR) / "game")) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string text = withoutComments(readFile(entry.path()));
        for (auto it = std::sregex_iterator(text.begin(), text.end(), factory); it != std::sregex_iterator();
             ++it) {
            ++factories;
            const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
            std::size_t close = open;
            for (int depth = 0; close < text.size(); ++close) {
                if (text[close] == '{') ++depth;
                if (text[close] == '}' && --depth == 0) break;
            }
            const std::string body = text.substr(open, close - open);
            const std::string className = (*it)[1].str();
            EXPECT_NE(body.find("sceneWithLayer<" + className + ">()"), std::string::npos)
                << className << "::" << (*it)[2].str() << " in " << entry.path().filename().string()
                << " builds its scene by hand";
        }
    }
    EXPECT_GT(factories, 0u) << "the scan of game/ found no factory";
}

// The activities and the toolkit stand below the shell: none of their files includes it (they
// reach the level map and the next activity through the registry).
TEST(SceneRegistry, NoActivityOrToolkitFileIncludesTheShell)
{
    static const std::regex shellInclude(R"(#\s*include\s*"game/shell/)");
    std::size_t files = 0;
    for (const char* folder : {"toolkit", "bridge", "bath", "hair", "makeup", "ceremony", "honeymoon"}) {
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(BRIDAL_SOURCE_DIR) / "game" / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".hpp") continue;
            ++files;
            const std::string text = withoutComments(readFile(entry.path()));
            EXPECT_FALSE(std::regex_search(text, shellInclude))
                << folder << "/" << entry.path().filename().string() << " includes game/shell/";
        }
    }
    EXPECT_GT(files, 0u) << "the scan of game/ found no file";
}

// The navigation table's ids, as the level map and the honeymoon menu number them.
TEST(SceneRegistry, SceneIdsNameTheNavigationScenes)
{
    const std::map<int, std::string> ids = {
        {1, "BathView"},           {2, "HairSelection"},
        {3, "HairDecorationView"}, {4, "Phase8"},
        {5, "MakeupView"},         {6, "HandDecoration"},
        {7, "LegDecoration"},      {8, "WeddingJewelleryDesign"},
        {9, "WeddingDressup"},     {10, "DoliComingInChori"},
        {11, "FeraFeri"},          {12, "MangalSutraView"},
        {13, "PhotoClickView"},    {15, "HoneyMoonBeachCream1"},
        {16, "Swimming"},          {17, "SlushMaker"},
        {18, "PicnicView"},        {19, "KissOnBeach"},
    };
    for (const auto& [id, name] : ids) {
        const SceneRegistryEntry* e = SceneRegistry::findById(id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_EQ(e->className, name) << id;
        EXPECT_EQ(SceneRegistry::findByName(name), e);
    }
    std::size_t withId = 0;
    for (const SceneRegistryEntry& e : SceneRegistry::entries())
        if (e.sceneId != SceneRegistry::kNoSceneId) ++withId;
    EXPECT_EQ(withId, ids.size());
    for (const int none : {SceneRegistry::kNoSceneId, 14, 20, 100, -1})
        EXPECT_EQ(SceneRegistry::findById(none), nullptr) << none;
}

TEST(SceneRegistry, UnknownNameBuildsNothingAndSaysSo)
{
    engine::LogCapture log;
    EXPECT_EQ(SceneRegistry::findByName("NoSuchScene"), nullptr);
    EXPECT_EQ(SceneRegistry::createScene("NoSuchScene"), nullptr);
    EXPECT_EQ(log.count("no scene is registered as \"NoSuchScene\""), 1u);
}

}  // namespace
