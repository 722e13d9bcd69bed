// Every scene whose paged panel hides a page by scale, played through real touches: a slot
// tapped while its page turns away stays hidden once the turn is over, and a tap on the bottom
// row of the item shown in its place (where the flattened slot lies) is the shown item's; where
// categories share the panel, a category switch during a turn shows page 0 alone.

#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/SceneFixture.hpp"
#include "game/bath/HandDecoration.hpp"
#include "game/bath/LegDecoration.hpp"
#include "game/hair/HairDecorationView.hpp"
#include "game/makeup/MakeupView.hpp"
#include "game/makeup/WeddingDressup.hpp"
#include "game/makeup/WeddingJewelleryDesign.hpp"
#include "game/toolkit/PagedPanel.hpp"

#include <string>

namespace {

using engine::Sprite;
using engine::Vec2;

struct PanelCase {
    const char* name;
    engine::Scene* (*createScene)();
    const PagedPanel& (*panelOf)(engine::Node* layer);
    double settle;                           // the opening's holds
    engine::Node* (*opener)(engine::Node*);  // tapped to open the panel, then the settle again; or none
    engine::Node* (*otherCategory)(engine::Node*);  // the thumbnail of a category sharing the panel; or none
};

const PagedPanel& itemPagesOf(engine::Node* layer) { return static_cast<HandDecoration*>(layer)->itemPages; }
const PagedPanel& itemPanelOf(engine::Node* layer)
{
    return static_cast<PanelDressupScene*>(layer)->currentItemPanel();
}
engine::Node* secondThumb(engine::Node* layer)
{
    return static_cast<PanelDressupScene*>(layer)->leftPanel.entryAt(1);
}
const PagedPanel& decorItemsOf(engine::Node* layer)
{
    return static_cast<HairDecorationView*>(layer)->decorItemPages();
}
engine::Node* gajraButton(engine::Node* layer)
{
    return static_cast<HairDecorationView*>(layer)->categoryButtons[kGajra].get();
}

const PanelCase kPanels[] = {
    {"HandItems", &HandDecoration::createScene, &itemPagesOf, 3.1, nullptr, nullptr},
    {"FootItems", &LegDecoration::createScene, &itemPagesOf, 3.1, nullptr, nullptr},
    {"MakeupItems", &MakeupView::createScene, &itemPanelOf, 3.5, nullptr, &secondThumb},
    {"JewelleryItems", &WeddingJewelleryDesign::createScene, &itemPanelOf, 3.5, nullptr, &secondThumb},
    {"DressItems", &WeddingDressup::createScene, &itemPanelOf, 3.5, nullptr, nullptr},
    {"HairDecorItems", &HairDecorationView::createScene, &decorItemsOf, 1.3, &gajraButton, nullptr},
};

class PagedPanels : public gametest::SceneFixture, public ::testing::WithParamInterface<PanelCase> {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        open<engine::Node>(GetParam().createScene);
        advance(GetParam().settle);
        if (GetParam().opener) {
            tapWorld(worldPoint(GetParam().opener(layer_), 0.5f, 0.5f));
            advance(GetParam().settle);
        }
    }

    // A point of a node's box, (0, 0) its bottom left and (1, 1) its top right, in world space.
    static Vec2 worldPoint(const engine::Node* node, float fx, float fy)
    {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(
            {box.getMinX() + fx * box.size.width, box.getMinY() + fy * box.size.height});
    }
};

TEST_P(PagedPanels, SlotTappedDuringATurnStaysHiddenAndTheShownItemTakesItsRow)
{
    const PagedPanel& panel = GetParam().panelOf(layer_);
    const int size = panel.pageSize();
    // The second slot: the first is the chosen "none" item in some panels, which takes no tap.
    const Vec2 slot = worldPoint(panel.entryAt(1), 0.5f, 0.5f);
    tapWorld(worldPoint(panel.nextArrow(), 0.5f, 0.5f));
    tapWorld(slot);  // the slot is on its way out
    EXPECT_EQ(panel.entryAt(1)->getNumberOfRunningActions(), 1u) << "the slot leaving took the tap";
    advance(1.5);
    ASSERT_EQ(panel.page(), 1);
    for (int k = 0; k < static_cast<int>(panel.entries().size()); ++k) {
        const Sprite* entry = panel.entryAt(k);
        if (!entry || panel.isShown(k)) continue;
        const engine::Rect box = entry->getBoundingBox();
        EXPECT_EQ(box.size.width * box.size.height, 0.0f) << "hidden slot " << k;
    }

    Sprite* shown = panel.entryAt(size + 1);
    tapWorld(worldPoint(shown, 0.5f, 0.0f));
    EXPECT_GT(shown->getNumberOfRunningActions(), 0u) << "the shown item's tap bounce";
    EXPECT_EQ(panel.entryAt(1)->getNumberOfRunningActions(), 0u) << "the hidden slot took the tap";
}

// The panels whose categories share one item panel (the hand's and the foot's have a test of
// their own).
class SharedPanels : public PagedPanels {};
const PanelCase kSharedPanels[] = {kPanels[2], kPanels[3]};

// A category switch while a turn runs: the panel shows page 0 alone, the turn's actions stopped
// before they bring the old page back or flatten the new one.
TEST_P(SharedPanels, CategorySwitchDuringATurnShowsPageZeroAlone)
{
    const PagedPanel& panel = GetParam().panelOf(layer_);
    tapWorld(worldPoint(panel.nextArrow(), 0.5f, 0.5f));
    tapWorld(worldPoint(GetParam().otherCategory(layer_), 0.5f, 0.5f));
    advance(1.0);
    EXPECT_EQ(panel.page(), 0);
    for (int k = 0; k < static_cast<int>(panel.entries().size()); ++k) {
        const Sprite* entry = panel.entryAt(k);
        if (!entry) continue;
        const engine::Rect box = entry->getBoundingBox();
        EXPECT_EQ(box.size.width * box.size.height > 0.0f, panel.isShown(k)) << "slot " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PagedPanels, ::testing::ValuesIn(kPanels),
                         [](const auto& c) { return std::string(c.param.name); });
INSTANTIATE_TEST_SUITE_P(Scenes, SharedPanels, ::testing::ValuesIn(kSharedPanels),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
