/*
 * Drives the emitter directly, without a scene or files, in fixed steps of a sixtieth of a second.
 * The cases follow its life cycle from active through stopped to finished and back by a reset,
 * then the motion, colour and size of single particles, and the limits of the pool. An emitter
 * that is no longer active still has living particles to step, and it is finished only when those
 * are gone. Exact repeats depend on seeding the shared random generator first.
 */
#include "engine/particles/ParticleEmitter.hpp"

#include "engine/core/Random.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::ParticleDescription;
using engine::ParticleEmitter;

constexpr float FRAME = 1.0f / 60.0f;

// 60 particles living 1 s: 60 a second, full after a second.
ParticleDescription burst(float duration)
{
    ParticleDescription d;
    d.totalParticles = 60;
    d.duration = duration;
    d.life = 1.0f;
    d.emissionRate = 60.0f;
    d.angle = 90.0f;
    d.angleVar = 45.0f;
    d.speed = 100.0f;
    d.speedVar = 20.0f;
    d.posVar = {10.0f, 5.0f};
    d.startSize = 10.0f;
    d.endSize = 0.0f;
    return d;
}

// Rounds to whole frames, so that float error cannot drop one: 0.3 s gives 18 steps and 1 - FRAME
// gives 59. The origin is passed on with every step.
void run(ParticleEmitter& e, float seconds, engine::Vec2 origin = {})
{
    for (long i = 0, n = std::lround(seconds * 60.0f); i < n; ++i)
        e.step(FRAME, origin);
}

TEST(ParticleEmitter, FiniteBurstStopsAfterItsDurationAndFinishesAfterTheLastLife)
{
    ParticleEmitter e(burst(0.5f));
    EXPECT_TRUE(e.isActive());
    run(e, 0.25f);
    EXPECT_TRUE(e.isActive());
    // A quarter of a second at 60 a second gives about 15 births, and none of those particles has
    // reached its life of 1 s.
    EXPECT_GT(e.getParticleCount(), 10u);
    run(e, 0.3f);  // 0.55 s: the duration is over, the particles still live
    EXPECT_FALSE(e.isActive());
    EXPECT_FALSE(e.isFinished());
    EXPECT_GT(e.getParticleCount(), 0u);
    run(e, 1.0f);  // past duration + life
    EXPECT_TRUE(e.isFinished());
    EXPECT_EQ(e.getParticleCount(), 0u);
}

TEST(ParticleEmitter, ContinuousEmitterKeepsItsPoolFull)
{
    ParticleEmitter e(burst(ParticleDescription::DURATION_INFINITY));
    run(e, 10.0f);
    EXPECT_TRUE(e.isActive());
    // In the steady state one particle dies and one is born every frame.
    EXPECT_GE(e.getParticleCount(), 58u);
    EXPECT_LE(e.getParticleCount(), 60u);
}

TEST(ParticleEmitter, StoppedEmitterEmitsNothingNewAndItsParticlesLiveOut)
{
    ParticleEmitter e(burst(ParticleDescription::DURATION_INFINITY));
    // Two seconds is twice the life, so the pool is full when the emitter is stopped.
    run(e, 2.0f);
    e.stop();
    const std::size_t before = e.getParticleCount();
    e.step(FRAME);
    // Particles may die in this step but none may be added, so the count can only stay or fall.
    EXPECT_LE(e.getParticleCount(), before);
    EXPECT_FALSE(e.isActive());
    EXPECT_GT(e.getParticleCount(), 0u);
    run(e, 1.0f);
    EXPECT_TRUE(e.isFinished());
    // A further step after the end must not start the emission again.
    e.step(FRAME);
    EXPECT_EQ(e.getParticleCount(), 0u);
}

TEST(ParticleEmitter, ResetDropsTheParticlesAndEmitsFromTheStart)
{
    ParticleEmitter e(burst(0.5f));
    // Past 0.5 s of emission and 1 s of life, so the reset starts from a finished emitter.
    run(e, 2.0f);
    ASSERT_TRUE(e.isFinished());
    e.reset();
    EXPECT_TRUE(e.isActive());
    EXPECT_EQ(e.getParticleCount(), 0u);
    EXPECT_FLOAT_EQ(e.getElapsed(), 0.0f);
    run(e, 0.25f);
    EXPECT_GT(e.getParticleCount(), 0u);
}

