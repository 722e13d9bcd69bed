/*
 * Checks that the loading screen fills its bar and then moves on to one of two menus, chosen by
 * the global sublvl, which has to be set before the screen is shown.
 */
#include "game/shell/LoadingScene.hpp"

#include "engine/scene/ProgressTimer.hpp"

#include "game/shell/ScreenFixture.hpp"

namespace {

using screentest::ScreenFixture;

class LoadingSceneTest : public ScreenFixture {};

TEST_F(LoadingSceneTest, ReportsTheScreenAndFillsTheBarOverTwoSecondsFromPointTwo)
{
    LoadingScene* loading = show<LoadingScene>();
    EXPECT_EQ(trace_->javaMethods(), (std::vector<std::string>{"sendScreen", "mainScreenFalse", "hideMore"}));
    ASSERT_FALSE(trace_->java("sendScreen").empty());
    EXPECT_EQ(trace_->java("sendScreen")[0].event.fieldText("args"), "[\"Quillamor : LoadingScene\"]");
    advanceTo(0.18);
    EXPECT_FLOAT_EQ(loading->progressBar->getPercentage(), 0.0f);
    advanceTo(1.2);
    // The bar starts at 0.2 s and takes 2 s, so at 1.2 s it is at (1.2 - 0.2) / 2 = 50 percent; it
    // is full from 2.2 s.
    EXPECT_NEAR(loading->progressBar->getPercentage(), 50.0f, 1.0f);
    advanceTo(2.25);
    EXPECT_FLOAT_EQ(loading->progressBar->getPercentage(), 100.0f);
}

struct MoveOnCase {
    const char* name;
    bool sublevel;
    const char* opens;
};

void PrintTo(const MoveOnCase& c, std::ostream* os) { *os << c.name; }

class LoadingSceneMoveOn : public ScreenFixture, public ::testing::WithParamInterface<MoveOnCase> {};

TEST_P(LoadingSceneMoveOn, LeadsOnAfterThreePointTwoSeconds)
{
    sublvl = GetParam().sublevel;
    show<LoadingScene>();
    // Looks 0.05 s before and after the expected 3.2 s, a second after the bar is full.
    advanceTo(3.15);
    EXPECT_TRUE(trace_->replaces().empty());
    advanceTo(3.25);
    const auto replaces = trace_->replaces();
    expectOnceAt(replaces, 3.2, "the menu");
    expectReplacement(replaces[0], GetParam().opens, "roundFade", "1");
    // The flag is used up: a later loading screen leads to the level map unless sublvl is set
    // again.
    EXPECT_FALSE(sublvl);
}

INSTANTIATE_TEST_SUITE_P(Menus, LoadingSceneMoveOn,
                         ::testing::Values(MoveOnCase{"HoneymoonMenu", true, "SubLevelScreen"},
                                           MoveOnCase{"LevelMap", false, "LevelScreen"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
