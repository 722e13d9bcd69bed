// The jewellery design on the placeholder pack, whose bride skeleton carries every jewellery
// slot: slot alphas per category and item, the apply-animation lock, the sparkles, the praise
// gate and a later visit.

#include "game/makeup/WeddingJewelleryDesign.hpp"

#include "engine/core/Random.hpp"
#include "engine/particles/ParticleSystem.hpp"

#include "game/makeup/PanelSceneFixture.hpp"
#include "game/toolkit/SoundHelpers.hpp"

#include <set>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

class WeddingJewelleryDesignTest : public makeuptest::PanelSceneFixture<WeddingJewelleryDesign> {
  protected:
    // Every jewellery slot worn now.
    std::set<std::string> worn() const
    {
        std::set<std::string> names;
        for (const auto& info : scene_->brideSkeleton->getSlotList())
            if (info.name != "body" && slotAlpha(info.name) == 1.0f) names.insert(info.name);
        return names;
    }
    // Where the sparkles burst (the completion's burst, at z 1000, left out).
    std::vector<Vec2> sparklePoints() const
    {
        std::vector<Vec2> points;
        for (const engine::Node* child : scene_->getChildren())
            if (dynamic_cast<const engine::ParticleSystem*>(child) && child->getLocalZOrder() == 100)
                points.push_back(child->getPosition());
        return points;
    }
    int praises(double from) const
    {
        int count = 0;
        for (const char* file : AppreciationVoices::kStyle)
            count += playCount(file, from);
        return count;
    }
};

// Each choice in turn and the jewellery worn after it: one jewel per category, item 10 in its own
// slot, item 0 none; a category's groups never touch another's slots ("N0" and "NR0").
TEST_F(WeddingJewelleryDesignTest, EachChoiceWearsOneJewelOfItsCategory)
{
    struct Step {
        int category, item;
        std::set<std::string> worn;
    };
    // clang-format off
    const Step steps[] = {
        {2, 10, {"N10"}},
        {2, 3,  {"N03"}},
        {3, 10, {"N03", "NR10"}},
        {3, 4,  {"N03", "NR04"}},
        {2, 0,  {"NR04"}},
        {0, 5,  {"B05", "NR04"}},
        {1, 9,  {"B05", "ER09", "NR04"}},
        {4, 1,  {"B05", "ER09", "NR04", "T01"}},
        {4, 10, {"B05", "ER09", "NR04", "T10"}},
        {0, 0,  {"ER09", "NR04", "T10"}},
    };
    // clang-format on
    open();
    EXPECT_TRUE(worn().empty());
    for (const Step& step : steps) {
        SCOPED_TRACE("category " + std::to_string(step.category) + " item " + std::to_string(step.item));
        choose(step.category, step.item);
        EXPECT_EQ(worn(), step.worn);
        EXPECT_EQ(Counter_R[10 + step.category], step.item);
        EXPECT_EQ(tinted(scene_->currentItemPanel()), std::vector<int>{step.item});
    }
}

// A jewel put on plays an apply animation on track 1 unless one started in the last 3 s; the
// idles queue behind it and take over when it ends.
TEST_F(WeddingJewelleryDesignTest, ApplyAnimationPlaysAtMostOnceInThreeSeconds)
{
    engine::ScopedRandomSequence draws({1});
    open();
    advance(0.5);
    EXPECT_EQ(track1(), "Idle_EB");
    choose(0, 1);
    EXPECT_EQ(track1(), "Aply_Nacklesh");
    advance(1.0);
    const float played = scene_->brideSkeleton->getCurrent(1)->getTrackTime();
    choose(0, 2);  // within the lock: the animation goes on
    EXPECT_EQ(track1(), "Aply_Nacklesh");
    EXPECT_GT(scene_->brideSkeleton->getCurrent(1)->getTrackTime(), played);
    EXPECT_TRUE(worn() == std::set<std::string>{"B02"});

    advance(1.5);  // the 2-s animation is over: the idles play
    EXPECT_EQ(track1(), "Idle_EB");
    advance(0.6);
    choose(0, 0);  // none: no animation
    EXPECT_EQ(track1(), "Idle_EB");
    choose(0, 3);
    EXPECT_EQ(track1(), "Aply_Nacklesh");
    EXPECT_LT(scene_->brideSkeleton->getCurrent(1)->getTrackTime(), 0.1f);
}

// A jewel sparkles at each of its points: both ears for earrings, one point otherwise; none
// sparkles for item 0.
TEST_F(WeddingJewelleryDesignTest, EarringsSparkleAtBothEars)
{
    struct Case {
        int category;
        std::vector<Vec2> points;
    };
    const Case cases[] = {
        {1, {{382, 333}, {624, 333}}},
        {0, {{505, 484}}},
        {2, {{507, 205}}},
        {3, {{598, 399}}},
        {4, {{504, 632}}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.category));
        advance(3.0);  // earlier bursts are over
        const auto before = sparklePoints().size();
        const double mark = now();
        choose(c.category, 2);
        const auto points = sparklePoints();
        ASSERT_EQ(points.size(), before + c.points.size());
        EXPECT_EQ(std::vector<Vec2>(points.end() - static_cast<long>(c.points.size()), points.end()),
                  c.points);
        EXPECT_EQ(playCount("ToolCompleteParticle.mp3", mark), static_cast<int>(c.points.size()));
        choose(c.category, 0);
        EXPECT_EQ(sparklePoints().size(), before + c.points.size());
    }
}

// No praise in the first 5 s of the visit, nor within 3 s of the last one.
TEST_F(WeddingJewelleryDesignTest, PraiseWaitsFiveSecondsThenThreeAfterEachLine)
{
    open();
    advance(1.0);
    double mark = now();
    choose(0, 1);
    advance(3.0);
    choose(0, 2);
    EXPECT_EQ(praises(mark), 0);
    advance(1.0);
    mark = now();
    choose(0, 3);
    EXPECT_EQ(praises(mark), 1);
    advance(2.0);
    choose(0, 4);
    EXPECT_EQ(praises(mark), 1);
    advance(1.0);
    choose(0, 5);
    EXPECT_EQ(praises(mark), 2);
}

// The chosen item is passed over: no tap sound, no change, nothing taken off.
TEST_F(WeddingJewelleryDesignTest, TintedItemChangesNothing)
{
    open();
    choose(0, 2);
    const double mark = now();
    choose(0, 2);
    choose(0, 0);
    const double none = now();
    choose(0, 0);
    EXPECT_EQ(playCount("Tap Button.mp3", none), 0);
    EXPECT_EQ(playCount("Tap Button.mp3", mark), 1);
    EXPECT_EQ(Counter_R[10], 0);
    EXPECT_TRUE(worn().empty());
}

// Every visit starts bare: no jewellery worn and every category back at none, item 0 tinted.
TEST_F(WeddingJewelleryDesignTest, LaterVisitStartsBare)
{
    open();
    choose(2, 3);
    choose(1, 2);
    choose(4, 10);
    advance(1.0);
    open();
    EXPECT_TRUE(worn().empty());
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(Counter_R[10 + c], 0) << "category " << c;
        selectCategory(c);
        EXPECT_EQ(tinted(scene_->currentItemPanel()), std::vector<int>{0}) << "category " << c;
    }
}

}  // namespace
