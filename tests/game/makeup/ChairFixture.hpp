#pragma once
// The makeup chair on the scene fixture. Points are in the space of the node given (the chair
// layer or a pop-up) and come from the nodes' boxes where they can, so the tests follow the
// layout rather than restate it.

#include "engine/scene/Sprite.hpp"

#include "game/SceneFixture.hpp"
#include "game/makeup/Phase8.hpp"
#include "game/toolkit/Globals.hpp"

#include <cstddef>

namespace makeuptest {

using engine::Sprite;
using engine::Vec2;

class ChairFixture : public gametest::SceneFixture {
  protected:
    // Runs a new chair and steps one frame; the chair's clock starts at its build.
    void startChair() { chair_ = open<Phase8>(); }
    // Past the opening line's hold (built at 0, the line at 1.5 s holds 5.36 s).
    void pastOpening() { advance(7.0); }

    // The centre of a panel tool, in the chair's space.
    Vec2 toolPoint(Phase8Tool tool) const
    {
        return centreOf(chair_->panelTools[static_cast<std::size_t>(tool)]);
    }

    Phase8* chair_ = nullptr;
};

}  // namespace makeuptest
