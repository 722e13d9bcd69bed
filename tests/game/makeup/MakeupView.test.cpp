// The makeup face on the placeholder pack: choices into Counter_R and onto the face, taking a
// choice back, the praise gate, the eye lenses, a later visit, and the panels' refill when item
// or thumbnail files are missing or extra.

#include "game/makeup/MakeupView.hpp"

#include "engine/core/Random.hpp"

#include "game/makeup/PanelSceneFixture.hpp"
#include "game/toolkit/SoundHelpers.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Sprite;
using engine::Vec2;

class MakeupViewTest : public makeuptest::PanelSceneFixture<MakeupView> {
  protected:
    Sprite* face(int index) const { return scene_->faceSprites[static_cast<std::size_t>(index)]; }
    Sprite* item(int k) { return scene_->itemButtons()[static_cast<std::size_t>(k)]; }
    // A point on the scene away from every button, arrow, thumbnail and item.
    Vec2 openSpace() const { return scene_->convertToWorldSpace({512, 700}); }
    Vec2 lens() const { return scene_->faceSprites[MakeupView::kLensSprite]->getPosition(); }
};

// Each tap in turn: what Counter_R, the category's face sprite and the item tints show after it.
TEST_F(MakeupViewTest, ChoicesGoToCounterRAndTheFaceAndComeBackOff)
{
    struct Step {
        int category, item;
        int counterIndex, stored;
        const char* faceImage;  // nullptr: the sprite is hidden
        std::vector<int> tinted;
    };
    // clang-format off
    const Step steps[] = {
        {0, 3,  7, 3,  "Makeup_Used_1_3.png",    {3}},
        {0, 0,  7, -1, nullptr,                  {0}},   // blusher: item 0 is none
        {0, 0,  7, -1, nullptr,                  {0}},   // ... and ignored once tinted
        {6, 4,  3, 4,  "Makeup_Used_7_5.png",    {4}},
        {6, 4,  3, -1, "Makeup_Used_7_0.png",    {}},    // lipstick taken back
        {4, 5,  8, 5,  "Makeup_Used_5_5.png",    {5}},
        {4, 2,  8, 2,  "Makeup_Used_5_2.png",    {2}},
        {1, 0,  5, 0,  "Makeup_Used_2_1.png",    {0}},
        {2, 10, 2, 10, "Makeup_Used_3_11.png",   {10}},
        {2, 10, 2, -1, "Makeup_Character_2.png", {}},
        {5, 6,  9, 6,  "Makeup_Used_6_7.png",    {6}},
        {3, 1,  6, 1,  "Makeup_Used_4_2.png",    {1}},
    };
    // clang-format on
    open();
    for (const Step& step : steps) {
        SCOPED_TRACE("category " + std::to_string(step.category) + " item " + std::to_string(step.item));
        choose(step.category, step.item);
        EXPECT_EQ(Counter_R[step.counterIndex], step.stored);
        const Sprite* sprite = face(step.counterIndex);
        if (step.faceImage) {
            EXPECT_TRUE(sprite->isVisible());
            EXPECT_TRUE(shows(sprite, step.faceImage));
        } else {
            EXPECT_FALSE(sprite->isVisible());
        }
        EXPECT_EQ(tinted(scene_->currentItemPanel()), step.tinted);
        EXPECT_TRUE(
            scene_->categoryUsed[static_cast<std::size_t>(step.category)]);  // none and take-back count
    }
}

// The tinted "none" of blusher is ignored and not claimed: lifting the finger completes nothing
// and moving it leaves the lenses alone. A disabled arrow falls through and the touch is claimed.
TEST_F(MakeupViewTest, EyeLensesFollowOnlyAClaimedFinger)
{
    open();
    const Vec2 rest = scene_->lensRestPosition;
    const Vec2 target = openSpace() + Vec2(200, -300);
    const Vec2 inFace = scene_->faceLayer->convertToNodeSpace(target);

    down(openSpace());
    move(target);
    const Vec2 expected = rest + (inFace - rest) * MakeupView::EyeFollowFactor;
    EXPECT_NEAR(lens().x, expected.x, 1e-3f);
    EXPECT_NEAR(lens().y, expected.y, 1e-3f);
    EXPECT_NE(lens(), rest);
    up(target);
    EXPECT_EQ(lens(), rest);

    ASSERT_EQ(scene_->leftPrevArrow()->getOpacity(), 150);
    down(worldCentreOf(scene_->leftPrevArrow()));
    move(target);
    EXPECT_NE(lens(), rest);
    up(target);

    ASSERT_TRUE(MakeupView::isSelected(item(0)));
    const std::vector<const engine::Node*> unclaimed = {item(0), scene_->leftNextArrow(),
                                                        scene_->categoryThumbs()[1]};
    for (const engine::Node* start : unclaimed) {
        down(worldCentreOf(start));
        move(target);
        EXPECT_EQ(lens(), rest);
        up(target);
        advance(0.6);
    }
    EXPECT_FALSE(scene_->categoryUsed[0]);
}

// A touch on the bottom line of an item slot takes only the item shown there, not the flat
// items of the other pages that lie on that line.
TEST_F(MakeupViewTest, BottomEdgeOfASlotTakesOnlyTheItemShown)
{
    open();
    turnTo(scene_->currentItemPanel(), 4);
    turnTo(scene_->currentItemPanel(), 1);
    ASSERT_FLOAT_EQ(item(4)->getScaleY(), 0.0f);
    const engine::Rect box = item(1)->getBoundingBox();
    tap(item(1)->getParent()->convertToWorldSpace({box.getMinX() + 10, box.getMinY()}));
    EXPECT_EQ(Counter_R[7], 1);
    EXPECT_EQ(tinted(scene_->currentItemPanel()), std::vector<int>{1});
}

