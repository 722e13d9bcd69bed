/*
 * Puts the loading overlay on a plain layer, finds its three nodes by tag, and checks their
 * places, draw orders and removal. The background's width depends on the global isIphone5, which a
 * test sets before adding the overlay and the fixture clears afterwards. Removal must stop the
 * spinner and leave the layer's other children alone.
 */
#include "game/toolkit/LoadingOverlay.hpp"

#include "ToolkitFixture.hpp"

#include "engine/scene/Layer.hpp"

#include "game/toolkit/Globals.hpp"

#include <gtest/gtest.h>

using engine::Vec2;

namespace {

class LoadingOverlay : public toolkittest::ToolkitFixture {
  protected:
    void SetUp() override
    {
        ToolkitFixture::SetUp();
        layer_ = engine::Layer::create();
        scene()->addChild(layer_);
    }
    void TearDown() override
    {
        // The flag outlives the test that sets it. Clearing it here also works when a failed
        // assertion ends the test early.
        isIphone5 = false;
        ToolkitFixture::TearDown();
    }
    engine::Node* layer_ = nullptr;
};

TEST_F(LoadingOverlay, AddsBackgroundSpinnerAndTitleWithTheirTagsAndOrders)
{
    isIphone5 = true;
    AddLoadingScreen(layer_);
    engine::Node* background = layer_->getChildByTag(kLoadingBackgroundTag);
    engine::Node* spinner = layer_->getChildByTag(kLoadingSpinnerTag);
    engine::Node* title = layer_->getChildByTag(kLoadingTitleTag);
    ASSERT_TRUE(background && spinner && title);
    EXPECT_EQ(background->getLocalZOrder(), 455564566);
    EXPECT_EQ(background->getPosition(), Vec2(512, 384));
    // The wide flag stretches the background across only; its height keeps the design scale.
    EXPECT_FLOAT_EQ(background->getScaleX(), 1.3f);
    EXPECT_FLOAT_EQ(background->getScaleY(), 1.0f);
    EXPECT_EQ(spinner->getLocalZOrder(), 564646566);
    EXPECT_EQ(spinner->getPosition(), Vec2(512, 200));
    EXPECT_EQ(title->getLocalZOrder(), 564646566);
    EXPECT_EQ(title->getPosition(), Vec2(512, 550));
    advance(0.5);
    EXPECT_NEAR(spinner->getRotation(), 100.0f, 1e-3);  // clockwise, 200 degrees a second
}

TEST_F(LoadingOverlay, WithoutTheWideFlagTheBackgroundKeepsTheDesignScale)
{
    AddLoadingScreen(layer_);
    EXPECT_FLOAT_EQ(layer_->getChildByTag(kLoadingBackgroundTag)->getScaleX(), 1.0f);
}

TEST_F(LoadingOverlay, RemoveTakesAwayTheOverlayAndNothingElse)
{
    engine::Node* other = engine::Node::create();
    layer_->addChild(other);
    RemoveLoadingScreen(layer_);  // nothing to remove yet
    AddLoadingScreen(layer_);
    engine::Node* spinner = layer_->getChildByTag(kLoadingSpinnerTag);
    // Removal drops the layer's reference, and this one keeps the spinner alive so its actions can
    // still be counted. It is paired with the release at the end.
    spinner->retain();
    RemoveLoadingScreen(layer_);
    EXPECT_EQ(layer_->getChildrenCount(), 1u);
    EXPECT_EQ(layer_->getChildren().front(), other);
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 0u);  // removed with cleanup
    spinner->release();
}

}  // namespace
