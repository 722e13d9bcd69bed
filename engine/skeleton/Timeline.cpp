/*
 * Poses a skeleton from keyed values at a given time. Timeline::apply finds the key in force and
 * how far the segment after it has run, then passes both to the step for its kind. Bone and colour
 * channels blend through channelValue and deform offsets blend one by one, while attachments and
 * draw orders switch at the key. The per-key arrays must match times in length, because the same
 * frame number indexes them unchecked.
 */
#include "engine/skeleton/Timeline.hpp"

#include "engine/skeleton/MeshAttachment.hpp"
#include "engine/skeleton/Skeleton.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The turn from a to b the short way round, in -180..180.
float shortestTurn(float a, float b)
{
    const float d = b - a;
    // From 170 to -170, d is -340, floor gives -1 and the result is 20. An exact half turn comes
    // out as -180.
    return d - 360.0f * std::floor((d + 180.0f) / 360.0f);
}

float channelValue(const Timeline& t, std::size_t frame, float percent, int channel)
{
    const std::size_t n = static_cast<std::size_t>(t.channels);
    // Channels of one key lie side by side: with 2 channels, key 3 holds its second value at 7 and
    // the next key's is at 9.
    const std::size_t at = frame * n + static_cast<std::size_t>(channel);
    const float from = t.values[at];
    // The last key has no successor, so its value holds.
    if (frame + 1 >= t.times.size()) return from;
    float to = t.values[at + n];
    if (t.shortestRotation && t.properties[static_cast<std::size_t>(channel)] == TimelineProperty::Rotate)
        to = from + shortestTurn(from, to);
    return from + (to - from) * t.curves[at].apply(percent);
}

void applyBone(const Timeline& t, Skeleton& skeleton, std::size_t frame, float percent)
{
    auto& bones = skeleton.getBones();
    // The cast turns a negative target into a huge index, so one test covers both ends.
    if (static_cast<std::size_t>(t.target) >= bones.size()) return;
    Bone& bone = bones[static_cast<std::size_t>(t.target)];
    // Values build on the setup pose, not the current one, so applying every frame does not
    // accumulate. A setup scale of 2 with a key of 1.5 gives 3.
    const BoneData& setup = bone.getData();
    for (int c = 0; c < t.channels; ++c) {
        const float v = channelValue(t, frame, percent, c);
        switch (t.properties[static_cast<std::size_t>(c)]) {
        case TimelineProperty::Rotate:
            bone.setRotation(setup.rotation + v);
            break;
        case TimelineProperty::X:
            bone.setX(setup.x + v);
            break;
        case TimelineProperty::Y:
            bone.setY(setup.y + v);
            break;
        case TimelineProperty::ScaleX:
            bone.setScaleX(setup.scaleX * v);
            break;
        case TimelineProperty::ScaleY:
            bone.setScaleY(setup.scaleY * v);
            break;
        case TimelineProperty::ShearX:
            bone.setShearX(setup.shearX + v);
            break;
        case TimelineProperty::ShearY:
            bone.setShearY(setup.shearY + v);
            break;
        default:
            break;
        }
    }
}

void applyColor(const Timeline& t, Skeleton& skeleton, std::size_t frame, float percent)
{
    auto& slots = skeleton.getSlots();
    if (static_cast<std::size_t>(t.target) >= slots.size()) return;
    Color4F& color = slots[static_cast<std::size_t>(t.target)].getColor();
    // Channels the timeline lacks keep their current colour, so one with only A leaves r, g and b
    // alone.
    for (int c = 0; c < t.channels; ++c) {
        const float v = channelValue(t, frame, percent, c);
        switch (t.properties[static_cast<std::size_t>(c)]) {
        case TimelineProperty::R:
            color.r = v;
            break;
        case TimelineProperty::G:
            color.g = v;
            break;
        case TimelineProperty::B:
            color.b = v;
            break;
        case TimelineProperty::A:
            color.a = v;
            break;
        default:
            break;
        }
    }
}

void applyDeform(const Timeline& t, Skeleton& skeleton, std::size_t frame, float percent)
{
    auto& slots = skeleton.getSlots();
    if (static_cast<std::size_t>(t.target) >= slots.size()) return;
    Slot& slot = slots[static_cast<std::size_t>(t.target)];
    const Attachment* shown = slot.getAttachment();
    if (!shown || shown->getType() != AttachmentType::Mesh) return;
    const auto* mesh = static_cast<const MeshAttachment*>(shown);
    // Offsets fit particular meshes; if the shown one does not take them, the slot's deform stays
    // untouched.
    if (!mesh->appliesDeform(t.attachment)) return;
    const std::size_t length = mesh->getDeformLength();
    std::vector<float>& out = slot.getDeform();
    out.assign(length, 0.0f);
    const std::vector<float>& from = t.deforms[frame];
    const std::vector<float>* to = frame + 1 < t.times.size() ? &t.deforms[frame + 1] : nullptr;
    const float eased = to ? t.curves[frame].apply(percent) : 0.0f;
    for (std::size_t i = 0; i < length; ++i) {
        // Offsets missing from a key count as 0, so an empty key eases back to the undeformed
        // mesh: 4 towards an empty key at 0.25 gives 3.
        const float a = i < from.size() ? from[i] : 0.0f;
        const float b = to && i < to->size() ? (*to)[i] : a;
        out[i] = a + (b - a) * eased;
    }
}

}  // namespace

void Timeline::apply(Skeleton& skeleton, float time) const
{
    // This also ensures upper_bound lands past the first key, so the subtraction below cannot
    // wrap.
    if (times.empty() || time < times.front()) return;
    // The last key at or before `time`, and how far the segment after it has gone.
    const auto after = std::upper_bound(times.begin(), times.end(), time);
    // With keys at 0, 1, 1 and 2, time 1 gives frame 2: the later of two equal keys wins.
    const std::size_t frame = static_cast<std::size_t>(after - times.begin()) - 1;
    float percent = 0.0f;
    if (frame + 1 < times.size()) {
        const float span = times[frame + 1] - times[frame];
        // Keys at 1 and 3 give 0.25 at time 1.5.
        percent = span > 0.0f ? std::clamp((time - times[frame]) / span, 0.0f, 1.0f) : 1.0f;
    }
    switch (kind) {
    case TimelineKind::Bone:
        applyBone(*this, skeleton, frame, percent);
        break;
    case TimelineKind::SlotColor:
        applyColor(*this, skeleton, frame, percent);
        break;
    case TimelineKind::Attachment: {
        auto& slots = skeleton.getSlots();
        if (static_cast<std::size_t>(target) >= slots.size()) return;
        const std::string& name = names[frame];
        // This runs on every apply, not just when a key is crossed; setAttachment ignores an
        // unchanged attachment, which lets the deform survive.
        slots[static_cast<std::size_t>(target)].setAttachment(
            name.empty() ? nullptr : skeleton.getAttachment(target, name));
        break;
    }
    case TimelineKind::Deform:
        applyDeform(*this, skeleton, frame, percent);
        break;
    case TimelineKind::DrawOrder:
        skeleton.setDrawOrder(drawOrders[frame]);
        break;
    }
}

}  // namespace engine
