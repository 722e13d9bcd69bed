// The stand-ins of the activities not built yet: each registered one is entered and left
// through its Level button as the activities are, and its back key does nothing. Also the
// scene factory's failed init, which leaves an empty scene and says so.

#include "game/toolkit/StandInLayer.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/InputDriver.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/GameFixture.hpp"
#include "game/SceneRegistry.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/PlaceholderScene.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

#include <memory>
#include <string>
#include <vector>

// A stand-in of the test's own, so the mechanism stays tested once every activity is built.
class StandInUnderTest : public PlaceholderScene<StandInUnderTest> {};

namespace {

using engine::Vec2;

class StandInLayerTest : public gametest::GameFixture {
  protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The launch handler's wide layout.
        isIphone5 = true;
        I5_Width = 120;
        trace_ = std::make_unique<engine::TraceCapture>();
    }
    void TearDown() override
    {
        trace_.reset();
        GameFixture::TearDown();
    }

    // Runs the scene and gives its layer.
    engine::Node* enter(engine::Scene* scene)
    {
        director()->replaceScene(scene);
        advanceFrames(1);
        return director()->getRunningScene()->getChildren().front();
    }
    void tapInLayer(const engine::Node* layer, const Vec2& p)
    {
        const Vec2 w = layer->convertToWorldSpace(p);
        input_.tap(w.x, w.y);
        advanceFrames(2);
    }
    std::vector<std::string> replaces() const
    {
        std::vector<std::string> classes;
        for (const auto& e : trace_->events("replace"))
            classes.push_back(e.fieldText("class"));
        return classes;
    }

    engine::InputDriver input_;
    std::unique_ptr<engine::TraceCapture> trace_;
};

// Every registered stand-in and the test's own: the Level button where the activities have it, a tap beside
// it and the back key do nothing, a tap on it plays the exit sound and fades to the level map after the
// banner and the interstitial.
TEST_F(StandInLayerTest, EveryStandInIsLeftThroughItsLevelButton)
{
    std::size_t standIns = 0;
    std::vector<SceneRegistryEntry> entries(SceneRegistry::entries().begin(), SceneRegistry::entries().end());
    entries.push_back({SceneRegistry::kNoSceneId, "StandInUnderTest", &StandInUnderTest::createScene});
    for (const SceneRegistryEntry& e : entries) {
        auto* standIn = dynamic_cast<StandInLayer*>(enter(e.createScene()));
        if (!standIn) continue;
        SCOPED_TRACE(e.className);
        ++standIns;
        audio_->clear();  // what the scenes entered before it played
        EXPECT_EQ(standIn->getClassName(), e.className);
        ASSERT_NE(standIn->levelButton, nullptr);
        EXPECT_EQ(standIn->levelButton->getPosition(), Vec2(60.0f - 120.0f, 705.0f));
        EXPECT_EQ(standIn->levelButton->getLocalZOrder(), 10);
        EXPECT_FLOAT_EQ(standIn->getScaleX(), 0.8f);

        const auto before = replaces().size();
        const engine::Rect box = standIn->levelButton->getBoundingBox();
        tapInLayer(standIn, {box.getMaxX() + 40.0f, box.getMidY()});
        advance(1.1);
        EXPECT_TRUE(standIn->keyboardListener->isEnabled());
        input_.pressBack();
        advance(1.0);
        EXPECT_EQ(replaces().size(), before);
        EXPECT_TRUE(audio_->records("playEffect").empty());

        tapInLayer(standIn, {box.getMidX(), box.getMidY()});
        EXPECT_TRUE(standIn->isLeaving());
        ASSERT_EQ(audio_->records("playEffect").size(), 1u);
        EXPECT_EQ(audio_->records("playEffect").front().file, "Other button.mp3");
        advance(0.6);
        ASSERT_EQ(replaces().size(), before + 1);
        EXPECT_EQ(replaces().back(), "LevelScreen");
        advance(0.5);  // the fade ends
        audio_->clear();
    }
    EXPECT_GT(standIns, 0u);
}

// A layer whose init fails.
class RefusingLayer : public engine::Layer {
  public:
    bool init() override { return false; }
};

TEST_F(StandInLayerTest, FailedLayerInitGivesAnEmptySceneAndOneLogLine)
{
    engine::LogCapture log;
    engine::Scene* scene = sceneWithLayer<RefusingLayer>();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
    EXPECT_EQ(log.count("RefusingLayer: the layer failed to initialise; its scene is empty"), 1u);
}

}  // namespace
