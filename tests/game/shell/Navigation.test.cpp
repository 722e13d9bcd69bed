/*
 * Checks which scene Navigation() opens for the global RunningLevel by way of the table
 * NavigationIndex. One suite fills the table with ids 1 to 19 and tries levels inside and outside
 * it, one puts a single id under level 1, and the last leaves the table empty. Each test sets the
 * globals, calls Navigation() while a trace capture is alive, and reads the "replace" events it
 * recorded.
 */
#include "game/shell/Navigation.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/scene/Scene.hpp"

#include "game/GameFixture.hpp"

#include <climits>

namespace {

struct NavigationCase {
    const char* name;
    int runningLevel;
    const char* opens;  // the scene class, or "" when nothing happens
    // True expects a round fade of 1 s, false a plain change with no duration; it isn't looked at
    // when opens is "".
    bool roundFade;
};

void PrintTo(const NavigationCase& c, std::ostream* os) { *os << c.name; }

class NavigationByLevel : public gametest::GameFixture, public ::testing::WithParamInterface<NavigationCase> {
  protected:
    void SetUp() override
    {
        // The base set-up comes first and must leave the table empty, because the ids are
        // appended: level n is then found at index n - 1 and holds id n.
        GameFixture::SetUp();
        // The launch's table and choice arrays, which the scenes opened here read.
        for (int id = 1; id <= 19; ++id)
            NavigationIndex.push_back(id);
        resetChoiceArrays();
        stopScene();
        // A scene that stays put, so that only Navigation() changes what runs.
        engine::Scene* start = engine::Scene::create();
        // This name is what getTraceName() returns later, when the test checks that nothing was
        // opened.
        start->setName("Start");
        engine::Director::getInstance()->runWithScene(start);
        // One frame lets the start scene become the running one before a test replaces it.
        advance(1.0 / 60.0);
    }
};

TEST_P(NavigationByLevel, OpensTheSceneOfTheRunningLevel)
{
    // Both captures must exist before Navigation() is called, or its events and log line would be
    // missed.
    engine::TraceCapture trace;
    engine::LogCapture log;
    RunningLevel = GetParam().runningLevel;
    Navigation();
    // One line for a level outside the table, none for the others.
    const bool outside =
        GetParam().runningLevel != 100 && (GetParam().runningLevel < 1 || GetParam().runningLevel > 19);
    EXPECT_EQ(log.count("is outside the navigation table (levels 1 to 19); opening the level map"),
              outside ? 1u : 0u);
    // The 1.5 s outlast the longest expected transition of 1 s, so the running scene is the new
    // one and no longer the fade between the two.
    advance(1.5);
    const auto replaces = trace.events("replace");
    const std::string opens = GetParam().opens;
    // Level 14 ends here: it lies inside the table, so nothing is logged, but its id opens no
    // scene and the start scene stays.
    if (opens.empty()) {
        EXPECT_TRUE(replaces.empty());
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getTraceName(), "Start");
        return;
    }
    ASSERT_EQ(replaces.size(), 1u);
    EXPECT_EQ(replaces[0].fieldText("class"), opens);
    EXPECT_EQ(replaces[0].fieldText("transition"), GetParam().roundFade ? "roundFade" : "none");
    EXPECT_EQ(replaces[0].fieldText("duration"), GetParam().roundFade ? "1" : "0");
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getTraceName(), opens);
}

