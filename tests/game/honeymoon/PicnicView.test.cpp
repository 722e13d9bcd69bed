// The picnic and its sandwich layer, played on the placeholder pack.

#include "game/honeymoon/PicnicView.hpp"

#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/honeymoon/HoneymoonFixture.hpp"
#include "game/honeymoon/SandwichView.hpp"
#include "game/shell/Globals.hpp"
#include "game/toolkit/DesignScale.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

class PicnicTest : public honeymoontest::HoneymoonFixture {
  protected:
    void SetUp() override
    {
        HoneymoonFixture::SetUp();
        RunningLevel = 18;
        picnic_ = open<PicnicView>();
        ASSERT_NE(picnic_, nullptr);
        sandwich_ = picnic_->sandwichLayer;
    }
    // Through the story to the sandwich layer shown (stage 5).
    void toSandwich()
    {
        advanceSinceOpen(16.1);
        tapNode(picnic_->SubPanelNext1);
        advance(5.6);
        tapNode(picnic_->SubPanelNext1);
        advance(6.6);
        tapNode(picnic_->SubPanelNext2);
        advance(0.4);
        ASSERT_EQ(picnic_->PicnicStage, 5);
    }
    Vec2 dropPoint() const
    {
        const Vec2 target = sandwich_->SandwichDropTarget->getPosition();
        return sandwich_->itemsLayer->convertToWorldSpace({target.x, target.y - 40});
    }
    // A drag of `piece` from its centre to `to` (world), `moves` moves, then released.
    void dragPiece(engine::Node* piece, const Vec2& to, int moves = 4, bool release = true)
    {
        drag(worldCentreOf(piece), to, moves, screen(), release);
    }

    PicnicView* picnic_ = nullptr;
    SandwichView* sandwich_ = nullptr;
};

TEST_F(PicnicTest, TimelineOfTheFirstSubViews)
{
    EXPECT_EQ(picnic_->PicnicStage, 1);
    EXPECT_EQ(picnic_->PicnicSubViews[0]->getPosition(), Vec2(0, 0));
    advanceSinceOpen(4.9);
    EXPECT_EQ(picnic_->PicnicStage, 1);
    EXPECT_GT(picnic_->PicnicCover->getOpacity(), 150);
    EXPECT_EQ(picnic_->picnicObjects[0]->getParent(), picnic_->PicnicSubViews[0].get());
    advanceSinceOpen(5.1);
    EXPECT_EQ(picnic_->PicnicStage, 2);
    EXPECT_EQ(picnic_->PicnicSubViews[0]->getPosition(), OffscreenPosition);
    EXPECT_EQ(picnic_->PicnicSubViews[1]->getPosition(), Vec2(0, 0));
    for (engine::Sprite* object : picnic_->picnicObjects)
        EXPECT_EQ(object->getParent(), picnic_->PicnicSubViews[1].get());
    EXPECT_EQ(picnic_->picnicObjects[1]->getPosition(), Vec2(367, 435));
    struct Voice {
        double at;
        const char* file;
    };
    const Voice voices[] = {
        {1.3, "Hi,This place is awesome, isn't it_.mp3"},
        {6.0, "Yes dear, it's amazing.mp3"},
        {9.0, "I have no words how beautiful you look dear. I am really bad at expressing it.mp3"},
        {14.5, "Thanks dear.mp3"},
    };
    advanceSinceOpen(9.1);
    EXPECT_EQ(picnic_->PicnicCouple->getCurrent(0)->getAnimationName(), "lipsing");
    EXPECT_FALSE(picnic_->isScheduled(&PicnicView::Charater_Animation));
    advanceSinceOpen(15.0);
    EXPECT_TRUE(picnic_->isScheduled(&PicnicView::Charater_Animation));
    for (const Voice& v : voices)
        EXPECT_NEAR(playTime(v.file), openedAt() + v.at, 0.05) << v.file;
    EXPECT_EQ(picnic_->SubPanelNext1->getOpacity(), 254);
    advanceSinceOpen(16.05);
    EXPECT_EQ(picnic_->SubPanelNext1->getOpacity(), 255);
}

