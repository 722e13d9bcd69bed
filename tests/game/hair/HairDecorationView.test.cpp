// The hair decoration driven by touches through the input driver, one finger or several, on the
// placeholder asset pack (its image sizes make the touch areas). Points are in the scene layer's
// space and are taken from the nodes' boxes where the layout is not the point of the test.

#include "game/hair/HairDecorationView.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Trace.hpp"
#include "engine/input/EventListener.hpp"
#include "engine/input/InputDriver.hpp"
#include "engine/input/InputQueue.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/SceneFixture.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/HintAnimation.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Sprite;
using engine::Vec2;

constexpr const char* kTap = "common pick.mp3";
constexpr const char* kSpray = "spray.mp3";
constexpr const char* kToolBurst = "ToolCompleteParticle.mp3";
constexpr const char* kLevelBurst = "PhaseCompleteParticle.mp3";
constexpr float kMargin = 132.0f;  // 3 x I5_Width1

class HairDecorationViewTest : public gametest::SceneFixture {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // The Java view's multi-touch switch, as the device has it.
        engine::JniHelper::setHostHandler(
            [](const engine::JavaCall& call) -> std::optional<engine::JavaResult> {
                if (call.method == "multitouchon")
                    engine::InputQueue::getInstance()->setMultipleTouchEnabled(true);
                return engine::JniHelper::defaultResult(call.signature);
            });
    }

    // Builds the scene for a hairstyle and lets its first frame run.
    void openStyle(int style = 1)
    {
        WhichHairStyle = style;
        view_ = open<HairDecorationView>();
    }
    // Past the category panel's slide and settle.
    void openSettled(int style = 1)
    {
        openStyle(style);
        advance(1.3);
    }

    // Two fingers moved in one event.
    void moveBoth(const Vec2& p0, const Vec2& p1)
    {
        const Vec2 w0 = world(p0), w1 = world(p1);
        input_.touchMove(0, w0.x, w0.y);
        input_.touchMove(1, w1.x, w1.y);
        advanceFrames(1);
    }

    // The centre of a node's box, in the scene layer's space (a little off it, so that items
    // shrunk to a point at the same slot are never hit).
    Vec2 pointOn(const engine::Node* node) const { return centreIn(node, view_) + Vec2(3, 2); }
    Sprite* item(int category, int index) const
    {
        return view_->itemSprites[static_cast<std::size_t>(category)][static_cast<std::size_t>(index)].get();
    }
    Sprite* categoryButton(int category) const
    {
        return view_->categoryButtons[static_cast<std::size_t>(category)].get();
    }
    // Chooses a category with its button (opening the item panel) and lets the panels settle.
    void chooseCategory(int category)
    {
        if (view_->itemPanelOpen) {
            tap(pointOn(view_->itemSideButton));
            advance(1.3);
        }
        tap(pointOn(categoryButton(category)));
        advance(1.3);
    }
    // Taps item `index` of the current category and waits out the touch lock.
    void tapItem(int index)
    {
        tap(pointOn(item(view_->currentCategory, index)));
        advance(0.6);
    }
    // Every sticker of the layer, highest number first.
    std::vector<Sprite*> stickers() const
    {
        std::vector<Sprite*> out;
        for (engine::Node* child : view_->getChildren())
            if (child->getTag() >= 0) out.push_back(static_cast<Sprite*>(child));
        std::sort(out.begin(), out.end(),
                  [](const Sprite* a, const Sprite* b) { return a->getTag() > b->getTag(); });
        return out;
    }
    // Makes a sticker of item `item` (from 1) of `category` and returns it.
    Sprite* addSticker(int category, int itemNumber)
    {
        chooseCategory(category);
        const int page = (itemNumber - 1) / 4;
        for (int p = 0; p < page; ++p) {
            tap(pointOn(view_->nextArrow));
            advance(0.5);
        }
        tapItem(itemNumber - 1);
        const std::vector<Sprite*> made = stickers();
        if (made.empty()) {
            ADD_FAILURE() << "item " << itemNumber << " of category " << category << " made no sticker";
            return nullptr;
        }
        return made.front();
    }
    static engine::Node* closeButtonOf(const Sprite* sticker)
    {
        return sticker->getChildByTag(sticker->getTag() + HairDecorationView::kCloseButtonTagOffset);
    }

    // --- What happened ---
    static bool touchesOn(const HairDecorationView* view)
    {
        return view->touchListener && view->touchListener->isEnabled();
    }

    HairDecorationView* view_ = nullptr;
};

void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// --- Building the scene ------------------------------------------------------------------------

struct TapAreaCase {
    Vec2 scale;
    Vec2 position;
};
struct PinCase {
    Vec2 position;
    float rotation;
};
struct StyleCase {
    int style;
    int areas;
    Vec2 layerPosition;
    std::vector<int> layerZ;
    std::vector<TapAreaCase> tapAreas;
    std::vector<PinCase> pins;
    int colour;
};

const StyleCase kStyles[] = {
    {1,
     4,
     {505, 518},
     {1, 1, 3, 3},
     {{{1, 1.5f}, {508.02f, 646.66f}},
      {{0.6f, 1.2f}, {528.99f, 398.13f}},
      {{1, 1}, {503.03f, 491.93f}},
      {{1, 1}, {522, 502.92f}}},
     {{{351.22f, 557.77f}, -30}, {{660.79f, 561.77f}, 30}},
     1},
    {2,
     4,
     {505, 518},
     {1, 1, 3, 3},
     {{{1, 2}, {519.02f, 623.62f}},
      {{0.5f, 1}, {532.98f, 407.02f}},
      {{1, 1}, {537.97f, 484.85f}},
      {{1, 1}, {527.99f, 488.84f}}},
     {{{370, 537}, -30}, {{537, 512}, 30}, {{643, 534}, 30}},
     10},
    {3,
     4,
     {505, 418},
     {1, 3, 3, 3},
     {{{0.9f, 2}, {521, 649.64f}},
      {{0.1f, 1}, {400.23f, 535.86f}},
      {{0.1f, 1}, {638.76f, 542.85f}},
      {{0.5f, 1}, {510.02f, 436.03f}}},
     {{{505, 550}, 0}},
     10},
    {4,
     3,
     {505, 518},
     {1, 1, 3},
     {{{0.5f, 0.5f}, {669.73f, 565.71f}}, {{1, 1.5f}, {528.99f, 454.88f}}, {{0.5f, 1}, {519, 657.55f}}},
     {{{563, 700}, 0}},
     10},
};