// Level 100 lies outside 1 to 19 yet opens the honeymoon menu without a log line. The two extreme
// integers would catch a lookup that subtracts 1 before checking the range, since INT_MIN - 1
// overflows.
INSTANTIATE_TEST_SUITE_P(
    Levels, NavigationByLevel,
    ::testing::Values(
        NavigationCase{"Bath", 1, "BathView", false},
        NavigationCase{"HairSelection", 2, "HairSelection", true},
        NavigationCase{"HairDecoration", 3, "HairDecorationView", true},
        NavigationCase{"MakeupChair", 4, "Phase8", true}, NavigationCase{"MakeupFace", 5, "MakeupView", true},
        NavigationCase{"HandDecoration", 6, "HandDecoration", true},
        NavigationCase{"FootDecoration", 7, "LegDecoration", true},
        NavigationCase{"Jewellery", 8, "WeddingJewelleryDesign", true},
        NavigationCase{"Dressup", 9, "WeddingDressup", true},
        NavigationCase{"Doli", 10, "DoliComingInChori", true}, NavigationCase{"Fire", 11, "FeraFeri", true},
        NavigationCase{"Mangalsutra", 12, "MangalSutraView", true},
        NavigationCase{"PhotoShoot", 13, "PhotoClickView", true}, NavigationCase{"Fourteen", 14, "", false},
        NavigationCase{"BeachHub", 15, "HoneyMoonBeachCream1", true},
        NavigationCase{"Swimming", 16, "Swimming", true}, NavigationCase{"Slush", 17, "SlushMaker", true},
        NavigationCase{"Picnic", 18, "PicnicView", true}, NavigationCase{"Kiss", 19, "KissOnBeach", true},
        NavigationCase{"HoneymoonMenu", 100, "SubLevelScreen", true},
        // Outside the table: the level map, so the scene that called is never a dead end.
        NavigationCase{"Zero", 0, "LevelScreen", true}, NavigationCase{"Negative", -1, "LevelScreen", true},
        NavigationCase{"LowestInt", INT_MIN, "LevelScreen", true},
        NavigationCase{"Twenty", 20, "LevelScreen", true},
        NavigationCase{"NinetyNine", 99, "LevelScreen", true},
        NavigationCase{"HighestInt", INT_MAX, "LevelScreen", true}),
    [](const auto& p) { return std::string(p.param.name); });

// Separates the level from the id: the level is fixed at 1 and only the table's content changes,
// which shows that the scene follows the stored id.
struct TableCase {
    const char* name;
    int sceneId;  // what the table holds for running level 1
    const char* opens;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class NavigationByTable : public gametest::GameFixture, public ::testing::WithParamInterface<TableCase> {};

TEST_P(NavigationByTable, OpensTheSceneOfTheIdTheTableHolds)
{
    engine::TraceCapture trace;
    // Replaces the whole table with one entry, so level 1 is the only level it covers.
    NavigationIndex = {GetParam().sceneId};
    RunningLevel = 1;
    Navigation();
    // Read without moving the clock, because the replacement is recorded during the call itself.
    const auto replaces = trace.events("replace");
    // Wrapped in std::string to compare the text; comparing the bare pointer with "" would compare
    // addresses.
    if (std::string(GetParam().opens).empty()) {
        EXPECT_TRUE(replaces.empty());
    } else {
        ASSERT_EQ(replaces.size(), 1u);
        EXPECT_EQ(replaces[0].fieldText("class"), GetParam().opens);
    }
}

// An id of 100 opens nothing although a running level of 100 opens the honeymoon menu: that number
// is special as a level, not as a table entry. Ids 0 and 20 lie just outside the range and are
// ignored too.
INSTANTIATE_TEST_SUITE_P(Ids, NavigationByTable,
                         ::testing::Values(TableCase{"IdNineteen", 19, "KissOnBeach"},
                                           TableCase{"IdFourteen", 14, ""},
                                           TableCase{"IdHundredIsNoScene", 100, ""},
                                           TableCase{"IdZero", 0, ""}, TableCase{"IdTwenty", 20, ""}),
                         [](const auto& p) { return std::string(p.param.name); });

class NavigationBeforeLaunch : public gametest::GameFixture {};

// With an empty table even level 1 has no entry to read, so the call must return without opening a
// scene, not even the level map.
TEST_F(NavigationBeforeLaunch, DoesNothingWhileTheTableIsEmpty)
{
    engine::TraceCapture trace;
    RunningLevel = 1;
    Navigation();
    EXPECT_TRUE(trace.events("replace").empty());
}

}  // namespace
