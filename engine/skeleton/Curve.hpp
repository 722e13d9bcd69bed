#pragma once
// The easing between two keys of a timeline: linear, stepped (hold the first key's
// value until the next key) or a cubic bezier whose control points are given as
// fractions of the segment (x: of the time between the keys, y: of the value change).

namespace engine {

struct Curve {
    enum class Kind { Linear, Stepped, Bezier };

    Kind kind = Kind::Linear;
    float cx1 = 0.0f, cy1 = 0.0f, cx2 = 1.0f, cy2 = 1.0f;

    static Curve linear() { return {}; }
    static Curve stepped() { return {Kind::Stepped, 0.0f, 0.0f, 1.0f, 1.0f}; }
    // Control x values are clamped to 0..1 so the curve stays a function of time.
    static Curve bezier(float cx1, float cy1, float cx2, float cy2);

    // The eased fraction of the value change at `percent` (0..1) of the segment's time.
    float apply(float percent) const;
};

}  // namespace engine
