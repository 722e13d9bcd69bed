/*
 * Checks that the splash opens the title by itself after half a second, takes no input, and moves
 * on from its flag check only when the stored flag is set. Timing is read from the replacements in
 * the trace.
 */
#include "game/shell/SplashScreen.hpp"

#include "engine/input/EventDispatcher.hpp"
#include "engine/platform/UserDefault.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/shell/ScreenFixture.hpp"

namespace {

class SplashScreenTest : public screentest::ScreenFixture {};

TEST_F(SplashScreenTest, OpensTheTitleAfterHalfASecondWithoutATransition)
{
    SplashScreen* splash = show<SplashScreen>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->splash->getPosition(), engine::Vec2(512.0f, 384.0f));
    EXPECT_EQ(trace_->javaMethods(), std::vector<std::string>{"hideMore"});
    EXPECT_TRUE(trace_->java("sendScreen").empty());

    // The samples at 0.45 s and 0.6 s bracket the change due at 0.5 s.
    advanceTo(0.45);
    EXPECT_TRUE(trace_->replaces().empty());
    advanceTo(0.6);
    const auto replaces = trace_->replaces();
    expectOnceAt(replaces, 0.5, "the title screen");
    EXPECT_EQ(replaces[0].event.fieldText("class"), "MainScreen");
    EXPECT_EQ(replaces[0].event.fieldText("transition"), "none");
    EXPECT_EQ(runningScene(), "MainScreen");
}

TEST_F(SplashScreenTest, TakesNoInput)
{
    show<SplashScreen>();
    // With no listener registered at all, neither a tap nor a key can cut the splash short.
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
}

struct ObbCase {
    const char* name;
    bool loaded;
    bool opensTitle;
};

void PrintTo(const ObbCase& c, std::ostream* os) { *os << c.name; }

class SplashObbCheck : public screentest::ScreenFixture, public ::testing::WithParamInterface<ObbCase> {};

TEST_P(SplashObbCheck, MovesOnOnlyOnceTheFlagIsSetAndClearsIt)
{
    SplashScreen* splash = show<SplashScreen>();
    // Takes away the usual half-second timer, so that a replacement can only come from CheckOBB.
    splash->unschedule(&SplashScreen::RunMyScene);
    engine::UserDefault::getInstance()->setBoolForKey("isObbLoaded", GetParam().loaded);
    splash->schedule(&SplashScreen::CheckOBB, 0.1f);

    advanceTo(1.0);
    EXPECT_EQ(trace_->replaces().size(), GetParam().opensTitle ? 1u : 0u);
    // The flag reads false in both rows: cleared after use in one, never set in the other.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("isObbLoaded"));
    if (GetParam().opensTitle) {
        ASSERT_FALSE(trace_->replaces().empty());
        // The check runs at 0.1 s, one frame is allowed for, and the title follows half a second
        // later, at about 0.617 s.
        EXPECT_NEAR(trace_->replaces()[0].time, 0.1 + 1.0 / 60 + 0.5, 2 * kSlack);
    }
}

INSTANTIATE_TEST_SUITE_P(Flag, SplashObbCheck,
                         ::testing::Values(ObbCase{"Loaded", true, true}, ObbCase{"NotLoaded", false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
