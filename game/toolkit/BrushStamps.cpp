#include "game/toolkit/BrushStamps.hpp"

#include <algorithm>

namespace {

// A longer segment (a stray touch far off) is stamped as if it were this long, so the
// count stays in range.
constexpr float kLongestSegment = 1.0e6f;

}  // namespace

BrushStamps::BrushStamps(const engine::Vec2& from, const engine::Vec2& to, const StampRule& rule)
    : from_(from), delta_(to - from), offset_(rule.offset), spacing_(std::max(rule.spacing, 1))
{
    length_ = from.distance(to);
    if (!(length_ > 1.0f)) return;
    count_ = static_cast<int>(std::min(length_, kLongestSegment));
}
