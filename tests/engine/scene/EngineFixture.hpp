#pragma once
// A GoogleTest fixture that drives the real engine on its virtual clock. SetUp
// resets the director and makes a fresh, empty scene the running one (a frame of
// zero time at t = 0); advance() then steps fixed 1/60-s frames, each one the
// director's whole frame (tasks, input, scene change, scheduler and actions,
// autorelease pool, render). TearDown resets the director again.
//
//   class BathViewTest : public enginetest::EngineFixture {};
//   TEST_F(BathViewTest, ...) { scene()->addChild(node); advance(0.5); ... }

#include "engine/core/Ref.hpp"
#include "engine/director/Director.hpp"
#include "engine/scene/Scene.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace enginetest {

class EngineFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override
    {
        director()->reset();
        scene_.reset(engine::Scene::create());
        director()->runWithScene(scene_.get());
        director()->stepFrame(0.0);
    }

    void TearDown() override
    {
        director()->reset();
        scene_ = nullptr;
        engine::AutoreleasePool::current().drain();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    // The scene that SetUp made running.
    engine::Scene* scene() const { return scene_.get(); }

    // Steps whole frames covering `seconds` (rounded to the nearest frame).
    void advance(double seconds) { advanceFrames(std::lround(seconds / kFrame)); }
    void advanceFrames(long frames)
    {
        for (long i = 0; i < frames; ++i)
            director()->stepFrame(kFrame);
    }
    // Seconds of virtual time since SetUp.
    static double now() { return director()->getTotalTime(); }

  private:
    engine::RefPtr<engine::Scene> scene_;
};

}  // namespace enginetest
