#pragma once
// The stamps of a brush along one segment of a stroke, from `from` towards `to`: one every
// `spacing` units of the segment's length, the first at `from`, none at `to` itself (the next
// segment starts there), each moved by `offset`. A segment of length 1 or less (or not a
// number) has none: short moves add up until the stroke has gone further than that. The
// painters keep their own spacing and offset, so each lays its pixels as it always has.

#include "engine/core/Geometry.hpp"

struct StampRule {
    int spacing = 1;                  // units of length between stamps; below 1 counts as 1
    engine::Vec2 offset{0.0f, 0.0f};  // added to every stamp point
};

class BrushStamps {
  public:
    BrushStamps(const engine::Vec2& from, const engine::Vec2& to, const StampRule& rule = {});

    // The segment is too short to stamp.
    bool tooShort() const { return count_ == 0; }

    // Calls visit(point) for each stamp point in order from `from`.
    template <class Visit> void forEach(Visit&& visit) const
    {
        for (int i = 0; i < count_; i += spacing_)
            visit(from_ + delta_ * (static_cast<float>(i) / length_) + offset_);
    }

  private:
    engine::Vec2 from_;
    engine::Vec2 delta_;
    engine::Vec2 offset_;
    float length_ = 0.0f;
    int count_ = 0;  // the whole units of length: stamps stand at multiples of spacing below it
    int spacing_ = 1;
};
