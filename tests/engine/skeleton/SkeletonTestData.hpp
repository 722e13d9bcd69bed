#pragma once
// Small skeletons for the skeleton tests, written as the editor exports them.
//
// "tiny": root -> body (at 0,50) -> arm (100 along body). Slots body, arm (half
// alpha) and Green_Body (an additive mesh). Animations of known durations:
// Idle 1.5 s, Wave 0.5 s, Fade 2 s, Blink 0.25 s, Empty 0 s.

#include "engine/skeleton/Atlas.hpp"
#include "engine/skeleton/SkeletonData.hpp"

#include <string>
#include <string_view>

namespace skeletontest {

inline constexpr std::string_view kTinyJson = R"({
  "skeleton": {"spine": "3.8.99", "width": 100, "height": 200},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 50, "length": 100},
    {"name": "arm", "parent": "body", "x": 100}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": "ffffff80"},
    {"name": "Green_Body", "bone": "body", "attachment": "glow", "blend": "additive"}
  ],
  "skins": {"default": {
    "body": {"body": {"width": 40, "height": 100}},
    "arm": {"arm": {"x": 10, "width": 20, "height": 10}, "arm2": {"path": "arm", "width": 10, "height": 10}},
    "Green_Body": {"glow": {"type": "mesh", "uvs": [0, 1, 1, 1, 1, 0, 0, 0],
                            "vertices": [-10, -10, 10, -10, 10, 10, -10, 10],
                            "triangles": [0, 1, 2, 2, 3, 0], "hull": 4}}
  }},
  "animations": {
    "Idle": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 1.5, "angle": 90}]}}},
    "Wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}},
             "slots": {"arm": {"attachment": [{"time": 0.25, "name": "arm2"}]}}},
    "Fade": {"slots": {"arm": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 2, "color": "ffffff00"}]}}},
    "Blink": {"slots": {"body": {"attachment": [{"time": 0.25, "name": null}]}}},
    "Empty": {}
  }
})";

inline constexpr std::string_view kTinyAtlas = R"(
tiny.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 40, 50
  orig: 40, 50
  offset: 0, 0
  index: -1
arm
  rotate: true
  xy: 40, 0
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
glow
  xy: 0, 50
  size: 14, 14
)";

// Data read from JSON text without an atlas (attachments keep geometry, draw nothing).
inline engine::RefPtr<engine::SkeletonData> fromJson(std::string_view json,
                                                     const std::string& name = "test.json")
{
    return engine::RefPtr<engine::SkeletonData>(
        engine::SkeletonData::createWithJson(json, nullptr, 1.0f, name));
}

// Data read from the strings above, with an atlas that loads no page image.
inline engine::SkeletonData* tinyData(float scale = 1.0f)
{
    engine::Atlas* atlas = engine::Atlas::createWithText(kTinyAtlas, "", false, "tiny.atlas");
    return engine::SkeletonData::createWithJson(kTinyJson, atlas, scale, "tiny.json");
}

}  // namespace skeletontest