TEST(ParticleEmitter, SeededRunsGiveIdenticalParticles)
{
    auto positions = [] {
        // Seeding comes before the emitter is built and stepped, so both runs draw the same
        // sequence from the same starting point.
        engine::Random::seed(42);
        ParticleDescription d = burst(ParticleDescription::DURATION_INFINITY);
        d.gravity = {0.0f, -30.0f};
        d.radialAccel = 10.0f;
        d.radialAccelVar = 5.0f;
        d.tangentialAccelVar = 8.0f;
        ParticleEmitter e(d);
        run(e, 1.5f, {3.0f, 4.0f});
        std::vector<float> out;
        for (const auto& p : e.getParticles())
            out.insert(out.end(), {p.pos.x, p.pos.y, p.size, p.rotation});
        return out;
    };
    const std::vector<float> first = positions();
    EXPECT_FALSE(first.empty());
    // Compares the floats exactly, without a tolerance: the same seed and the same steps must
    // repeat every bit.
    EXPECT_EQ(first, positions());
}

TEST(ParticleEmitter, GravityAcceleratesAndColourAndSizeReachTheirEndValues)
{
    ParticleDescription d;
    d.totalParticles = 1;
    d.life = 1.0f;
    d.emissionRate = 1000.0f;  // the single particle leaves on the first step
    d.gravity = {0.0f, -100.0f};
    d.startSize = 10.0f;
    d.endSize = 30.0f;
    d.startColor = {1, 0, 0, 1};
    d.endColor = {0, 0, 1, 0};
    ParticleEmitter e(d);
    run(e, 0.5f, {100.0f, 200.0f});
    ASSERT_EQ(e.getParticleCount(), 1u);
    const engine::Particle& p = e.getParticles().front();
    // The origin is kept in startPos, while pos is the offset from it. That is why x is expected
    // near 0 below and not near 100.
    EXPECT_EQ(p.startPos, engine::Vec2(100.0f, 200.0f));
    // Stepped integration of y = -g t^2 / 2 over 30 frames: -100 * dt^2 * 30 * 31 / 2.
    EXPECT_NEAR(p.pos.y, -100.0f * FRAME * FRAME * 465.0f, 1e-3f);
    EXPECT_NEAR(p.pos.x, 0.0f, 1e-4f);
    // Half of the 1 s life is over: 10 + (30 - 10) * 0.5 = 20. Each colour channel that changes is
    // likewise halfway between 0 and 1.
    EXPECT_NEAR(p.size, 20.0f, 0.01f);
    EXPECT_NEAR(p.color.r, 0.5f, 0.001f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.001f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.001f);
}

TEST(ParticleEmitter, RadiusModeCirclesTheEmitterWhileTheRadiusShrinks)
{
    ParticleDescription d;
    d.emitterMode = engine::EmitterMode::Radius;
    d.totalParticles = 1;
    d.life = 2.0f;
    d.emissionRate = 1000.0f;
    d.startRadius = 100.0f;
    d.endRadius = 20.0f;
    d.rotatePerSecond = 90.0f;
    ParticleEmitter e(d);
    // The particle is born in this step. With the 59 steps that follow, 60 frames or one second
    // have passed.
    e.step(FRAME);
    ASSERT_EQ(e.getParticleCount(), 1u);
    run(e, 1.0f - FRAME);  // one second in: halfway through its life, a quarter turn
    const engine::Particle& p = e.getParticles().front();
    // Half of the 2 s life is over: 100 - (100 - 20) * 0.5 = 60. At 90 degrees a second the
    // particle is then on the y axis.
    EXPECT_NEAR(p.pos.length(), 60.0f, 0.01f);
    EXPECT_NEAR(p.pos.x, 0.0f, 0.01f);
    EXPECT_NEAR(p.pos.y, 60.0f, 0.01f);
}

TEST(ParticleEmitter, EmptyDescriptionIsIdleAndFinishedAtOnce)
{
    ParticleEmitter e;
    EXPECT_FALSE(e.isActive());
    EXPECT_TRUE(e.isFinished());
    // With no particles to emit, a reset must not make the emitter active or unfinished.
    e.reset();
    e.step(FRAME);
    EXPECT_TRUE(e.isFinished());
}

TEST(ParticleEmitter, ShrinkingThePoolDropsTheExtraParticles)
{
    ParticleEmitter e(burst(ParticleDescription::DURATION_INFINITY));
    run(e, 1.0f);
    // About 60 particles are alive here. The surplus has to go at once, not at the next step, and
    // the smaller limit has to hold for later births too.
    e.setTotalParticles(5);
    EXPECT_EQ(e.getParticleCount(), 5u);
    run(e, 1.0f);
    EXPECT_LE(e.getParticleCount(), 5u);
}

}  // namespace
