// The bridal dress-up on the placeholder pack, whose bride skeleton carries every dress and
// ornament slot: the dress sets and accessories worn, the sliding item panels, poses and their
// lock, the pose voices, a later visit, which taps are claimed, and the page limit.

#include "game/makeup/WeddingDressup.hpp"

#include "engine/core/Random.hpp"
#include "engine/input/Touch.hpp"

#include "game/makeup/PanelSceneFixture.hpp"

#include <set>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using Slots = std::set<std::string>;

const Slots kDefaultDress = {"00", "C_00", "C_S_L_00", "C_S_R_00", "Choli_00"};

class WeddingDressupTest : public makeuptest::PanelSceneFixture<WeddingDressup> {
  protected:
    Slots worn() const
    {
        Slots names;
        for (const auto& info : scene_->brideSkeleton->getSlotList())
            if (info.name != "body" && slotAlpha(info.name) == 1.0f) names.insert(info.name);
        return names;
    }
    PanelPages& panel(int c) { return scene_->categoryItemPanels()[static_cast<std::size_t>(c)]; }
    // Whether the scene claims a touch that goes down at `world`.
    bool claims(const Vec2& world)
    {
        engine::RefPtr<engine::Touch> touch(new engine::Touch());
        touch->setTouchInfo(0, world, world);
        touch->release();
        return scene_->onTouchesBegan(touch.get(), nullptr);
    }
};

Slots with(Slots base, const Slots& more)
{
    base.insert(more.begin(), more.end());
    return base;
}

// Each choice in turn and everything the bride wears after it.
TEST_F(WeddingDressupTest, DressSetsAndAccessoriesWearTheirSlots)
{
    struct Step {
        int category, item;
        int stored;
        Slots worn;
    };
    const Slots tenthDress = {"010",       "C_010",     "C_S_L_010", "C_S_R_010",
                              "Choli_010", "C_R_S_010", "C_L_S_010"};
    const Slots fourthDress = {"04", "C_04", "C_S_L_04", "C_S_R_04", "Choli_04"};
    const Slots accessories = {"T01", "NR07", "ER010"};
    // clang-format off
    const Step steps[] = {
        {1, 2,  2,  with(kDefaultDress, {"K_02"})},
        {1, 5,  5,  with(kDefaultDress, {"K_05"})},
        {0, 9,  9,  with(tenthDress, {"K_05"})},
        {0, 3,  3,  with(fourthDress, {"K_05"})},
        {0, 3,  -1, with(kDefaultDress, {"K_05"})},        // the worn dress taken back
        {3, 10, 10, with(kDefaultDress, {"K_05", "N010", "N10"})},
        {3, 4,  4,  with(kDefaultDress, {"K_05", "N04"})},
        {4, 10, 10, with(kDefaultDress, {"K_05", "N04", "B010", "B10"})},
        {4, 0,  0,  with(kDefaultDress, {"K_05", "N04"})},  // item 0: none
        {2, 1,  1,  with(kDefaultDress, {"K_05", "N04", "T01"})},
        {5, 7,  7,  with(kDefaultDress, {"K_05", "N04", "T01", "NR07"})},
        {6, 10, 10, with(kDefaultDress, {"K_05", "N04", "T01", "NR07", "ER010"})},
        {1, 0,  0,  with(kDefaultDress, with(accessories, {"N04"}))},
    };
    // clang-format on
    open();
    EXPECT_EQ(worn(), kDefaultDress);
    for (const Step& step : steps) {
        SCOPED_TRACE("category " + std::to_string(step.category) + " item " + std::to_string(step.item));
        choose(step.category, step.item);
        EXPECT_EQ(worn(), step.worn);
        EXPECT_EQ(Counter_R_WD[step.category], step.stored);
        EXPECT_TRUE(
            scene_->categoryUsed[static_cast<std::size_t>(step.category)]);  // take-back and none count
        const std::vector<int> tint = step.stored == -1 ? std::vector<int>{} : std::vector<int>{step.stored};
        EXPECT_EQ(tinted(panel(step.category)), tint);
    }
}

