#pragma once
// A minimal skeleton in the 2D skeletal-animation editor's 3.x JSON layout and its text
// atlas, made from a manifest row: the root and the named bones, one region slot per
// named slot (at its authored alpha) plus a visible "body" region the size of the row (so
// bounding boxes and taps work), a default skin, and every named animation as a gentle sway of the root
// that lasts the animation's duration.

#include "tools/placeholders/Canvas.hpp"
#include "tools/placeholders/Manifest.hpp"

#include <string>

namespace assets {

class TextPainter;

struct SkeletonFiles {
    std::string json;
    std::string atlas;
    Canvas page{0, 0, {}};
};

// `pageName` is the page image's name as the atlas refers to it (relative to the atlas).
SkeletonFiles buildSkeleton(const ManifestRow& row, const std::string& pageName, TextPainter& painter);

}  // namespace assets