TEST_F(HairDecorationViewTest, EachHairstyleBuildsItsLayersTapAreasAndPresetPins)
{
    for (const StyleCase& c : kStyles) {
        SCOPED_TRACE(testing::Message() << "hairstyle " << c.style);
        openStyle(c.style);
        EXPECT_EQ(view_->HairTapAreaCount, c.areas);
        EXPECT_EQ(view_->HairColourIndex, c.colour);
        for (int k = 1; k <= HairDecorationView::kMaxHairLayers; ++k) {
            SCOPED_TRACE(testing::Message() << "layer " << k);
            const auto i = static_cast<std::size_t>(k - 1);
            if (k > c.areas) {
                EXPECT_EQ(view_->hairLayers[i], nullptr);
                EXPECT_EQ(view_->hairTapAreas[i], nullptr);
                continue;
            }
            const Sprite* layer = view_->hairLayers[i];
            EXPECT_TRUE(
                shows(layer, "HS_HairColor" + std::to_string(c.style) + "_0_" + std::to_string(k) + ".png"));
            EXPECT_EQ(layer->getLocalZOrder(), c.layerZ[i]);
            expectNear(layer->getPosition(), c.layerPosition);
            const Sprite* area = view_->hairTapAreas[i];
            EXPECT_TRUE(shows(area, "HS_hairDummy.png"));
            EXPECT_FALSE(area->isVisible());
            EXPECT_EQ(area->getLocalZOrder(), 5);
            EXPECT_FLOAT_EQ(area->getScaleX(), c.tapAreas[i].scale.x);
            EXPECT_FLOAT_EQ(area->getScaleY(), c.tapAreas[i].scale.y);
            expectNear(area->getPosition(), c.tapAreas[i].position);
        }
        std::vector<const Sprite*> pins;
        for (engine::Node* child : view_->getChildren()) {
            const auto* sprite = dynamic_cast<const Sprite*>(child);
            if (sprite && shows(sprite, "HS_Pin5.png")) pins.push_back(sprite);
        }
        ASSERT_EQ(pins.size(), c.pins.size());
        for (std::size_t p = 0; p < pins.size(); ++p) {
            expectNear(pins[p]->getPosition(), c.pins[p].position);
            EXPECT_FLOAT_EQ(pins[p]->getRotation(), c.pins[p].rotation);
            EXPECT_FLOAT_EQ(pins[p]->getScaleX(), 1.2f);
            EXPECT_EQ(pins[p]->getLocalZOrder(), 10);
            EXPECT_LT(pins[p]->getTag(), 0);  // not a sticker
        }
    }
}

TEST_F(HairDecorationViewTest, AnUnknownHairstyleIsLoggedAndShownAsTheFirst)
{
    engine::LogCapture log;
    openStyle(7);
    EXPECT_EQ(WhichHairStyle, 1);
    EXPECT_EQ(view_->HairTapAreaCount, 4);
    EXPECT_TRUE(shows(view_->hairLayers[0], "HS_HairColor1_0_1.png"));
    EXPECT_EQ(log.count("hairstyle 7"), 1u);
}

TEST_F(HairDecorationViewTest, StartAnnouncesTheSceneAndSlidesTheCategoryPanelIn)
{
    openStyle();
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"sendScreen", "mainScreenFalse", "hideMore"}));
    ASSERT_FALSE(trace_->events("java").empty());
    EXPECT_EQ(trace_->events("java").front().fieldText("args"), "[\"pellucaro : HairDecorationView\"]");
    expectNear(view_->levelButton->getPosition(), {180 - kMargin, 768 - 70});
    EXPECT_EQ(view_->levelButton->getLocalZOrder(), 10000);
    expectNear(view_->itemPanel->getPosition(), {-500 - kMargin, 0});
    EXPECT_EQ(view_->currentCategory, 0);

    // 0.2 s of slide, then 1 s of settling in which its side button does nothing.
    advance(0.25);
    expectNear(view_->categoryPanel->getPosition(), {0, 0});
    tap(pointOn(view_->categorySideButton));
    EXPECT_FALSE(view_->categoryPanelCollapsed);
    advance(1.0);
    EXPECT_EQ(view_->categoryPanel->getNumberOfRunningActions(), 0u);

    // Collapsed and expanded again, each time busy for 1.2 s.
    tap(pointOn(view_->categorySideButton));
    EXPECT_TRUE(view_->categoryPanelCollapsed);
    EXPECT_TRUE(shows(view_->categorySideButton, "Panle_Side_Btn1.png"));
    advance(0.3);
    expectNear(view_->categoryPanel->getPosition(), {-155, 0});
    tap(pointOn(view_->categorySideButton));
    EXPECT_TRUE(view_->categoryPanelCollapsed);
    advance(1.0);
    tap(pointOn(view_->categorySideButton));
    EXPECT_FALSE(view_->categoryPanelCollapsed);
    EXPECT_TRUE(shows(view_->categorySideButton, "Panle_Side_Btn.png"));
    advance(0.3);
    expectNear(view_->categoryPanel->getPosition(), {0, 0});
}

// --- Categories, panels and paging -------------------------------------------------------------

