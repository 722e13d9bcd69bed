#pragma once
// Easing curves: functions of progress t (0 at the start, 1 at the end) that every
// curve maps to 0 and 1 at those points. Back and elastic curves overshoot (values
// below 0 or above 1 on the way); bounce curves dip back before they settle.

namespace engine {

enum class EaseKind {
    In,     // t^rate
    Out,    // t^(1/rate)
    InOut,  // In for the first half, Out for the second
    SineIn,
    SineOut,
    SineInOut,
    BackIn,   // pulls back below 0 before it goes
    BackOut,  // overshoots past 1 before it settles
    BackInOut,
    BounceIn,
    BounceOut,  // reaches 1 and bounces back three times, each lower
    BounceInOut,
    ElasticIn,  // parameter: the period (0.3 by default; 0.45 for InOut)
    ElasticOut,
    ElasticInOut,
};

// The parameter a kind uses when none is given: the rate (2) or the period.
float defaultEaseParameter(EaseKind kind);
// The kind that plays the curve backwards (In <-> Out; InOut stays).
EaseKind reverseEase(EaseKind kind);
// The eased value of t.
float ease(EaseKind kind, float parameter, float t);

}  // namespace engine
