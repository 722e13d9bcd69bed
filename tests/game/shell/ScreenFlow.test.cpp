// The screens one after another, from the launch: what a player walks through.
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/shell/IntroductionPopup.hpp"
#include "game/shell/LevelScreen.hpp"
#include "game/shell/MainScreen.hpp"
#include "game/shell/ScreenFixture.hpp"
#include "game/shell/SubLevelScreen.hpp"

namespace {

using screentest::ScreenFixture;

// Starts each test from the application's own launch instead of showing one screen, so that the
// scenes replace one another as they do for a player.
class ScreenFlow : public ScreenFixture {
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        NavigationIndex.clear();  // the launch fills it
        // Ends the scene the base set-up left running, so that the launch can start its own first
        // scene.
        stopScene();
        app_.applicationDidFinishLaunching();
    }

    // The running scene's layer, once it is of class T.
    template <class T> T* runningLayer() const
    {
        const engine::Scene* scene = director()->getRunningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        // Looks only at the scene's first child; a layer of another class gives null, which
        // waitFor takes as "not there yet".
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    // Steps until the running scene is of class T (at most `seconds`).
    template <class T> T* waitFor(double seconds)
    {
        const double until = now() + seconds;
        while (!runningLayer<T>() && now() < until)
            advanceFrames(1);
        // Asks again after the loop, since the last frame may have brought the screen just as time
        // ran out.
        T* layer = runningLayer<T>();
        // Throwing fails the test at once; callers use the returned pointer without a check.
        if (!layer) throw std::logic_error("the expected screen never came");
        return layer;
    }

    std::vector<std::string> scenesEntered() const
    {
        std::vector<std::string> classes;
        for (const auto& e : trace_->find("scene"))
            classes.push_back(e.event.fieldText("class"));
        return classes;
    }
};

TEST_F(ScreenFlow, FromTheSplashThroughTheHoneymoonStoryToAHoneymoonActivity)
{
    MainScreen* title = waitFor<MainScreen>(1.0);
    // The splash hands over after half a second, give or take two slacks.
    EXPECT_NEAR(now(), 0.5, 2 * kSlack);
    advanceTo(2.0);
    tapOn(title->playButton);

    LevelScreen* map = waitFor<LevelScreen>(1.5);
    advanceTo(now() + 2.1);
    tapOn(map->nextArrow);
    advanceTo(now() + 1.1);
    tapOn(map->nextArrow);
    advanceTo(now() + 1.1);
    // Index 13 is the fourteenth thumbnail, reached by turning two pages; it sets level 100 rather
    // than 14.
    tapOn(map->thumbnails[13]);
    EXPECT_EQ(RunningLevel, 100);

    IntroductionPopup* story = waitFor<IntroductionPopup>(2.0);
    EXPECT_EQ(story->storyDuration, 31.03f);
    // The limit of 35 s leaves room for the whole story of 31.03 s, which isn't skipped here.
    SubLevelScreen* menu = waitFor<SubLevelScreen>(35.0);
    advanceTo(now() + 0.5);
    tapOn(menu->thumbnails[2]);
    // The menu's thumbnails count up from level 15, so index 2 gives 17.
    EXPECT_EQ(RunningLevel, 17);
    advanceTo(now() + 2.0);

    EXPECT_EQ(scenesEntered(),
              (std::vector<std::string>{"SplashScreen", "MainScreen", "LevelScreen", "IntroductionPopup",
                                        "SubLevelScreen", "SlushMaker"}));
}

TEST_F(ScreenFlow, BackFromTheHoneymoonMenuTheMapShowsThePageItWasLeftOn)
{
    waitFor<MainScreen>(1.0);
    // Sets by hand what a visit to the last page leaves behind: page 2 at -2288, which is 1144 to
    // the left for each page.
    RunningLevel = 100;
    lyrPagecount = 2;
    LevelPosition = {-2288.0f, 0.0f};
    director()->replaceScene(SubLevelScreen::createScene());
    waitFor<SubLevelScreen>(0.1);
    // The menu's back key works only from 1 s on.
    advanceTo(now() + 1.1);
    pressBack();
    LevelScreen* map = waitFor<LevelScreen>(1.5);
    EXPECT_EQ(map->levelsLayer->getPosition(), engine::Vec2(-2288.0f, 0.0f));
    EXPECT_EQ(map->backArrow->getOpacity(), 255);
    // On the last page the next arrow is dimmed to 180 while the back arrow stays at full opacity.
    EXPECT_EQ(map->nextArrow->getOpacity(), 180);
}

TEST_F(ScreenFlow, AThumbnailsStoryCanBeSkippedStraightIntoItsActivity)
{
    MainScreen* title = waitFor<MainScreen>(1.0);
    advanceTo(1.5);
    tapOn(title->playButton);
    LevelScreen* map = waitFor<LevelScreen>(1.5);
    advanceTo(now() + 2.1);
    tapOn(map->thumbnails[0]);
    IntroductionPopup* story = waitFor<IntroductionPopup>(2.0);
    advanceTo(now() + 0.2);
    tapOn(story->skip);
    // A short wait is enough, as level 1 opens its scene without a transition.
    advanceTo(now() + 0.35);
    EXPECT_EQ(runningScene(), "BathView");
    EXPECT_EQ(scenesEntered().back(), "BathView");
}

}  // namespace