TEST_F(HairDecorationViewTest, CategoryTapSpeaksItsLineSwapsThePanelsAndShowsItsFirstPage)
{
    struct Case {
        int category;
        const char* line;
    };
    const Case cases[] = {
        {0, nullptr},
        {1, "Select some flowery accessories.mp3"},
        {2, "Select some trendy pins.mp3"},
        {3, "Pick some traditional accessories.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        openSettled();
        const double mark = now();
        tap(pointOn(categoryButton(c.category)));
        std::vector<std::string> expected{kTap};
        if (c.line) expected.emplace_back(c.line);
        EXPECT_EQ(playedSince(mark), expected);
        if (c.line) {
            EXPECT_EQ(view_->instructionSoundId, idOf(c.line));
        }
        EXPECT_EQ(view_->currentCategory, c.category);
        EXPECT_TRUE(view_->itemPanelOpen);
        EXPECT_EQ(view_->previousArrow->getOpacity(), 150);
        EXPECT_EQ(view_->nextArrow->getOpacity(), 255);
        advance(0.35);
        expectNear(view_->itemPanel->getPosition(), {0, 0});
        expectNear(view_->categoryPanel->getPosition(), {-500, 0});
        EXPECT_GT(view_->categoryPanel->getNumberOfRunningActions(), 0u);  // its 1-s settle
        advance(1.0);
        for (int cat = 0; cat < 4; ++cat) {
            for (int j = 0; j < all_Itme_count[cat]; ++j) {
                const bool shown = cat == c.category && j < 4;
                EXPECT_FLOAT_EQ(item(cat, j)->getScaleX(), shown ? 1.0f : 0.0f) << cat << "/" << j;
                if (shown)
                    expectNear(item(cat, j)->getPosition(),
                               view_->DecorItemSlots[static_cast<std::size_t>(j)]);
            }
        }
    }
}

TEST_F(HairDecorationViewTest, ItemSlotsAndPanelsStandAtTheEdgeColumn)
{
    openStyle();
    ASSERT_EQ(view_->DecorItemSlots.size(), 4u);
    const float ys[] = {580, 455, 330, 205};
    for (std::size_t s = 0; s < 4; ++s)
        expectNear(view_->DecorItemSlots[s], {69 - kMargin, ys[s]});
    for (int i = 0; i < 4; ++i)
        expectNear(categoryButton(i)->getPosition(), {65 - kMargin, 585.0f - 125.0f * static_cast<float>(i)});
    expectNear(view_->previousArrow->getPosition(), {65 - kMargin, 685});
    expectNear(view_->nextArrow->getPosition(), {65 - kMargin, 130});
    expectNear(view_->itemSideButton->getPosition(), {160 - kMargin, 590});
    expectNear(view_->deleteButton->getPosition(), {70.5f + 900 + kMargin, 163.61f});
    expectNear(view_->stickerHint->getPosition(), {64.52f + 900 + kMargin, 598.86f - 150});
    EXPECT_EQ(view_->sprayBottle->getPosition(), OffscreenPosition);
}

// Forward and back presses through a category of 10 and one of 20: the first item shown and
// the arrows' opacities after each press (a press on a dimmed arrow changes nothing).
TEST_F(HairDecorationViewTest, ArrowsPageThroughTheCategoryFourItemsAtATime)
{
    struct Press {
        bool forward;
        int pageStart;
        int previous;
        int next;
    };
    struct Case {
        int category;
        std::vector<Press> presses;
    };
    const Case cases[] = {
        {0,
         {{true, 4, 255, 255},
          {true, 8, 255, 150},
          {true, 8, 255, 150},
          {false, 4, 255, 255},
          {false, 0, 150, 255},
          {false, 0, 150, 255}}},
        {2,
         {{true, 4, 255, 255},
          {true, 8, 255, 255},
          {true, 12, 255, 255},
          {true, 16, 255, 150},
          {true, 16, 255, 150},
          {false, 12, 255, 255},
          {false, 8, 255, 255},
          {false, 4, 255, 255},
          {false, 0, 150, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << c.category);
        openSettled();
        chooseCategory(c.category);
        for (std::size_t p = 0; p < c.presses.size(); ++p) {
            SCOPED_TRACE(testing::Message() << "press " << p);
            const Press& press = c.presses[p];
            tap(pointOn(press.forward ? view_->nextArrow : view_->previousArrow));
            advance(0.5);
            EXPECT_EQ(view_->pageStart(), press.pageStart);
            EXPECT_EQ(view_->previousArrow->getOpacity(), press.previous);
            EXPECT_EQ(view_->nextArrow->getOpacity(), press.next);
            const int count = all_Itme_count[c.category];
            for (int j = 0; j < count; ++j) {
                const bool shown = j >= press.pageStart && j < press.pageStart + 4;
                EXPECT_FLOAT_EQ(item(c.category, j)->getScaleX(), shown ? 1.0f : 0.0f) << j;
            }
        }
    }
}

TEST_F(HairDecorationViewTest, ItemSideButtonBringsTheCategoriesBack)
{
    openSettled();
    chooseCategory(1);
    tap(pointOn(view_->itemSideButton));
    EXPECT_FALSE(view_->itemPanelOpen);
    advance(0.35);
    expectNear(view_->categoryPanel->getPosition(), {0, 0});
    expectNear(view_->itemPanel->getPosition(), {-500, 0});
    // The same category again: the item panel returns with its first page.
    advance(1.0);
    tap(pointOn(categoryButton(1)));
    EXPECT_TRUE(view_->itemPanelOpen);
    EXPECT_EQ(view_->pageStart(), 0);
}

// --- Items, colours and the spray --------------------------------------------------------------

TEST_F(HairDecorationViewTest, ItemTapTurnsTouchesOffForHalfASecond)
{
    openSettled();
    chooseCategory(1);
    tap(pointOn(item(1, 0)));
    EXPECT_FALSE(touchesOn(view_));
    EXPECT_EQ(stickers().size(), 1u);
    advance(0.3);
    tap(pointOn(item(1, 1)));  // still locked
    EXPECT_EQ(stickers().size(), 1u);
    advance(0.25);
    EXPECT_TRUE(touchesOn(view_));
    tap(pointOn(item(1, 1)));
    EXPECT_EQ(stickers().size(), 2u);
}

// Bottle j gives colour j in hairstyle 1 and 11 - j in the others.
TEST_F(HairDecorationViewTest, BottleTapChoosesTheColourForTheHairstyle)
{
    struct Case {
        int style;
        int bottle;  // from 1
        int colour;
    };
    const Case cases[] = {{1, 1, 1}, {1, 3, 3}, {1, 10, 10}, {2, 1, 10}, {2, 3, 8}, {3, 10, 1}, {4, 6, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " bottle " << c.bottle);
        openSettled(c.style);
        chooseCategory(0);
        for (int page = 0; page < (c.bottle - 1) / 4; ++page) {
            tap(pointOn(view_->nextArrow));
            advance(0.5);
        }
        tapItem(c.bottle - 1);
        EXPECT_EQ(view_->HairColourIndex, c.colour);
        EXPECT_TRUE(view_->categoryUsed[0]);
        EXPECT_TRUE(stickers().empty());
    }
}

TEST_F(HairDecorationViewTest, SprayPressesFourTimesAndRecoloursTheAreaAfterASecond)
{
    openSettled();
    const Sprite* area = view_->hairTapAreas[0];
    const double start = now();
    down(pointOn(area));
    advanceFrames(1);
    expectNear(view_->sprayBottle->getPosition(), area->getPosition() - Vec2(0, 90));
    up(pointOn(area));

    // Four presses 0.3 s apart; between them the mist and the bottle show the press's images.
    struct Step {
        const char* mist;
        const char* bottle;
        Vec2 mistPoint;
    };
    const Step steps[] = {
        {"HS_Spray2.png", "HS_SprayBottle1.png", {-20, 175}},
        {"HS_Spray3.png", "HS_SprayBottle.png", {-20, 187}},
        {"HS_Spray2.png", "HS_SprayBottle1.png", {-20, 175}},
        {"HS_Spray3.png", "HS_SprayBottle.png", {-20, 187}},
    };
    const std::vector<double> first = playTimes(kSpray, start);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_LT(first[0] - start, 0.05);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        advance(first[0] + 0.3 * static_cast<double>(i) + 0.05 - now());
        EXPECT_TRUE(shows(view_->sprayMist, steps[i].mist));
        EXPECT_TRUE(shows(view_->sprayBottle, steps[i].bottle));
        expectNear(view_->sprayMist->getPosition(), steps[i].mistPoint);
        EXPECT_EQ(playTimes(kSpray, start).size(), i + 1);
    }
    const std::vector<double> sprays = playTimes(kSpray, start);
    for (std::size_t i = 1; i < sprays.size(); ++i)
        EXPECT_NEAR(sprays[i] - sprays[i - 1], 0.3, 0.02);

    // Uncoloured until 1 s after the tap, then in bottle 1's colour with the burst.
    EXPECT_NEAR(now() - start, 1.0, 0.02);
    EXPECT_TRUE(shows(view_->hairLayers[0], "HS_HairColor1_0_1.png"));
    advance(0.1);
    EXPECT_TRUE(shows(view_->hairLayers[0], "HS_HairColor1_1_1.png"));
    ASSERT_EQ(playTimes(kToolBurst, start).size(), 1u);
    EXPECT_NEAR(playTimes(kToolBurst, start)[0] - start, 1.05, 0.05);
    EXPECT_EQ(view_->sprayBottle->getPosition(), OffscreenPosition);
    EXPECT_EQ(view_->tappedArea, 1);
    advance(0.2);
    EXPECT_EQ(view_->sprayBottle->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(view_->categoryUsed[0]);  // spraying is not a category use
}

// Which layers a spray on each area recolours: areas 3 and 4 go together in hairstyles 1 and 2.
TEST_F(HairDecorationViewTest, SprayRecoloursItsLayerOrThePairedLayers)
{
    struct Case {
        int style;
        int bottle;
        int area;
        std::vector<int> recoloured;
        int colour;
    };
    const Case cases[] = {
        {1, 2, 4, {3, 4}, 2}, {1, 2, 3, {3, 4}, 2}, {1, 2, 2, {2}, 2}, {2, 1, 3, {3, 4}, 10},
        {3, 1, 3, {3}, 10},   {3, 1, 4, {4}, 10},   {4, 2, 3, {3}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " area " << c.area);
        openSettled(c.style);
        chooseCategory(0);
        tapItem(c.bottle - 1);
        // Back to the categories so the panel leaves the hair free.
        tap(pointOn(view_->itemSideButton));
        advance(1.3);
        // A point of the area that no other area with a lower number covers.
        const Sprite* area = view_->hairTapAreas[static_cast<std::size_t>(c.area - 1)];
        const engine::Rect box = area->getBoundingBox();
        Vec2 point{box.getMidX(), box.getMidY()};
        for (float dx = 0; dx < box.size.width / 2; dx += 2) {
            bool lower = false;
            for (int k = 1; k < c.area; ++k)
                lower = lower ||
                        view_->hairTapAreas[static_cast<std::size_t>(k - 1)]->getBoundingBox().containsPoint(
                            {box.getMidX() + dx, box.getMidY()});
            if (!lower) {
                point.x = box.getMidX() + dx;
                break;
            }
        }
        tap(point);
        advance(1.2);
        for (int k = 1; k <= view_->HairTapAreaCount; ++k) {
            const bool coloured =
                std::find(c.recoloured.begin(), c.recoloured.end(), k) != c.recoloured.end();
            const std::string file = "HS_HairColor" + std::to_string(c.style) + "_" +
                                     std::to_string(coloured ? c.colour : 0) + "_" + std::to_string(k) +
                                     ".png";
            EXPECT_TRUE(shows(view_->hairLayers[static_cast<std::size_t>(k - 1)], file)) << file;
        }
    }
}

TEST_F(HairDecorationViewTest, HairTakesNoSprayWhileSprayingOrInAnAccessoryCategory)
{
    openSettled();
    const double start = now();
    tap(pointOn(view_->hairTapAreas[0]));
    advance(0.5);
    tap(pointOn(view_->hairTapAreas[1]));  // during the 1.2 s of spraying
    advance(1.5);
    EXPECT_EQ(playTimes(kSpray, start).size(), 4u);
    EXPECT_TRUE(shows(view_->hairLayers[1], "HS_HairColor1_0_2.png"));

    chooseCategory(1);
    tap(pointOn(view_->hairTapAreas[1]));
    advance(1.5);
    EXPECT_EQ(playTimes(kSpray, start).size(), 4u);
    EXPECT_TRUE(shows(view_->hairLayers[1], "HS_HairColor1_0_2.png"));
}

TEST_F(HairDecorationViewTest, TapHintShowsOnABottleTapAndFiveSecondsAfterASpray)
{
    openSettled();
    const Sprite* hand = P21HintObj->tapHand;
    chooseCategory(0);
    tapItem(0);
    expectNear(hand->getPosition(), {514, 543}, 0.5f);
    // Back to the hair: the spray hides it, and it returns 5 s later while colours are current.
    tap(pointOn(view_->itemSideButton));
    advance(1.3);
    tap(pointOn(view_->hairTapAreas[0]));
    advanceFrames(1);
    EXPECT_GT(hand->getPosition().distance({514, 543}), 1000.0f);
    advance(4.8);
    EXPECT_GT(hand->getPosition().distance({514, 543}), 1000.0f);
    advance(0.3);
    expectNear(hand->getPosition(), {514, 543}, 0.5f);
}

// --- Completion, voices and the exit -----------------------------------------------------------

TEST_F(HairDecorationViewTest, CompletesOnceWhenEveryCategoryWasUsed)
{
    openSettled();
    const double start = now();
    for (int category : {3, 1, 0}) {
        chooseCategory(category);
        tapItem(1);
        advanceFrames(2);
        EXPECT_FALSE(view_->levelCompleted);
    }
    // Spraying is no use of the colours' category; the pins' first page is.
    chooseCategory(2);
    tap(pointOn(view_->nextArrow));
    advance(0.5);
    tapItem(5);
    EXPECT_TRUE(view_->levelCompleted);
    EXPECT_EQ(playTimes(kLevelBurst, start).size(), 1u);
    EXPECT_GT(view_->levelButton->getNumberOfRunningActions(), 0u);  // the pulse
    tapItem(6);
    chooseCategory(0);
    tapItem(2);
    advance(1.0);
    EXPECT_EQ(playTimes(kLevelBurst, start).size(), 1u);
}

TEST_F(HairDecorationViewTest, OpeningIdleAndPraiseLinesArePlainEffects)
{
    openStyle();
    advance(1.05);
    EXPECT_EQ(view_->instructionSoundId, idOf("hair styles are incomplete.mp3"));
    EXPECT_NE(view_->instructionSoundId, 0u);
    EXPECT_EQ(TagVocal, 0u);  // the voice channel is not used

    // Idle: 15 s after the last touch, not before; each touch restarts the wait.
    advance(10);
    tap({900, 700});
    const double touched = now();
    advance(14.8);
    const std::vector<std::string> idleLines = {
        "Everything is so nice, help her to choose one.mp3",
        "Latest collection is so good. pick a nice one for her.mp3",
        "We have so many varieties, she can't wait to try it.mp3",
        "Without accessories,dress up is incomplete,come back_.mp3",
        "Wow! what a collection! Help her to select one.mp3",
    };
    EXPECT_TRUE(playedSince(touched + 0.1).empty());
    advance(0.4);
    const auto lines = playedSince(touched + 14.9);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(std::find(idleLines.begin(), idleLines.end(), lines.front()), idleLines.end());
    EXPECT_EQ(view_->idleSoundId, idOf(lines.front()));
    EXPECT_TRUE(stopped(view_->instructionSoundId));
    // A moving finger stops the idle line once, then nothing: its id is forgotten, and no stop
    // call ever names id 0.
    const unsigned idle = view_->idleSoundId;
    down({900, 700});
    for (int i = 0; i < 60; ++i)
        move({900.0f + static_cast<float>(i % 2), 700});
    up({900, 700});
    const auto stops = audio_->records("stopEffect");
    const auto stopsOf = [&stops](unsigned id) {
        return std::count_if(stops.begin(), stops.end(), [id](const auto& r) { return r.id == id; });
    };
    EXPECT_EQ(stopsOf(idle), 1);
    EXPECT_EQ(stopsOf(0), 0);

    // Praise: draws 1 to 12 with a line on every odd one.
    struct Case {
        int draw;
        const char* line;
    };
    const Case cases[] = {{1, "amazing.mp3"}, {2, nullptr},      {3, "favourite.mp3"}, {5, "very unique.mp3"},
                          {7, "stylish.mp3"}, {9, "superb.mp3"}, {11, "pretty.mp3"},   {12, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        const unsigned before = view_->instructionSoundId;
        for (std::uint64_t seed = 0;; ++seed) {
            engine::Random::seed(seed);
            if (engine::Random::randomInt(1, 12) != c.draw) continue;
            engine::Random::seed(seed);
            break;
        }
        const double mark = now();
        view_->StickerAppreciation();
        EXPECT_TRUE(stopped(before));
        if (c.line) {
            EXPECT_EQ(playedSince(mark), std::vector<std::string>{c.line});
            EXPECT_EQ(view_->instructionSoundId, idOf(c.line));
        } else {
            EXPECT_TRUE(playedSince(mark).empty());
        }
        advanceFrames(1);
    }
}

TEST_F(HairDecorationViewTest, LevelButtonIgnoresEveryLaterTouchAndLeavesForTheMap)
{
    openSettled();
    const double start = now();
    tap(pointOn(view_->levelButton));
    EXPECT_EQ(playedSince(start), std::vector<std::string>{kTap});
    advance(0.3);
    EXPECT_NEAR(view_->levelButton->getScaleX(), 1.1f, 0.02f);
    tap(pointOn(categoryButton(1)));
    EXPECT_EQ(view_->currentCategory, 0);
    EXPECT_EQ(playedSince(start).size(), 1u);
    EXPECT_EQ(javaCallCount("adshow"), 0);
    advance(0.35);
    const std::vector<std::string> calls = javaCalls();
    const auto banner = std::find(calls.begin(), calls.end(), "adshow");
    ASSERT_NE(banner, calls.end());
    EXPECT_EQ(*(banner + 1), "showInterstitialAd");
    EXPECT_FALSE(touchesOn(view_));
    advance(0.2);
    EXPECT_EQ(director()->getRunningScene()->getChildren().front()->getClassName(), "LevelScreen");
}

// --- Stickers ----------------------------------------------------------------------------------

TEST_F(HairDecorationViewTest, AccessoryTapPutsANewStickerInTheMiddle)
{
    openSettled();
    struct Case {
        int category;
        int itemNumber;
        const char* file;
        float z;
    };
    const Case cases[] = {
        {1, 3, "HS_GJUse3.png", 0}, {2, 6, "HS_CPUse6.png", 6}, {3, 20, "HS_JLUse20.png", 0}};
    int tag = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Sprite* sticker = addSticker(c.category, c.itemNumber);
        EXPECT_EQ(sticker->getTag(), ++tag);
        EXPECT_EQ(view_->lastStickerTag(), tag);
        EXPECT_TRUE(shows(sticker, c.file));
        EXPECT_EQ(sticker->getParent(), view_);
        EXPECT_EQ(sticker->getLocalZOrder(), 10);
        EXPECT_FLOAT_EQ(sticker->getPositionZ(), c.z);
        expectNear(sticker->getPosition(), {500, 336});
        const engine::Node* close = closeButtonOf(sticker);
        ASSERT_NE(close, nullptr);
        EXPECT_FLOAT_EQ(close->getScaleX(), 0.0f);
        expectNear(close->getPosition(), {sticker->getContentSize().width, sticker->getContentSize().height});
        EXPECT_EQ(close->getLocalZOrder(), 10);
    }
}

TEST_F(HairDecorationViewTest, DeleteButtonAndHintShowWhileAStickerExists)
{
    openSettled();
    EXPECT_FALSE(view_->deleteButton->isVisible());
    EXPECT_FALSE(view_->stickerHint->isVisible());
    Sprite* first = addSticker(1, 1);
    Sprite* second = addSticker(1, 2);
    EXPECT_TRUE(view_->deleteButton->isVisible());
    EXPECT_TRUE(view_->stickerHint->isVisible());

    // The delete button shows every close button at scale 2, and hides them on a second tap.
    tap(pointOn(view_->deleteButton));
    EXPECT_TRUE(view_->closeButtonsShown);
    EXPECT_FLOAT_EQ(closeButtonOf(first)->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(closeButtonOf(second)->getScaleX(), 2.0f);
    tap(pointOn(view_->deleteButton));
    EXPECT_FALSE(view_->closeButtonsShown);
    EXPECT_FLOAT_EQ(closeButtonOf(first)->getScaleX(), 0.0f);

    // Any other touch hides them too.
    tap(pointOn(view_->deleteButton));
    tap({900, 700});
    EXPECT_FLOAT_EQ(closeButtonOf(second)->getScaleX(), 0.0f);
    EXPECT_FALSE(view_->closeButtonsShown);

    // A close button removes its sticker only; the other keeps its button shown.
    tap(pointOn(view_->deleteButton));
    const double mark = now();
    tap(pointOn(closeButtonOf(second)));
    EXPECT_EQ(playedSince(mark), std::vector<std::string>{kTap});
    ASSERT_EQ(stickers().size(), 1u);
    EXPECT_EQ(stickers().front(), first);
    EXPECT_FLOAT_EQ(closeButtonOf(first)->getScaleX(), 2.0f);
    EXPECT_TRUE(view_->deleteButton->isVisible());
    // A hidden close button is no target: the touch picks the sticker up instead.
    tap(pointOn(view_->deleteButton));
    tap(pointOn(closeButtonOf(first)));
    ASSERT_EQ(stickers().size(), 1u);

    tap(pointOn(view_->deleteButton));
    tap(pointOn(closeButtonOf(stickers().front())));
    EXPECT_TRUE(stickers().empty());
    EXPECT_FALSE(view_->deleteButton->isVisible());
    EXPECT_FALSE(view_->stickerHint->isVisible());
}

TEST_F(HairDecorationViewTest, PickupSwitchesMultiTouchOnHidesTheButtonsAndLiftsTheSticker)
{
    openSettled();
    Sprite* sticker = addSticker(1, 4);
    EXPECT_EQ(javaCallCount("multitouchon"), 0);
    const double mark = now();
    down(pointOn(sticker));
    EXPECT_EQ(javaCallCount("multitouchon"), 1);
    EXPECT_EQ(playedSince(mark), std::vector<std::string>{kTap});
    EXPECT_EQ(view_->selectedSticker.get(), sticker);
    EXPECT_EQ(view_->selectedStickerTag, 1);
    EXPECT_EQ(sticker->getLocalZOrder(), 12);
    EXPECT_EQ(view_->stickerGestureOn, 1);
    EXPECT_EQ(view_->stickerDragOn, 1);
    EXPECT_FALSE(view_->levelButton->isVisible());
    EXPECT_FALSE(view_->nextButton->isVisible());
    EXPECT_EQ(view_->deleteButton->getOpacity(), 0);
    EXPECT_EQ(view_->stickerHint->getOpacity(), 0);
    EXPECT_EQ(sticker->getOpacity(), 255);  // gajra category: no pin flag

    // One finger drags it by the finger's movement on the screen (the layer's 0.8 in x makes it
    // lag behind the finger in x).
    const Vec2 from = sticker->getPosition();
    const Vec2 grip = pointOn(sticker);
    move(grip + Vec2(40, 25));
    const Vec2 dragged = from + world(grip + Vec2(40, 25)) - world(grip);
    expectNear(sticker->getPosition(), dragged, 0.05f);
    EXPECT_NEAR(dragged.x - from.x, 32.0f, 0.05f);

    // The release gives it the next number and a fresh hidden close button, and shows the rest.
    up(pointOn(sticker));
    EXPECT_EQ(sticker->getTag(), 2);
    EXPECT_EQ(view_->lastStickerTag(), 2);
    EXPECT_EQ(view_->selectedSticker, nullptr);
    EXPECT_EQ(view_->stickerGestureOn, 0);
    const engine::Node* close = closeButtonOf(sticker);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getLocalZOrder(), 6);
    EXPECT_FLOAT_EQ(close->getScaleX(), 0.0f);
    EXPECT_EQ(sticker->getChildrenCount(), 1u);  // the old close button is gone
    EXPECT_TRUE(view_->levelButton->isVisible());
    EXPECT_EQ(view_->deleteButton->getOpacity(), 255);
    EXPECT_EQ(view_->stickerHint->getOpacity(), 255);

    // A drag with no sticker held moves nothing.
    down({900, 700});
    move({950, 650});
    up({950, 650});
    expectNear(sticker->getPosition(), dragged, 0.05f);
}

TEST_F(HairDecorationViewTest, OverlappingStickersPickTheOneNumberedLast)
{
    openSettled();
    Sprite* first = addSticker(1, 1);
    Sprite* second = addSticker(3, 1);
    down(pointOn(first));
    EXPECT_EQ(view_->selectedSticker.get(), second);
    up(pointOn(first));
    EXPECT_EQ(second->getTag(), 3);
    EXPECT_EQ(second->getLocalZOrder(), 12);
    // A new sticker is drawn below the one lifted before (z 10 against 12) but carries the
    // highest number, so it is the one a touch takes.
    Sprite* third = addSticker(1, 2);
    EXPECT_EQ(third->getTag(), 4);
    down(pointOn(first));
    EXPECT_EQ(view_->selectedSticker.get(), third);
    up(pointOn(first));
}

TEST_F(HairDecorationViewTest, StickerOverAHairAreaIsPickedAndNothingIsSprayed)
{
    openSettled();
    Sprite* sticker = addSticker(1, 1);
    // Back to the colours: a touch on the sticker where it lies over area 2.
    chooseCategory(0);
    tap(pointOn(view_->itemSideButton));
    advance(1.3);
    const engine::Rect area = view_->hairTapAreas[1]->getBoundingBox();
    const engine::Rect box = sticker->getBoundingBox();
    const Vec2 point{std::max(area.getMinX(), box.getMinX()) + 2,
                     std::max(area.getMinY(), box.getMinY()) + 2};
    ASSERT_TRUE(area.containsPoint(point) && box.containsPoint(point));
    const double mark = now();
    down(point);
    EXPECT_EQ(view_->selectedSticker.get(), sticker);
    up(point);
    advance(1.5);
    EXPECT_TRUE(playTimes(kSpray, mark).empty());
}

// A pin picked up in the pins category is flagged and loose; where it is dropped decides whether
// it goes in. Other stickers take the flag but keep their image.
TEST_F(HairDecorationViewTest, PinsComeLooseWhenPickedAndGoInWhenDroppedOnTheHair)
{
    struct Case {
        int style;
        int category;
        int itemNumber;
        Vec2 drop;  // the finger's last point, layer space
        const char* picked;
        const char* dropped;
        bool flagged;
    };
    const Case cases[] = {
        {1, 2, 5, {500, 500}, "HS_CPUse5.png", "HS_CPUse_5.png", true},
        {1, 2, 5, {500, 300}, "HS_CPUse5.png", "HS_CPUse5.png", true},      // below the rectangle
        {1, 2, 5, {500, 308.17f}, "HS_CPUse5.png", "HS_CPUse5.png", true},  // on its edge
        {2, 2, 3, {690, 750}, "HS_CPUse3.png", "HS_CPUse_3.png", true},
        {4, 2, 3, {500, 780}, "HS_CPUse3.png", "HS_CPUse_3.png", true},
        {3, 2, 3, {500, 730}, "HS_CPUse3.png", "HS_CPUse3.png", true},
        {1, 1, 5, {500, 500}, "HS_GJUse5.png", "HS_GJUse5.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " category " << c.category << " drop "
                                        << c.drop.x << "," << c.drop.y);
        openSettled(c.style);
        Sprite* sticker = addSticker(c.category, c.itemNumber);
        const Vec2 grip = pointOn(sticker);
        down(grip);
        advanceFrames(2);
        EXPECT_TRUE(shows(sticker, c.picked));
        EXPECT_EQ(sticker->getOpacity(), c.flagged ? 254 : 255);
        move(c.drop);
        up(c.drop);
        advanceFrames(2);
        EXPECT_TRUE(shows(sticker, c.dropped));
    }
}

TEST_F(HairDecorationViewTest, PinFlagDependsOnTheCategoryAtPickupAndStays)
{
    // A gajra picked while the pins are current takes the flag but has no pin image.
    openSettled();
    Sprite* gajra = addSticker(1, 2);
    chooseCategory(2);
    tap(pointOn(gajra));
    advanceFrames(2);
    EXPECT_EQ(gajra->getOpacity(), 254);
    EXPECT_TRUE(shows(gajra, "HS_GJUse2.png"));

    // A pin never picked in the pins category keeps its image wherever it is dropped.
    openSettled();
    Sprite* pin = addSticker(2, 7);
    chooseCategory(1);
    down(pointOn(pin));
    move({500, 500});
    up({500, 500});
    advanceFrames(2);
    EXPECT_EQ(pin->getOpacity(), 255);
    EXPECT_TRUE(shows(pin, "HS_CPUse7.png"));
    // Flagged once in the pins category, it keeps the flag in any other.
    chooseCategory(2);
    tap(pointOn(pin));
    chooseCategory(3);
    down(pointOn(pin));
    move({520, 480});
    up({520, 480});
    advanceFrames(2);
    EXPECT_EQ(pin->getOpacity(), 254);
    EXPECT_TRUE(shows(pin, "HS_CPUse_7.png"));
}

// Two fingers: the sticker turns to the line from the second finger to the first (the first
// two-finger move of the scene leaves it at 0) and scales with their distance inside (0.5, 1.2),
// bounds excluded.
TEST_F(HairDecorationViewTest, TwoFingersTurnAndPinchTheHeldSticker)
{
    openSettled();
    Sprite* sticker = addSticker(1, 1);
    const Vec2 c = pointOn(sticker);
    down(c, nullptr, 0);
    down(c + Vec2(100, 0), nullptr, 1);  // heard: multi-touch is on since the pickup
    ASSERT_EQ(view_->selectedSticker.get(), sticker);
    EXPECT_FALSE(view_->touchAngleValid);

    struct Case {
        Vec2 first;  // the fingers, from c
        Vec2 second;
        float rotation;
        float scale;
    };
    const Case cases[] = {
        {{0, 0}, {120, 0}, 0, 1},      // the scene's first: rotation 0; 1.2 is out of range
        {{0, 0}, {60, 0}, -90, 1},     // 0.5 is out of range
        {{66, 0}, {0, 0}, 90, 1.1f},   // first finger right of the second
        {{0, 0}, {0, 66}, 180, 1.1f},  // first below the second
        {{0, 33}, {0, 0}, 0, 0.55f},   // half the distance
        {{0, 15}, {0, 0}, 0, 0.55f},   // 0.25: too small
        {{0, 40}, {0, 0}, 0, 0.55f},   // 1.47: too large
        {{0, 60}, {0, 0}, 0, 0.825f},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        moveBoth(c + cases[i].first, c + cases[i].second);
        EXPECT_NEAR(sticker->getRotation(), cases[i].rotation, 1e-3f);
        EXPECT_NEAR(sticker->getScaleX(), cases[i].scale, 1e-4f);
        EXPECT_NEAR(sticker->getScaleY(), cases[i].scale, 1e-4f);
    }
    EXPECT_TRUE(view_->touchAngleValid);

    // Lifting one finger lets go; the other then moves nothing.
    const Vec2 at = sticker->getPosition();
    up(c + Vec2(0, 60), nullptr, 0);
    EXPECT_EQ(view_->selectedSticker, nullptr);
    move(c + Vec2(30, 30), nullptr, 1);
    EXPECT_EQ(sticker->getPosition(), at);
    up(c + Vec2(30, 30), nullptr, 1);

    // The rotation state is the scene's: the next sticker's first two-finger move already
    // follows the fingers.
    Sprite* next = addSticker(3, 1);
    const Vec2 n = pointOn(next);
    down(n, nullptr, 0);
    down(n + Vec2(-80, 0), nullptr, 1);
    moveBoth(n + Vec2(10, 0), n + Vec2(-80, 0));
    EXPECT_NEAR(next->getRotation(), 90.0f, 1e-3f);
}

// Mends: a sticker removed while another finger holds it, and the old close button at a retag.
TEST_F(HairDecorationViewTest, StickerRemovedWhileHeldIsLetGoFirst)
{
    openSettled();
    Sprite* other = addSticker(3, 1);
    other->setPosition(300, 200);
    engine::RefPtr<Sprite> held(addSticker(1, 1));
    const int lastTag = view_->lastStickerTag();

    // Finger 0 holds the sticker, finger 1 turns delete mode on, finger 2 taps the close button.
    down(pointOn(held.get()), nullptr, 0);
    down(pointOn(view_->deleteButton), nullptr, 1);
    EXPECT_FLOAT_EQ(closeButtonOf(held.get())->getScaleX(), 2.0f);
    down(pointOn(closeButtonOf(held.get())), nullptr, 2);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(view_->selectedSticker, nullptr);
    EXPECT_EQ(view_->stickerGestureOn, 0);
    EXPECT_TRUE(view_->levelButton->isVisible());

    // The holding finger's moves and lifts reach nothing; the other sticker stays as it was.
    move(pointOn(view_->deleteButton) + Vec2(-300, 100), nullptr, 0);
    up({600, 500}, nullptr, 2);
    up({600, 500}, nullptr, 1);
    up({600, 500}, nullptr, 0);
    EXPECT_EQ(view_->lastStickerTag(), lastTag);
    EXPECT_EQ(stickers(), std::vector<Sprite*>{other});
    expectNear(other->getPosition(), {300, 200});
}

// Finger 0 holds a sticker while delete mode comes on, and lets it go: its renumbering must not
// leave its shown close button behind under the old number. With two fingers the second one's
// lift releases it; with three the third also removes another sticker first.
TEST_F(HairDecorationViewTest, RetagLeavesNoOldCloseButtonShown)
{
    for (const int fingers : {2, 3}) {
        SCOPED_TRACE(testing::Message() << fingers << " fingers");
        openSettled();
        // Kept alive here so that its removal can be read after the scene lets go of it.
        engine::RefPtr<Sprite> other(addSticker(3, 1));
        other->setPosition(300, 200);
        Sprite* held = addSticker(1, 1);
        down(pointOn(held), nullptr, 0);
        down(pointOn(view_->deleteButton), nullptr, 1);
        ASSERT_FLOAT_EQ(closeButtonOf(held)->getScaleX(), 2.0f);
        if (fingers == 3) {
            down(pointOn(closeButtonOf(other.get())), nullptr, 2);
            EXPECT_EQ(other->getParent(), nullptr);
            EXPECT_EQ(view_->selectedSticker.get(), held);
            up({700, 600}, nullptr, 2);
        }
        up(pointOn(view_->deleteButton), nullptr, 1);
        up(pointOn(held), nullptr, 0);
        ASSERT_EQ(held->getChildrenCount(), 1u);
        EXPECT_NE(closeButtonOf(held), nullptr);
        EXPECT_FLOAT_EQ(closeButtonOf(held)->getScaleX(), 0.0f);
        // Delete mode off and on again: the one close button follows it.
        ASSERT_TRUE(view_->closeButtonsShown);
        tap(pointOn(view_->deleteButton));
        EXPECT_FLOAT_EQ(closeButtonOf(held)->getScaleX(), 0.0f);
        tap(pointOn(view_->deleteButton));
        EXPECT_FLOAT_EQ(closeButtonOf(held)->getScaleX(), 2.0f);
    }
}

}  // namespace
