/*
 * Drives ParticleSetup through ResetParticle on the fixture's virtual clock and reads the outcome
 * back from its child list and the recorded effects. A call only leaves a request: the burst and
 * its optional sound come on a later tick, once the delay has run. A further call before then
 * replaces the whole request, while bursts already started stay as children. The tests therefore
 * alternate ResetParticle with advance, and look at the children only after the time they mean to
 * check.
 */
#include "game/toolkit/ParticleSetup.hpp"

#include "ParticleAssets.hpp"

#include "engine/director/Director.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

using engine::ParticleSystem;
using engine::Vec2;

namespace {

// A scene's layer holding the particle layer as the scenes build it.
class ParticleLayer : public toolkittest::ParticleAssets {
  protected:
    void SetUp() override
    {
        // The base comes first: it makes the running scene used below and writes the plist files
        // the bursts load.
        ParticleAssets::SetUp();
        layer_ = engine::Layer::create();
        scene()->addChild(layer_);
        particles_ = new ParticleSetup();
        // A fatal assertion returns from SetUp here, so a layer whose init fails is never added to
        // the scene.
        ASSERT_TRUE(particles_->init());
        particles_->autorelease();
        layer_->addChild(particles_, 1000);
    }
    engine::Layer* layer_ = nullptr;
    ParticleSetup* particles_ = nullptr;
};

TEST_F(ParticleLayer, StartsWithEveryMemberZero)
{
    EXPECT_FALSE(particles_->playParticleSound);
    EXPECT_FALSE(particles_->isPhaseBurst);
    EXPECT_EQ(particles_->burstScale, 0.0f);
    EXPECT_EQ(particles_->burstPosition, Vec2(0, 0));
    EXPECT_EQ(particles_->getChildrenCount(), 0u);
}

TEST_F(ParticleLayer, PhaseBurstIgnoresThePointAndScaleAndCanBeSilent)
{
    // A width of 2048 gives the expected centre x, 2048 / 2 = 1024. The point (100, 100) and the
    // scale 5 passed next must leave no trace in the burst.
    director()->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::EXACT_FIT);
    particles_->ResetParticle(true, {100, 100}, 2.0f, 5.0f, false);
    // 1.9 s stops just short of the 2 s delay; the 0.2 s that follow carry the clock past it.
    advance(1.9);
    EXPECT_EQ(particles_->getChildrenCount(), 0u);
    advance(0.2);
    const auto bursts = particlesOf(particles_);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(fileOf(bursts[0]), "PhaseCompleted.plist");
    EXPECT_EQ(bursts[0]->getPosition(), Vec2(1024, 10));
    EXPECT_FLOAT_EQ(bursts[0]->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(bursts[0]->getScaleY(), 2.0f);
    EXPECT_EQ(bursts[0]->getLocalZOrder(), 9990);
    EXPECT_TRUE(played().empty());
}

// The phase burst starts at the window's bottom centre however the scene's layer stands (a
// hair design moves its layer, every activity scales its layer in x).
TEST_F(ParticleLayer, PhaseBurstStartsAtTheWindowsBottomCentreWhereverTheLayerStands)
{
    struct Placement {
        Vec2 position;
        float scaleX, scaleY;
    };
    const Placement placements[] = {
        {{0, 0}, 1.0f, 1.0f},
        {{110, -115}, 0.8f, 1.0f},
        {{-40, 60}, 1.25f, 0.5f},
    };
    const engine::Size win = director()->getWinSize();
    for (const Placement& p : placements) {
        SCOPED_TRACE(::testing::Message() << p.position.x << ", " << p.position.y);
        layer_->setPosition(p.position);
        layer_->setScale(p.scaleX, p.scaleY);
        // Zero delay still needs a tick, hence the single frame before the burst is looked up.
        particles_->ResetParticle(true, {0, 0}, 0.0f, 1.0f, false);
        advanceFrames(1);
        // Bursts of the earlier placements are still children, so the newest is the last one.
        // Converting to world space undoes the layer's offset and scale, and the rounding in that
        // is why the checks allow a small tolerance.
        const Vec2 start = particles_->convertToWorldSpace(particlesOf(particles_).back()->getPosition());
        EXPECT_NEAR(start.x, win.width / 2.0f, 1e-3f);
        EXPECT_NEAR(start.y, 10.0f, 1e-3f);
    }
}

TEST_F(ParticleLayer, ToolBurstOnTheNextTickWithItsSound)
{
    particles_->ResetParticle(false, {300, 200}, 0.0f, 1.0f, true);
    // Even with no delay nothing is played inside the call itself.
    EXPECT_TRUE(played().empty());
    advanceFrames(1);
    EXPECT_EQ(played(), std::vector<std::string>{"ToolCompleteParticle.mp3"});
    const auto bursts = particlesOf(particles_);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(fileOf(bursts[0]), "ToolCompletion.plist");
    EXPECT_EQ(bursts[0]->getTotalParticles(), 50);  // the description was read
    EXPECT_EQ(bursts[0]->getPosition(), Vec2(300, 200));
    EXPECT_FLOAT_EQ(bursts[0]->getScaleX(), 1.0f);
    EXPECT_EQ(bursts[0]->getLocalZOrder(), 10000);
}

TEST_F(ParticleLayer, PhaseBurstPlaysItsSoundWhenAsked)
{
    particles_->ResetParticle(true, {0, 0}, 0.02f, 1.0f, true);
    advance(0.05);
    EXPECT_EQ(played(), std::vector<std::string>{"PhaseCompleteParticle.mp3"});
}

TEST_F(ParticleLayer, TwoCallsInOneFrameGiveOneBurstWithTheSecondsArguments)
{
    particles_->ResetParticle(true, {1, 1}, 0.0f, 1.0f, true);
    // The sound flag is replaced along with the kind, point and scale: the first call asked for
    // sound, yet none is heard.
    particles_->ResetParticle(false, {250, 150}, 0.0f, 3.0f, false);
    advance(0.5);
    const auto bursts = particlesOf(particles_);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(fileOf(bursts[0]), "ToolCompletion.plist");
    EXPECT_FLOAT_EQ(bursts[0]->getScaleX(), 3.0f);
    EXPECT_TRUE(played().empty());
}

TEST_F(ParticleLayer, ANewCallReplacesThePendingBurstAndItsDelay)
{
    particles_->ResetParticle(false, {10, 10}, 2.0f, 1.0f, true);
    advance(1.0);
    // The delay starts over here: made at 1.0 s, this request is due at 3.0 s. The checks fall at
    // 2.5 s, after the first call's 2.0 s, and at 3.1 s.
    particles_->ResetParticle(false, {20, 20}, 2.0f, 1.0f, true);
    advance(1.5);  // the first call's time has passed
    EXPECT_EQ(particles_->getChildrenCount(), 0u);
    advance(0.6);
    const auto bursts = particlesOf(particles_);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->getPosition(), Vec2(20, 20));
    EXPECT_EQ(played().size(), 1u);
}