// Praise needs an idle layer and a draw of 1 in 3; the opening voice, a category's first voice
// and the last praise each keep the layer busy.
TEST_F(MakeupViewTest, PraiseWaitsForAnIdleLayerAndOneDrawInThree)
{
    const std::vector<std::string> praise(AppreciationVoices::kStyle.begin(),
                                          AppreciationVoices::kStyle.end());
    auto praised = [&](double from) {
        int count = 0;
        for (const std::string& file : praise)
            count += playCount(file, from);
        return count;
    };
    engine::ScopedRandomSequence draws({1, 3});  // the gate's draw, then "nice.mp3"
    open();
    double mark = now();
    choose(0, 1);  // the opening voice still holds the layer
    EXPECT_EQ(praised(mark), 0);

    advance(3.0);
    mark = now();
    choose(0, 2);
    EXPECT_EQ(playCount("nice.mp3", mark), 1);
    advance(1.0);
    mark = now();
    choose(0, 3);  // within 2 s of the last praise
    EXPECT_EQ(praised(mark), 0);

    advance(1.5);
    mark = now();
    selectCategory(1);  // holds the layer for 3 s and plays the voice after 0.5 s
    choose(1, 1);
    EXPECT_EQ(praised(mark), 0);
    advance(3.0);
    mark = now();
    choose(1, 2);
    EXPECT_EQ(praised(mark), 1);

    engine::Random::setSequence({2});  // 2 mod 3: no praise
    advance(2.5);
    mark = now();
    choose(1, 0);
    EXPECT_EQ(praised(mark), 0);
}

// The stored choices are put back on the face and the blusher's is tinted; the visit's flags
// start over.
TEST_F(MakeupViewTest, LaterVisitShowsTheStoredFace)
{
    open();
    choose(0, 2);
    choose(4, 5);
    choose(6, 4);
    choose(6, 4);  // lipstick taken back
    choose(5, 3);
    advance(1.0);

    open();
    EXPECT_TRUE(shows(face(7), "Makeup_Used_1_2.png"));
    EXPECT_TRUE(face(7)->isVisible());
    EXPECT_TRUE(shows(face(8), "Makeup_Used_5_5.png"));
    EXPECT_TRUE(face(8)->isVisible());
    EXPECT_TRUE(shows(face(3), "Makeup_Used_7_0.png"));
    EXPECT_TRUE(shows(face(9), "Makeup_Used_6_4.png"));
    EXPECT_EQ(tinted(scene_->currentItemPanel()), std::vector<int>{2});
    EXPECT_EQ(scene_->categoryUsed, std::vector<bool>(7, false));
    selectCategory(6);
    EXPECT_TRUE(tinted(scene_->currentItemPanel()).empty());
    selectCategory(5);
    EXPECT_EQ(tinted(scene_->currentItemPanel()), std::vector<int>{3});
}

// A first visit: blusher and eye shadow hidden, the others on their first image, "none" tinted.
TEST_F(MakeupViewTest, FirstVisitShowsTheBareFace)
{
    open();
    EXPECT_FALSE(face(7)->isVisible());
    EXPECT_FALSE(face(8)->isVisible());
    EXPECT_TRUE(shows(face(2), "Makeup_Character_2.png"));
    EXPECT_TRUE(shows(face(9), "Makeup_Used_6_0.png"));
    EXPECT_EQ(tinted(scene_->currentItemPanel()), std::vector<int>{0});
    EXPECT_EQ(scene_->lensRestPosition, Vec2(501, 464));
}

// An extra thumbnail file beyond the seven categories is neither built nor tappable.
TEST_F(MakeupViewTest, ThumbnailBeyondTheCategoriesIsNotBuilt)
{
    makeuptest::PackVariant pack({}, {{"Makeup_MainThumb_8.png", "Makeup_MainThumb_1.png"}});
    open();
    EXPECT_EQ(scene_->categoryThumbs().size(), 7u);
    for (const engine::Node* child : scene_->leftPanel.layer->getChildren())
        EXPECT_FALSE(shows(static_cast<const Sprite*>(child), "Makeup_MainThumb_8.png"));
    turnTo(scene_->leftPanel, 6);
    EXPECT_EQ(scene_->leftNextArrow()->getOpacity(), 150);
}

// Missing item files: the existing ones are packed from item 0 on, and the items after them lose
// the previous category's images and cannot be chosen.
TEST_F(MakeupViewTest, RefillPacksTheFilesAndClearsTheItemsAfterThem)
{
    makeuptest::PackVariant pack({"Makeup_Panel_2_3.png", "Makeup_Panel_2_7.png"}, {});
    open();
    selectCategory(1);
    EXPECT_TRUE(shows(item(3), "Makeup_Panel_2_4.png"));
    EXPECT_TRUE(shows(item(8), "Makeup_Panel_2_10.png"));
    for (int k : {9, 10}) {
        EXPECT_EQ(item(k)->getTexture(), nullptr) << "item " << k;
        EXPECT_EQ(item(k)->getOpacity(), 0) << "item " << k;
    }
    turnTo(scene_->currentItemPanel(), 9);
    const double mark = now();
    tap(item(9)->getParent()->convertToWorldSpace(item(9)->getPosition()));
    EXPECT_EQ(Counter_R[5], -1);
    EXPECT_EQ(playCount("Tap Button.mp3", mark), 0);

    selectCategory(0);  // back to a full category: every item is an image again
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(item(k)->getOpacity(), 255) << "item " << k;
    EXPECT_TRUE(shows(item(10), "Makeup_Panel_1_10.png"));
}

}  // namespace
