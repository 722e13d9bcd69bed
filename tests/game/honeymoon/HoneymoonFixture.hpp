#pragma once
// The honeymoon scenes' tests: the scene fixture, with the sunscreen choice and the other
// globals where a launch leaves them.

#include "game/SceneFixture.hpp"
#include "game/honeymoon/SunScreen_Option.hpp"

namespace honeymoontest {

using engine::Vec2;

class HoneymoonFixture : public gametest::SceneFixture {};

}  // namespace honeymoontest
