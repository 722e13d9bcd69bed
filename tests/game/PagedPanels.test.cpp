// Every scene whose paged panel hides a page by scale, played through real touches: a slot
// tapped while its page turns away stays hidden once the turn is over, and a tap on the bottom
// row of the item shown in its place (where the flattened slot lies) is the shown item's.

#include "engine/input/InputDriver.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/GameFixture.hpp"
#include "game/bath/HandDecoration.hpp"
#include "game/bath/LegDecoration.hpp"
#include "game/makeup/MakeupView.hpp"
#include "game/makeup/WeddingDressup.hpp"
#include "game/makeup/WeddingJewelleryDesign.hpp"
#include "game/shell/Globals.hpp"
#include "game/toolkit/PagedPanel.hpp"

#include <string>

namespace {

using engine::Sprite;
using engine::Vec2;

struct PanelCase {
    const char* name;
    engine::Scene* (*createScene)();
    PagedPanel& (*panelOf)(engine::Node* layer);
    double settle;  // the opening's holds, and whatever opens the panel
};

PagedPanel& itemPagesOf(engine::Node* layer) { return static_cast<HandDecoration*>(layer)->itemPages; }
PagedPanel& itemPanelOf(engine::Node* layer)
{
    return static_cast<PanelDressupScene*>(layer)->currentItemPanel();
}

const PanelCase kPanels[] = {
    {"HandItems", &HandDecoration::createScene, &itemPagesOf, 3.1},
    {"FootItems", &LegDecoration::createScene, &itemPagesOf, 3.1},
    {"MakeupItems", &MakeupView::createScene, &itemPanelOf, 3.5},
    {"JewelleryItems", &WeddingJewelleryDesign::createScene, &itemPanelOf, 3.5},
    {"DressItems", &WeddingDressup::createScene, &itemPanelOf, 3.5},
};

class PagedPanels : public gametest::GameFixture, public ::testing::WithParamInterface<PanelCase> {
  protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        resetChoiceArrays();  // the launch handler's choices: nothing chosen
        engine::FileUtils::getInstance()->addSearchPath(BRIDAL_ASSET_PACK_DIR, true);
        director()->replaceScene(GetParam().createScene());
        advanceFrames(1);
        layer_ = director()->getRunningScene()->getChildren().front();
        advance(GetParam().settle);
    }

    void tap(const Vec2& world)
    {
        input_.touchDown(0, world.x, world.y);
        advanceFrames(1);
        input_.touchUp(0, world.x, world.y);
        advanceFrames(1);
    }
    // A point of a node's box, (0, 0) its bottom left and (1, 1) its top right, in world space.
    static Vec2 worldPoint(const engine::Node* node, float fx, float fy)
    {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(
            {box.getMinX() + fx * box.size.width, box.getMinY() + fy * box.size.height});
    }

    engine::Node* layer_ = nullptr;
    engine::InputDriver input_;
};

TEST_P(PagedPanels, SlotTappedDuringATurnStaysHiddenAndTheShownItemTakesItsRow)
{
    PagedPanel& panel = GetParam().panelOf(layer_);
    const int size = panel.pageSize();
    // The second slot: the first is the chosen "none" item in some panels, which takes no tap.
    const Vec2 slot = worldPoint(panel.entryAt(1), 0.5f, 0.5f);
    tap(worldPoint(panel.nextArrow(), 0.5f, 0.5f));
    tap(slot);  // the slot is on its way out
    advance(1.5);
    ASSERT_EQ(panel.page(), 1);
    for (int k = 0; k < static_cast<int>(panel.entries().size()); ++k) {
        const Sprite* entry = panel.entryAt(k);
        if (!entry || panel.isShown(k)) continue;
        const engine::Rect box = entry->getBoundingBox();
        EXPECT_EQ(box.size.width * box.size.height, 0.0f) << "hidden slot " << k;
    }

    Sprite* shown = panel.entryAt(size + 1);
    tap(worldPoint(shown, 0.5f, 0.0f));
    EXPECT_GT(shown->getNumberOfRunningActions(), 0u) << "the shown item's tap bounce";
    EXPECT_EQ(panel.entryAt(1)->getNumberOfRunningActions(), 0u) << "the hidden slot took the tap";
}

INSTANTIATE_TEST_SUITE_P(Scenes, PagedPanels, ::testing::ValuesIn(kPanels),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
