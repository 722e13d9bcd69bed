#pragma once
// Keys over time for one target of an animation: bone transform channels, slot
// colour channels, a slot's attachment, a mesh's deform offsets or the draw order.
// Between keys values ease along each key's curve; before the first key a
// timeline leaves its target alone, after the last it holds the last value.

#include "engine/skeleton/Curve.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Attachment;
class Skeleton;

enum class TimelineKind { Bone, SlotColor, Attachment, Deform, DrawOrder };

// The value a channel drives. Bone channels are offsets from the setup pose
// (scales are factors of it); colour channels are absolute.
enum class TimelineProperty : std::uint8_t { Rotate, X, Y, ScaleX, ScaleY, ShearX, ShearY, R, G, B, A };

struct Timeline {
    TimelineKind kind = TimelineKind::Bone;
    int target = 0;  // bone index for Bone, slot index otherwise
    std::array<TimelineProperty, 4> properties{};
    int channels = 0;                        // values per key (Bone and SlotColor)
    bool shortestRotation = true;            // rotations turn the short way between keys
    const Attachment* attachment = nullptr;  // the mesh a Deform timeline drives

    std::vector<float> times;                  // one per key, non-decreasing
    std::vector<float> values;                 // `channels` per key
    std::vector<Curve> curves;                 // `channels` per key: the ease towards the next key
    std::vector<std::string> names;            // Attachment: the name per key ("" empties the slot)
    std::vector<std::vector<float>> deforms;   // Deform: offsets per key (empty: none)
    std::vector<std::vector<int>> drawOrders;  // DrawOrder: slot indices per key (empty: setup)

    float getDuration() const { return times.empty() ? 0.0f : times.back(); }
    void apply(Skeleton& skeleton, float time) const;
};

}  // namespace engine