// A switch slides the old panel out to the right and the new one in over 0.5 s; each panel
// comes back on page 0 with its own choice still tinted.
TEST_F(WeddingDressupTest, ItemPanelsSlideAndKeepTheirChoice)
{
    open();
    EXPECT_EQ(scene_->itemPanelRestPosition, Vec2(120, 0));
    for (int c = 1; c < 7; ++c)
        EXPECT_EQ(panel(c).layer->getPosition(), Vec2(300, 0)) << "category " << c;
    choose(1, 7);
    EXPECT_EQ(panel(1).page(), 2);
    EXPECT_EQ(panel(0).layer->getPosition(), Vec2(540, 0));
    EXPECT_EQ(panel(1).layer->getPosition(), Vec2(120, 0));
    selectCategory(2);
    EXPECT_EQ(panel(1).layer->getPosition(), Vec2(540, 0));
    EXPECT_EQ(panel(2).layer->getPosition(), Vec2(120, 0));
    selectCategory(1);
    EXPECT_EQ(panel(1).layer->getPosition(), Vec2(120, 0));
    EXPECT_EQ(panel(1).page(), 0);
    EXPECT_EQ(panel(1).previousArrow()->getOpacity(), 150);
    EXPECT_EQ(panel(1).nextArrow()->getOpacity(), 255);
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(panel(1).entries()[static_cast<std::size_t>(k)]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(panel(1).entries()[7]->getScale(), 0.0f);
    EXPECT_EQ(tinted(panel(1)), std::vector<int>{7});
}

// A choice strikes a random pose on track 1 unless one started in the last 3 s; an ignored tap
// strikes none. The idles take the track back when the pose ends.
TEST_F(WeddingDressupTest, PosesStrikeAtMostOnceInThreeSeconds)
{
    engine::ScopedRandomSequence draws({2});
    open();
    EXPECT_EQ(track1(), "Idle");
    choose(1, 1);
    EXPECT_EQ(track1(), "pose_4");
    advance(1.0);
    const float played = scene_->brideSkeleton->getCurrent(1)->getTrackTime();
    choose(1, 2);
    EXPECT_EQ(track1(), "pose_4");
    EXPECT_GT(scene_->brideSkeleton->getCurrent(1)->getTrackTime(), played);
    advance(2.1);  // the 2.5-s pose is over: a look, then the idles
    EXPECT_EQ(track1(), "Up");
    choose(1, 2);  // tinted: ignored
    EXPECT_EQ(track1(), "Up");
    choose(1, 3);
    EXPECT_EQ(track1(), "pose_4");
    EXPECT_LT(scene_->brideSkeleton->getCurrent(1)->getTrackTime(), 0.1f);
}

// A pose speaks once while it plays where "Dressup_<pose>.mp3" exists, and its line is cut when
// the idles take the track; a pose without a file, or an idle, says nothing.
TEST_F(WeddingDressupTest, PoseVoicePlaysOnlyWhereItsFileExists)
{
    struct Case {
        std::uint32_t draw;
        const char* pose;
        const char* voice;  // nullptr: the pack has no line for it
        bool removeVoice;
    };
    const Case cases[] = {
        {0, "pose_2", "Dressup_pose_2.mp3", false},
        {3, "pose", "Dressup_pose.mp3", false},
        {1, "pose_3", nullptr, false},
        {0, "pose_2", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pose) + (c.removeVoice ? " without its file" : ""));
        std::unique_ptr<makeuptest::PackVariant> pack;
        if (c.removeVoice)
            pack =
                std::make_unique<makeuptest::PackVariant>(std::set<std::string>{"Dressup_pose_2.mp3"},
                                                          std::vector<std::pair<std::string, std::string>>{});
        engine::ScopedRandomSequence draws({c.draw});
        resetChoiceArrays();
        open();
        audio_->clear();
        choose(1, 1);
        ASSERT_EQ(track1(), c.pose);
        advance(2.0);
        int voices = 0;
        for (const auto& r : audio_->records("playEffect"))
            if (r.file.starts_with("Dressup_")) ++voices;
        EXPECT_EQ(voices, c.voice ? 1 : 0);
        if (!c.voice) continue;
        const unsigned id = scene_->poseVoiceId;
        ASSERT_NE(id, 0u);
        EXPECT_EQ(playCount(c.voice), 1);
        advance(1.0);  // the pose is over
        EXPECT_NE(track1(), c.pose);
        const auto stops = audio_->records("stopEffect");
        EXPECT_TRUE(std::any_of(stops.begin(), stops.end(), [id](const auto& r) { return r.id == id; }));
        advance(6.0);  // the idles say nothing
        EXPECT_EQ(playCount(c.voice), 1);
    }
}

