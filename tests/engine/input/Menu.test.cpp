/*
 * Builds a one-item menu from images written to disk, moves fingers over it and checks when the
 * item fires, which image it shows and when the menu leaves a finger alone. The item's callback
 * and a listener below the menu write to the same list, so its lines tell who got the finger. The
 * images are made once for the suite, while each case in a table restarts the engine and adds a
 * new button before pushing input and stepping a frame.
 */
#include "engine/scene/Menu.hpp"

#include "engine/input/InputFixture.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Sprite.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;
using enginetest::Lines;

namespace {

class MenuTest : public enginetest::InputFixture {
  public:
    static void SetUpTestSuite()
    {
        // The process id in the name keeps test processes running side by side out of each other's
        // folder.
        folder() = std::filesystem::temp_directory_path() / ("menu-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder());
        for (const char* name : {"button.png", "button_pressed.png"}) {
            // Four bytes for each pixel, 4800 in all. The image size sets the area of the button,
            // so the finger positions in the tests depend on it.
            std::vector<std::uint8_t> pixels(40 * 30 * 4, 255);
            auto image = RefPtr<Image>::adopt(new Image());
            ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), 40, 30));
            ASSERT_TRUE(image->saveToFile((folder() / name).string()));
        }
        // Lets addButton() name the images without their folder.
        FileUtils::getInstance()->addSearchPath(folder().string(), true);
    }
    static void TearDownTestSuite()
    {
        // The cache is shared, so textures made from these files would otherwise stay in it after
        // the files are gone.
        TextureCache::getInstance()->removeAllTextures();
        std::filesystem::remove_all(folder());
    }
    static std::filesystem::path& folder()
    {
        // Created on the first call and handed out by reference, so the suite's setup can assign
        // it and its teardown finds the same path.
        static std::filesystem::path path;
        return path;
    }

    // A one-item menu at (200, 100) over a listener that writes "below ...": the
    // button covers 180..220 x 85..115.
    MenuItemImage* addButton()
    {
        listenOneByOne(addNode(), "below");
        // The callback reads `item` when it runs, not when it is created, so it sees the pointer
        // that this assignment stores.
        item = MenuItemImage::create("button.png", "button_pressed.png", [this](Ref* sender) {
            write(sender == item ? "tapped" : "tapped by someone else");
        });
        menu = Menu::create(item, nullptr);
        menu->setPosition(200, 100);
        scene()->addChild(menu);
        return item;
    }

    // Both pointers belong to the current run of the engine: after restart() they are stale until
    // addButton() sets them again.
    MenuItemImage* item = nullptr;
    Menu* menu = nullptr;
};

// Finger scripts over the button: the item fires when the finger lifts on it; a
// finger that goes down off the button is left to the listeners below.
TEST_F(MenuTest, ItemFiresWhenTheFingerLiftsOnIt)
{
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // down, moves, up
        Lines heard;
    };
    // The point (180, 115) is a corner of the button and counts as inside. In the last case the
    // finger goes down at x = 250, past the right edge at 220, so lifting it on the button does
    // not fire the item: the listener below already has it.
    const Case cases[] = {
        {"tap in the middle", {{200, 100}, {200, 100}}, {"tapped"}},
        {"tap on the edge", {{180, 115}, {180, 115}}, {"tapped"}},
        {"slide off and lift", {{200, 100}, {300, 100}, {300, 100}}, {}},
        {"slide off and back", {{200, 100}, {300, 100}, {210, 90}, {210, 90}}, {"tapped"}},
        {"down beside the button", {{250, 100}, {200, 100}}, {"below began 0", "below ended 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        addButton();
        input.touchDown(0, c.path.front().x, c.path.front().y);
        // Stops before the last point, which is the up: four points give a down, two moves and an
        // up, and two points give no move.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i)
            input.touchMove(0, c.path[i].x, c.path[i].y);
        input.touchUp(0, c.path.back().x, c.path.back().y);
        advanceFrames(1);
        EXPECT_EQ(takeHeard(), c.heard);
    }
}

TEST_F(MenuTest, SelectedImageShowsWhilePressed)
{
    addButton();
    EXPECT_EQ(item->getContentSize(), Size(40, 30));
    input.touchDown(0, 200, 100);
    advanceFrames(1);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    input.touchMove(0, 400, 400);
    advanceFrames(1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    // The finger returns to the button, where lifting would fire the item, but it is cancelled
    // instead. The empty list at the end shows that the callback did not run and that the listener
    // below heard nothing of this finger.
    input.touchMove(0, 200, 100);
    input.cancel(0);
    advanceFrames(1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(takeHeard(), Lines{});
}

TEST_F(MenuTest, DisabledOrHiddenMenuLeavesTheFingerToTheListenersBelow)
{
    struct Case {
        const char* name;
        // Takes the test as a parameter because the table is built before addButton() has made the
        // item and the menu.
        void (*change)(MenuTest&);
    };
    const Case cases[] = {
        {"item disabled", [](MenuTest& t) { t.item->setEnabled(false); }},
        {"menu disabled", [](MenuTest& t) { t.menu->setEnabled(false); }},
        {"menu hidden", [](MenuTest& t) { t.menu->setVisible(false); }},
        {"item hidden", [](MenuTest& t) { t.item->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        addButton();
        c.change(*this);
        input.tap(200, 100);
        advanceFrames(1);
        EXPECT_EQ(takeHeard(), (Lines{"below began 0", "below ended 0"}));
    }
}

TEST_F(MenuTest, MenuStartsAtTheWindowCentre)
{
    Menu* centred = Menu::create();
    // Half of 1024 x 768, set by create() itself, with no items and no parent.
    EXPECT_EQ(centred->getPosition(), Vec2(512, 384));
    EXPECT_EQ(centred->getChildrenCount(), 0u);
}

}  // namespace