TEST_F(PicnicTest, SubPanelTapsTakenOrIgnoredByTime)
{
    struct Tap {
        double at;  // since the scene opened
        int stageAfter;
    };
    const Tap taps[] = {
        {3.0, 1},              // sub-view 1: the button still at 254
        {15.0, 2},             // before 16 s
        {16.1, 3},             // pulsing: taken
        {16.5, 3},             // bounce and lines B1, B2 (254)
        {20.0, 3}, {21.8, 4},  // pulsing again 5.5 s after the tap: taken
        {23.0, 4},             // no running action on it any more
        {27.0, 4},             // the second button before its 6.5 s
        {28.5, 5},             // the second button: taken once
        {30.0, 5},
    };
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.at);
        advanceSinceOpen(t.at);
        tap(picnic_->SubPanelNext1->getPosition());
        EXPECT_EQ(picnic_->PicnicStage, t.stageAfter);
    }
    EXPECT_NEAR(playTime("I have arranged a nice picnic for us.mp3"), openedAt() + 16.1 + 0.5, 0.06);
    EXPECT_NEAR(playTime("Great I am glad.mp3"), openedAt() + 16.1 + 3.5, 0.06);
    EXPECT_NEAR(playTime("Hey would you like something to eat_.mp3"), openedAt() + 21.8 + 2.0, 0.06);
    EXPECT_NEAR(playTime("yeah sure.mp3"), openedAt() + 21.8 + 4.5, 0.06);
    EXPECT_EQ(picnic_->PicnicSubViews[2]->getPosition(), Vec2(0, 0));
    EXPECT_EQ(picnic_->PicnicSubViews[1]->getPosition(), OffscreenPosition);
    EXPECT_FLOAT_EQ(sandwich_->getScale(), 1.0f);
    EXPECT_EQ(sandwich_->getOpacity(), 255);
}

