// The scene factory: a layer whose init fails leaves an empty scene and says so once.

#include "game/toolkit/sceneWithLayer.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Layer.hpp"

#include "game/GameFixture.hpp"

namespace {

// A layer whose init fails.
class RefusingLayer : public engine::Layer {
  public:
    bool init() override { return false; }
};

class SceneWithLayerTest : public gametest::GameFixture {};

TEST_F(SceneWithLayerTest, FailedLayerInitGivesAnEmptySceneAndOneLogLine)
{
    engine::LogCapture log;
    engine::Scene* scene = sceneWithLayer<RefusingLayer>();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
    EXPECT_EQ(log.count("RefusingLayer: the layer failed to initialise; its scene is empty"), 1u);
}

}  // namespace