TEST_F(ParticleLayer, AReplacedSceneGetsNoBurstAndNoSound)
{
    particles_->ResetParticle(false, {10, 10}, 1.0f, 1.0f, true);
    // Holds a reference so that the layer can still be examined after its scene has been replaced.
    engine::RefPtr<ParticleSetup> kept(particles_);
    director()->replaceScene(engine::Scene::create());
    advance(2.0);
    EXPECT_EQ(kept->getChildrenCount(), 0u);
    EXPECT_TRUE(played().empty());
}

TEST_F(ParticleLayer, ItsBurstsStayAfterTheyFinish)
{
    // Each burst must start before the next call, or that call would replace it; the 0.5 s between
    // them ensures this. The last starts at about 1 s and has died out by about 2.5 s, well before
    // the clock reaches 4.5 s.
    for (int step = 0; step < 3; ++step) {
        particles_->ResetParticle(false, {100.0f * static_cast<float>(step), 0}, 0.0f, 1.0f, true);
        advance(0.5);
    }
    advance(3.0);
    const auto bursts = particlesOf(particles_);
    // Three children with no live particles show that a finished burst isn't removed from the
    // layer.
    ASSERT_EQ(bursts.size(), 3u);
    for (const ParticleSystem* burst : bursts)
        EXPECT_EQ(burst->getParticleCount(), 0u);
}

TEST(ParticleSetupScene, HoldsOneParticleLayer)
{
    engine::Scene* scene = ParticleSetup::createScene();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ParticleSetup*>(scene->getChildren().front()), nullptr);
    // No fixture runs frames in this test, so the pool is drained by hand; the scene must not be
    // used after this.
    engine::AutoreleasePool::current().drain();
}

}  // namespace