// Once the Level tap has stopped the sounds, an animation that takes the track on the way out
// says nothing: here "Left", which has a line in this pack and follows the pose.
TEST_F(WeddingDressupTest, NoPoseVoiceStartsAfterTheLevelTap)
{
    makeuptest::PackVariant pack({}, {{"Dressup_Left.mp3", "Dressup_pose.mp3"}});
    engine::ScopedRandomSequence draws({0});  // pose_2, then Left leads the idles
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leaving" : "staying");
        resetChoiceArrays();
        open();
        choose(1, 1);
        ASSERT_EQ(track1(), "pose_2");
        advance(2.3);
        const double mark = now();
        if (leave) tapNode(scene_->levelButton);
        advance(0.4);
        EXPECT_EQ(playCount("Dressup_Left.mp3", mark), leave ? 0 : 1);
        advance(0.4);
    }
}

// The bride wears the stored choices at the next visit and each panel tints its stored item.
TEST_F(WeddingDressupTest, LaterVisitWearsTheStoredChoices)
{
    open();
    choose(0, 9);
    choose(1, 5);
    choose(3, 10);
    choose(4, 3);
    choose(4, 0);
    choose(6, 2);
    const Slots chosen = worn();
    advance(1.0);
    open();
    EXPECT_EQ(worn(), chosen);
    EXPECT_TRUE(chosen.contains("C_R_S_010"));
    EXPECT_TRUE(chosen.contains("N10"));
    const std::vector<int> stored = {9, 5, 0, 10, 0, 0, 2};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(tinted(panel(c)), std::vector<int>{stored[static_cast<std::size_t>(c)]})
            << "category " << c;
        EXPECT_EQ(panel(c).page(), 0);
    }
    EXPECT_EQ(scene_->categoryUsed, std::vector<bool>(7, false));
}

// Only a touch that reaches the end of the item scan is claimed: not the arrows in use, the
// thumbnails or an ignored accessory; a disabled arrow falls through.
TEST_F(WeddingDressupTest, ClaimedAndUnclaimedTaps)
{
    open();
    choose(1, 1);
    advance(3.5);
    struct Case {
        const char* what;
        Vec2 point;
        bool claimed;
    };
    // In this order: the last two turn the page and switch the category.
    const Case cases[] = {
        {"tinted accessory", worldCentreOf(panel(1).entries()[1]), false},
        {"disabled arrow", worldCentreOf(panel(1).previousArrow()), true},
        {"open space", scene_->convertToWorldSpace({512, 700}), true},
        {"untinted accessory", worldCentreOf(panel(1).entries()[2]), true},
        {"usable arrow", worldCentreOf(panel(1).nextArrow()), false},
        {"thumbnail", worldCentreOf(scene_->categoryThumbs()[2]), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(claims(c.point), c.claimed) << c.what;
    selectCategory(0);
    choose(0, 1);
    EXPECT_TRUE(claims(worldCentreOf(panel(0).entries()[1]))) << "the worn dress: taken back";
    EXPECT_EQ(Counter_R_WD[0], -1);
}

// The Next arrow goes off on the last page that has items, full or not, and a category of
// eighteen items never reads past them.
TEST_F(WeddingDressupTest, NextArrowStopsAtTheLastPageWithItems)
{
    std::vector<std::pair<std::string, std::string>> extra;
    for (int k = 11; k < 18; ++k)
        extra.emplace_back("WD_SubPanel_2_" + std::to_string(k) + ".png", "WD_SubPanel_2_1.png");
    for (int k = 11; k < 12; ++k)
        extra.emplace_back("WD_SubPanel_3_" + std::to_string(k) + ".png", "WD_SubPanel_3_1.png");
    makeuptest::PackVariant pack({}, extra);
    open();
    struct Case {
        int category, items, lastPage;
    };
    for (const Case& c : {Case{1, 18, 5}, Case{2, 12, 3}, Case{0, 10, 3}}) {
        SCOPED_TRACE("category " + std::to_string(c.category));
        selectCategory(c.category);
        PanelPages& items = panel(c.category);
        EXPECT_EQ(std::count_if(items.entries().begin(), items.entries().end(),
                                [](auto* e) { return e != nullptr; }),
                  c.items);
        turnTo(items, 3 * c.lastPage);
        EXPECT_EQ(items.nextArrow()->getOpacity(), 150);
        tapNode(items.nextArrow());
        advance(0.4);
        EXPECT_EQ(items.page(), c.lastPage);
        for (int k = 3 * c.lastPage; k < c.items; ++k)
            EXPECT_FLOAT_EQ(items.entries()[static_cast<std::size_t>(k)]->getScaleY(), 1.0f) << "item " << k;
    }
}

}  // namespace
