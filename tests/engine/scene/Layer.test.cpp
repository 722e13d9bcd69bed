/*
 * Checks that a layer fills the 1024 by 768 window, scales about its centre, and is told apart
 * from other nodes by Layer::isLayer.
 */
#include "engine/scene/Layer.hpp"

#include "engine/scene/EngineFixture.hpp"
#include "engine/scene/Sprite.hpp"

using namespace engine;

namespace {

class LayerTest : public enginetest::EngineFixture {};

TEST_F(LayerTest, CoversTheWindowAndScalesAboutItsCentre)
{
    Layer* layer = Layer::create();
    scene()->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), Size(1024.0f, 768.0f));
    EXPECT_EQ(layer->getBoundingBox(), Rect(0.0f, 0.0f, 1024.0f, 768.0f));
    layer->setScaleX(0.8f);
    struct Case {
        float x, worldX;
    };
    // With scale 0.8 about x = 512, worldX is 512 + (x - 512) * 0.8: 0 gives 102.4 and -60 gives
    // 54.4, so a point outside the layer follows the same rule.
    for (const Case c :
         {Case{0.0f, 102.4f}, Case{512.0f, 512.0f}, Case{1024.0f, 921.6f}, Case{-60.0f, 54.4f}}) {
        const Vec2 world = layer->convertToWorldSpace(Vec2(c.x, 384.0f));
        EXPECT_NEAR(world.x, c.worldX, 1e-3f) << c.x;
        EXPECT_NEAR(world.y, 384.0f, 1e-3f) << c.x;
    }
}

TEST_F(LayerTest, ScenesCoverTheWindowLikeLayers)
{
    EXPECT_EQ(scene()->getContentSize(), Size(1024.0f, 768.0f));
    EXPECT_EQ(scene()->getBoundingBox(), Rect(0.0f, 0.0f, 1024.0f, 768.0f));
}

TEST_F(LayerTest, LayerTestAnswersForLayersAndTheirKindsOnly)
{
    struct Screen : Layer {};
    auto* screen = new Screen();
    screen->autorelease();
    EXPECT_TRUE(Layer::isLayer(Layer::create()));
    EXPECT_TRUE(Layer::isLayer(screen));
    EXPECT_FALSE(Layer::isLayer(Node::create()));
    EXPECT_FALSE(Layer::isLayer(Sprite::create()));
    // A scene covers the window too, yet it does not count as a layer.
    EXPECT_FALSE(Layer::isLayer(Scene::create()));
    EXPECT_FALSE(Layer::isLayer(nullptr));
}

}  // namespace