TEST_F(PicnicTest, SandwichPicksPlacementsDropsAndTheHandOverToTheKiss)
{
    toSandwich();
    // Ingredient 2 dropped away: home in 0.5 s with the put sound, touches ignored meanwhile.
    dragPiece(sandwich_->ingredients[1], worldCentreOf(sandwich_->ingredientPlate), 2);
    EXPECT_GT(sandwich_->background->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(picnic_->levelButton->isVisible());
    advance(0.6);
    EXPECT_TRUE(played("ingredieant put.mp3"));
    EXPECT_TRUE(played("add some tomatos.mp3"));
    // Every ingredient placed; ingredient 3 shares 2's line, which does not play again.
    for (engine::Sprite* ingredient : sandwich_->ingredients) {
        dragPiece(ingredient, dropPoint(), 6, false);
        EXPECT_EQ(ingredient->getOpacity(), 254);
        EXPECT_FALSE(picnic_->levelButton->isVisible());  // hidden while dragged
        input_.touchUp(0, dropPoint().x, dropPoint().y);
        advanceFrames(1);
        EXPECT_TRUE(picnic_->levelButton->isVisible());
        advance(0.4);
    }
    EXPECT_EQ(sandwich_->PlacedIngredientCount, 5);
    EXPECT_EQ(playCount("add some tomatos.mp3"), 1);
    for (const char* line : {"wow! salad.mp3", "add meat.mp3", "some cheese please.mp3"})
        EXPECT_EQ(playCount(line), 1) << line;
    // A placed ingredient cannot be picked again.
    const Vec2 placed = sandwich_->ingredients[0]->getPosition();
    dragPiece(sandwich_->ingredients[0], dropPoint(), 2);
    EXPECT_EQ(sandwich_->ingredients[0]->getPosition(), placed);
    advance(2.1);
    EXPECT_EQ(sandwich_->SandwichStep, SandwichView::kTopSliceStep);
    // The top slice dropped away returns home and keeps the ring; then placed.
    dragPiece(sandwich_->topSlice, worldCentreOf(sandwich_->ingredientPlate) + Vec2(0, -150), 2);
    EXPECT_EQ(sandwich_->topSlice->getOpacity(), 255);
    advance(0.6);
    dragPiece(sandwich_->topSlice, dropPoint(), 6);
    EXPECT_EQ(sandwich_->topSlice->getOpacity(), 253);
    EXPECT_EQ(playCount("put other slice on the top of it.mp3"), 1);
    advance(1.6);
    EXPECT_EQ(sandwich_->SandwichStep, SandwichView::kFinished);
    EXPECT_TRUE(played("looks yummy.mp3"));
    EXPECT_TRUE(picnic_->isKissViewScheduled());
    EXPECT_EQ(picnic_->PicnicCouple2->getCurrent(0)->getAnimationName(), "Eating");
    advance(1.1);
    EXPECT_TRUE(played("Wow! Sandwich is ready.mp3"));
    advance(5.2);  // 6.25 s after the finished step: the hands view
    EXPECT_EQ(picnic_->PicnicSubViews[3]->getPosition(), Vec2(0, 0));
    advance(4.1);
    ASSERT_FALSE(replacedWith().empty());
    EXPECT_EQ(replacedWith().back(), "KissOnBeach");
    EXPECT_EQ(RunningLevel, 18);
}

// A touch end shows the Level, Back and Next buttons its drag hid, also when it comes while the
// sandwich is busy: here the finger stays on the placed top slice until the next step has begun.
TEST_F(PicnicTest, TouchEndShowsTheButtonsItsDragHidEvenWhileTheSandwichIsBusy)
{
    toSandwich();
    for (engine::Sprite* ingredient : sandwich_->ingredients) {
        dragPiece(ingredient, dropPoint(), 6);
        advance(0.4);
    }
    advance(2.1);
    ASSERT_EQ(sandwich_->SandwichStep, SandwichView::kTopSliceStep);
    dragPiece(sandwich_->topSlice, dropPoint(), 6, false);
    ASSERT_EQ(sandwich_->topSlice->getOpacity(), 253);
    for (const engine::Sprite* button : {picnic_->levelButton, picnic_->backButton, picnic_->nextButton})
        EXPECT_FALSE(button->isVisible());
    advance(1.6);
    ASSERT_GT(sandwich_->background->getNumberOfRunningActions(), 0u);
    input_.touchUp(0, dropPoint().x, dropPoint().y);
    advanceFrames(1);
    for (const engine::Sprite* button : {picnic_->levelButton, picnic_->backButton, picnic_->nextButton})
        EXPECT_TRUE(button->isVisible());
}

TEST_F(PicnicTest, HeldIngredientIsLetGoAtItsPlacement)
{
    toSandwich();
    dragPiece(sandwich_->ingredients[0], dropPoint(), 6, false);
    ASSERT_EQ(sandwich_->ingredients[0]->getOpacity(), 254);
    EXPECT_EQ(sandwich_->SandwichHeldPiece, 0);
    // Further moves of the same drag neither move nor place it again.
    input_.touchMove(0, 100, 100);
    advanceFrames(1);
    EXPECT_EQ(sandwich_->PlacedIngredientCount, 1);
    advance(0.4);
    EXPECT_NE(sandwich_->ingredients[0]->getPosition(),
              sandwich_->itemsLayer->convertToNodeSpace({100, 140}));
}

TEST_F(PicnicTest, SandwichTakesNoTouchWhileHiddenAndTheTopSliceWaitsOffScreen)
{
    // Hidden (stages 1 to 4), the layer picks nothing, wherever its pieces stand.
    advanceSinceOpen(3.0);
    for (engine::Sprite* ingredient : sandwich_->ingredients) {
        tapWorld(worldCentreOf(ingredient));
        EXPECT_EQ(sandwich_->SandwichHeldPiece, 0);
    }
    toSandwich();
    // The top slice waits 10000 to the right until the ingredients are placed.
    EXPECT_GT(sandwich_->topSlice->getPositionX(), 10000.0f);
    // A drag that begins on no piece moves nothing.
    const Vec2 before = sandwich_->ingredients[0]->getPosition();
    input_.touchDown(0, 200, 600);
    advanceFrames(1);
    input_.touchMove(0, worldCentreOf(sandwich_->ingredients[0]).x,
                     worldCentreOf(sandwich_->ingredients[0]).y);
    advanceFrames(1);
    input_.touchUp(0, 200, 600);
    advanceFrames(1);
    EXPECT_EQ(sandwich_->ingredients[0]->getPosition(), before);
    EXPECT_EQ(sandwich_->SandwichHeldPiece, 0);
}

TEST_F(PicnicTest, LevelAndNextCancelTheHandOverToTheKiss)
{
    for (bool level : {true, false}) {
        SCOPED_TRACE(level);
        trace_->clear();
        RunningLevel = 18;
        picnic_ = open<PicnicView>();
        ASSERT_NE(picnic_, nullptr);
        picnic_->scheduleKissView(0.5f);
        advance(0.2);
        tapNode(level ? picnic_->levelButton : picnic_->nextButton);
        EXPECT_FALSE(picnic_->isKissViewScheduled());
        advance(2.0);
        const std::vector<std::string> classes = replacedWith();
        ASSERT_FALSE(classes.empty());
        EXPECT_EQ(classes.back(), level ? "LevelScreen" : "KissOnBeach");
        EXPECT_EQ(std::count(classes.begin(), classes.end(), "KissOnBeach"), level ? 0 : 1);
        if (!level) {
            EXPECT_EQ(RunningLevel, 19);
        }
    }
}

}  // namespace
