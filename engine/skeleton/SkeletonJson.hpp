#pragma once
// Reads the skeletal-animation editor's JSON export (the 3.x layout, and the 4.x
// layout where it differs little: skins as a list, "value" keys, per-channel
// curves, single-channel bone timelines, "rgba"/"alpha" slot timelines).

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Atlas;
class SkeletonData;

class SkeletonJson {
  public:
    // Fills `data` (which must be empty) from `json`, multiplying positions and
    // sizes by `scale` and binding attachments to `atlas` regions (atlas may be
    // nullptr). Returns false with the reason in `error` when the file cannot be
    // used; `notes` lists what was read but ignored, one entry per kind.
    static bool read(SkeletonData& data, std::string_view json, const Atlas* atlas, float scale,
                     std::string& error, std::vector<std::string>& notes);
};

}  // namespace engine
