#pragma once
// A small character for the toolkit's skeleton tests, as the editor exports it (no atlas: its
// attachments draw nothing, which the helpers do not need).
//
// Bones root -> body (0, 50) -> hand (30, 40 along body). Slots, in data order:
// Hair_Front, Hair_Back, Eye, Dress (alpha 0.5 at setup). Animations, in data order:
// Idle 1.5 s, TapHead 0.5 s, hand_tap 0.25 s, Walk 2 s, and a second Walk of 3 s.

#include "ToolkitFixture.hpp"

#include "engine/core/Ref.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/SkeletonData.hpp"

#include <string_view>

namespace toolkittest {

inline constexpr std::string_view kCharacterJson = R"({
  "skeleton": {"spine": "3.8.99", "width": 100, "height": 200},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 50},
    {"name": "hand", "parent": "body", "x": 30, "y": 40}
  ],
  "slots": [
    {"name": "Hair_Front", "bone": "body"},
    {"name": "Hair_Back", "bone": "body"},
    {"name": "Eye", "bone": "body"},
    {"name": "Dress", "bone": "body", "color": "ffffff80"}
  ],
  "animations": {
    "Idle": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 1.5, "angle": 0}]}}},
    "TapHead": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 10}]}}},
    "hand_tap": {"bones": {"hand": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.25, "angle": 10}]}}},
    "Walk": {"bones": {"body": {"translate": [{"time": 0, "x": 0}, {"time": 2, "x": 10}]}}},
    "Walk": {"bones": {"body": {"translate": [{"time": 0, "x": 0}, {"time": 3, "x": 10}]}}}
  }
})";

// Skeleton data read from `json` (the character unless told otherwise).
inline engine::RefPtr<engine::SkeletonData> characterData(std::string_view json = kCharacterJson)
{
    return engine::RefPtr<engine::SkeletonData>(
        engine::SkeletonData::createWithJson(json, nullptr, 1.0f, "character"));
}

// The toolkit fixture with the character in the running scene.
class CharacterFixture : public ToolkitFixture {
  protected:
    void SetUp() override
    {
        ToolkitFixture::SetUp();
        data_ = characterData();
        skel_ = engine::SkeletonAnimation::createWithData(data_.get());
        scene()->addChild(skel_);
    }

    engine::RefPtr<engine::SkeletonData> data_;
    engine::SkeletonAnimation* skel_ = nullptr;
};

}  // namespace toolkittest
