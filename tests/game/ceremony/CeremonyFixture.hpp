#pragma once
// A ceremony scene on the scene fixture, at the ceremonies' level. Points are taken from the
// nodes' boxes, so the tests follow the layout rather than restate it.

#include "game/SceneFixture.hpp"
#include "game/toolkit/Globals.hpp"

namespace ceremonytest {

using engine::Vec2;

template <class Layer> class CeremonyFixture : public gametest::SceneFixture {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        RunningLevel = 12;
    }

    // Runs the scene's own createScene and steps the frame in which it enters.
    Layer* open() { return SceneFixture::open<Layer>(); }
};

}  // namespace ceremonytest
