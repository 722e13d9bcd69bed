/*
 * Checks the free functions that put a particle burst on a node. One table-driven test takes both
 * ready-made bursts through the same steps: fire, inspect the single child, check the sound, then
 * wait until the child is gone. A separate test calls the general AddParticle directly, to cover
 * starting stopped and staying after the end.
 */
#include "game/toolkit/ParticleHelpers.hpp"

#include "CaseNames.hpp"
#include "ParticleAssets.hpp"

#include "engine/scene/Layer.hpp"

#include <gtest/gtest.h>

using engine::ParticleSystem;
using engine::Vec2;

namespace {

using toolkittest::PrintTo;

struct BurstCase {
    const char* name;
    void (*fire)(engine::Node*, const Vec2&);
    const char* plist;
    const char* sound;
    int z;
};

class Bursts : public toolkittest::ParticleAssets, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(Bursts, AddTheirParticlesAtTheirZOrderPlayTheirSoundAndGoWhenDone)
{
    const BurstCase& c = GetParam();
    director()->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::EXACT_FIT);
    engine::Layer* layer = engine::Layer::create();
    scene()->addChild(layer);
    c.fire(layer, {512, 384});
    const auto bursts = particlesOf(layer);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(fileOf(bursts[0]), c.plist);
    EXPECT_EQ(bursts[0]->getPosition(), Vec2(512, 384));  // no design scaling
    EXPECT_FLOAT_EQ(bursts[0]->getScaleX(), 1.0f);
    EXPECT_EQ(bursts[0]->getLocalZOrder(), c.z);
    EXPECT_TRUE(bursts[0]->isAutoRemoveOnFinish());
    advance(0.2);
    EXPECT_GT(bursts[0]->getParticleCount(), 0u);
    EXPECT_EQ(played(), std::vector<std::string>{c.sound});
    // The burst is now 2.2 s old, past the 1.5 s it needs to die out, so auto-removal has taken it
    // off the layer. The pointers in bursts may dangle from here on, which is why the layer is
    // searched again.
    advance(2.0);
    EXPECT_TRUE(particlesOf(layer).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Bursts,
    ::testing::Values(BurstCase{"ToolCompleted", addParticle, "ToolCompleteParticle.plist",
                                "ToolCompleteParticle.mp3", 100},
                      BurstCase{"LevelCompleted", addLevelCompletedParticle, "PhaseCompleteParticle.plist",
                                "PhaseCompleteParticle.mp3", 1000}),
    [](const auto& c) { return std::string(c.param.name); });

using AddParticleTest = toolkittest::ParticleAssets;

TEST_F(AddParticleTest, PlacesAndOptionallyStopsOrRemoves)
{
    // Both calls share the file and the point, so the difference in activity below comes from the
    // fourth argument.
    ParticleSystem* stopped = AddParticle(scene(), "ToolCompletion.plist", {40, 50}, true, false, 7);
    ParticleSystem* kept = AddParticle(scene(), "ToolCompletion.plist", {40, 50}, false, false, 8);
    ASSERT_TRUE(stopped && kept);
    EXPECT_FALSE(stopped->isActive());
    EXPECT_TRUE(kept->isActive());
    EXPECT_EQ(stopped->getLocalZOrder(), 7);
    EXPECT_EQ(stopped->getPosition(), Vec2(40, 50));
    EXPECT_FALSE(kept->isAutoRemoveOnFinish());
    // With auto-removal off, the stopped system and the burnt-out one both remain children after
    // 2.0 s.
    advance(2.0);
    EXPECT_EQ(particlesOf(scene()).size(), 2u);
    EXPECT_TRUE(played().empty());
}

}  // namespace
