#include "game/toolkit/PagedPanel.hpp"

#include "ToolkitFixture.hpp"

#include "engine/action/RepeatForever.hpp"
#include "engine/action/RotateActions.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/toolkit/Effects.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

using engine::Sprite;
using engine::Vec2;

namespace {

constexpr Vec2 kEntrySize{40, 30};

class PagedPanelTest : public toolkittest::ToolkitFixture {
  protected:
    // `count` entries of 40 x 30 anchored on their bottom centre, page slot j at y = 100 - 40j;
    // nullptr where `gaps` says so.
    PagedPanel& build(const PagedPanelStyle& style, int count, std::vector<int> gaps = {})
    {
        panel_ = std::make_unique<PagedPanel>(style);
        previous_ = addSprite();
        next_ = addSprite();
        std::vector<Sprite*> entries;
        for (int k = 0; k < count; ++k) {
            Sprite* entry = std::find(gaps.begin(), gaps.end(), k) != gaps.end() ? nullptr : addSprite();
            if (entry) {
                entry->setContentSize({kEntrySize.x, kEntrySize.y});
                entry->setAnchorPoint({0.5f, 0.0f});
                entry->setPosition({200.0f, 100.0f - 40.0f * static_cast<float>(k % panel_->pageSize())});
            }
            entries.push_back(entry);
        }
        panel_->setArrows(previous_, next_);
        panel_->setEntries(entries);
        panel_->showPage(0);
        return *panel_;
    }
    Sprite* addSprite()
    {
        Sprite* sprite = Sprite::create();
        scene()->addChild(sprite);
        return sprite;
    }
    std::pair<int, int> arrows() const { return {previous_->getOpacity(), next_->getOpacity()}; }

    std::unique_ptr<PagedPanel> panel_;
    Sprite* previous_ = nullptr;
    Sprite* next_ = nullptr;
};

const PagedPanelStyle kThrees{3, 255, 150, kFlatteningTurn};

// Pages of three over 7 entries: 0-2, 3-5, 6; with a gap the pages keep their place.
TEST_F(PagedPanelTest, ArrowsFollowThePageShown)
{
    struct Row {
        int count;
        std::vector<int> gaps;
        std::vector<int> turns;  // +1 forward, -1 back
        int page;
        std::pair<int, int> arrows;  // previous, next
    };
    const std::vector<Row> rows = {
        {7, {}, {}, 0, {150, 255}},      {7, {}, {1}, 1, {255, 255}},
        {7, {}, {1, 1}, 2, {255, 150}},  {7, {}, {1, 1, -1}, 1, {255, 255}},
        {7, {}, {1, -1}, 0, {150, 255}}, {6, {}, {1}, 1, {255, 150}},
        {3, {}, {}, 0, {150, 150}},      {7, {1}, {1}, 1, {255, 255}},
        {7, {6}, {1}, 1, {255, 150}},  // only gaps follow
    };
    for (const Row& row : rows) {
        PagedPanel& panel = build(kThrees, row.count, row.gaps);
        for (int step : row.turns)
            step > 0 ? panel.turnForward() : panel.turnBack();
        EXPECT_EQ(panel.page(), row.page) << row.count << " entries, " << row.turns.size() << " turns";
        EXPECT_EQ(arrows(), row.arrows) << row.count << " entries, " << row.turns.size() << " turns";
    }
}

// Only the page shown takes taps, edges included; a flattened entry of the page left lies on
// the shown entry's bottom row and takes none there, nor does a shown one not yet unfolded.
TEST_F(PagedPanelTest, OnlyTheShownPageTakesTaps)
{
    PagedPanel& panel = build(kThrees, 6);
    const Vec2 bottomEdge{200, 100};
    const Vec2 topEdge{200 + kEntrySize.x / 2, 100 + kEntrySize.y};
    EXPECT_TRUE(panel.takesTap(0, bottomEdge));
    EXPECT_TRUE(panel.takesTap(0, topEdge));
    EXPECT_FALSE(panel.takesTap(3, bottomEdge));  // scale 0 at the same point
    EXPECT_FALSE(panel.takesTap(0, {200, 99}));

    panel.turnForward();
    advanceFrames(2);
    EXPECT_TRUE(panel.isShown(3));
    EXPECT_FALSE(panel.takesTap(0, {200, 110}));  // still folding, on a page no longer shown
    EXPECT_FALSE(panel.takesTap(3, bottomEdge));  // waiting to unfold: no area yet
    advance(0.5);
    EXPECT_FLOAT_EQ(panel.entryAt(0)->getScaleY(), 0.0f);
    EXPECT_FALSE(panel.takesTap(0, bottomEdge));
    EXPECT_TRUE(panel.takesTap(3, bottomEdge));
    EXPECT_FALSE(panel.takesTap(6, bottomEdge));  // past the entries
}

// A tap bounce on an entry ends with the turn that hides it; a style that keeps the entries'
// actions leaves a pulse of its own running.
TEST_F(PagedPanelTest, ATurnEndsTheActionsOfTheEntriesItMovesUnlessKept)
{
    PagedPanel& folding = build(kThrees, 6);
    TapEffect(folding.entryAt(0));  // ends at scale 1, after the fold would have ended
    advanceFrames(1);
    folding.turnForward();
    advance(1.0);
    EXPECT_FLOAT_EQ(folding.entryAt(0)->getScaleY(), 0.0f);
    EXPECT_FLOAT_EQ(folding.entryAt(3)->getScaleY(), 1.0f);

    PageTurn byOpacity{[](Sprite* e) { e->setOpacity(255); }, [](Sprite* e) { e->setOpacity(0); },
                       [](Sprite* e) { e->setOpacity(255); }, [](Sprite* e) { e->setOpacity(0); }, true};
    PagedPanel& kept = build({3, 255, 150, byOpacity}, 6);
    kept.entryAt(0)->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90.0f)));
    kept.turnForward();
    EXPECT_EQ(kept.entryAt(0)->getOpacity(), 0);
    EXPECT_EQ(kept.entryAt(0)->getNumberOfRunningActions(), 1u);
}

TEST_F(PagedPanelTest, BadPageSizeAndPageLogAndFallBack)
{
    engine::LogCapture log;
    PagedPanel& panel = build({0, 255, 150, kFlatteningTurn}, 3);
    EXPECT_EQ(panel.pageSize(), 1);
    panel.turnBack();
    EXPECT_EQ(panel.page(), 0);
    EXPECT_EQ(log.count("PagedPanel: page size 0 is not positive; pages of one entry are used"), 1u);
    EXPECT_EQ(log.count("PagedPanel: page -1 does not exist; the turn goes to page 0"), 1u);
}

}  // namespace
