// Reading the JSON export, in file order:
//   1. header ("skeleton": editor version, size)
//   2. bones, slots (constraints are noted and skipped)
//   3. skins and their attachments (region, mesh, linked mesh; other kinds noted)
//   4. event names
//   5. animations: bone, slot, deform, draw-order and event keys, with curves
// A structural fault (not JSON, a bone or slot that names no bone, mesh arrays
// that do not match) rejects the file; references that lead nowhere inside skins
// and animations are skipped and noted instead.
#include "engine/skeleton/SkeletonJson.hpp"

#include "engine/skeleton/Atlas.hpp"
#include "engine/skeleton/MeshAttachment.hpp"
#include "engine/skeleton/RegionAttachment.hpp"
#include "engine/skeleton/SkeletonData.hpp"
#include "engine/skeleton/Skin.hpp"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <set>
#include <simdjson.h>

namespace engine {
namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

// Carries the reason for rejecting a file from wherever the fault is found up to
// SkeletonJson::read, which catches it and turns it into the error string.
struct Malformed {
    std::string what;
};

[[noreturn]] void fail(std::string what) { throw Malformed{std::move(what)}; }

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// An explicit null counts as a missing key, so the readers built on this one give their fallback
// for both. `out` may hold that null when the result is false.
bool field(object map, std::string_view key, element& out)
{
    return map.at_key(key).get(out) == simdjson::SUCCESS && !out.is_null();
}

// JSON whole numbers convert too, so 3 and 3.0 read alike. The range check comes before the cast
// because a double such as 1e39 lies beyond what a float can hold.
float toFloat(element value, std::string_view what)
{
    double d = 0.0;
    if (value.get_double().get(d) != simdjson::SUCCESS) fail(inQuotes(what) + " is not a number");
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
        fail(inQuotes(what) + " is out of range");
    return static_cast<float>(d);
}

// Goes through double so that 3.0 counts as the whole number 3 while 2.5 is refused. The negated
// comparison also catches a NaN, and bounding the size first keeps the cast to int defined.
int toInt(element value, std::string_view what)
{
    double d = 0.0;
    if (value.get_double().get(d) != simdjson::SUCCESS) fail(inQuotes(what) + " is not a number");
    if (!(std::fabs(d) <= double{INT_MAX}) || d != std::trunc(d))
        fail(inQuotes(what) + " is not a whole number");
    return static_cast<int>(d);
}

// Only a missing or null key gives the fallback; a value of the wrong type still rejects the file.
// The integer, string and boolean readers below follow the same rule.
float number(object map, std::string_view key, float fallback)
{
    element value;
    return field(map, key, value) ? toFloat(value, key) : fallback;
}

int integer(object map, std::string_view key, int fallback)
{
    element value;
    return field(map, key, value) ? toInt(value, key) : fallback;
}

// The view points into the parser's storage or is the fallback itself, so it must not outlive
// either. Text that goes into the data is copied to a std::string.
std::string_view string(object map, std::string_view key, std::string_view fallback)
{
    element value;
    if (!field(map, key, value)) return fallback;
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS) fail(inQuotes(key) + " is not a string");
    return text;
}

bool boolean(object map, std::string_view key, bool fallback)
{
    element value;
    if (!field(map, key, value)) return fallback;
    bool flag = false;
    if (value.get_bool().get(flag) != simdjson::SUCCESS) fail(inQuotes(key) + " is not true or false");
    return flag;
}

object asObject(element value, std::string_view what)
{
    object map;
    if (value.get_object().get(map) != simdjson::SUCCESS) fail(std::string(what) + " is not an object");
    return map;
}

array asArray(element value, std::string_view what)
{
    array list;
    if (value.get_array().get(list) != simdjson::SUCCESS) fail(std::string(what) + " is not a list");
    return list;
}

// False means only that the key is absent or null, so callers can read it as "nothing to do"; a
// value of another type throws. arrayField does the same for lists.
bool objectField(object map, std::string_view key, object& out)
{
    element value;
    if (!field(map, key, value)) return false;
    out = asObject(value, inQuotes(key));
    return true;
}

bool arrayField(object map, std::string_view key, array& out)
{
    element value;
    if (!field(map, key, value)) return false;
    out = asArray(value, inQuotes(key));
    return true;
}

std::vector<float> floats(array list, std::string_view what, float scale = 1.0f)
{
    std::vector<float> out;
    out.reserve(list.size());
    for (element value : list)
        out.push_back(toFloat(value, what) * scale);
    return out;
}

// "RRGGBBAA" or "RRGGBB".
Color4F hexColor(std::string_view hex, std::string_view what)
{
    if (hex.size() != 8 && hex.size() != 6) fail(inQuotes(what) + " is not a hex colour");
    // Six digits leave alpha at its starting 1. "80FF00" gives the bytes 128, 255 and 0, so the
    // colour is about (0.502, 1, 0, 1).
    float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        int byte = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            const char c = hex[2 * i + k];
            int digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                fail(inQuotes(what) + " is not a hex colour");
            byte = byte * 16 + digit;
        }
        channel[i] = static_cast<float>(byte) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

Color4F colorField(object map, std::string_view key)
{
    const std::string_view hex = string(map, key, "");
    return hex.empty() ? Color4F{} : hexColor(hex, key);
}

// Bone timelines by their key in the file: channels, what they drive, the value
// keys, the value a missing key means and whether the load scale applies.
struct BoneTimelineRow {
    std::string_view name;
    int channels;
    // One-channel rows repeat their property and leave the second key empty as padding; the
    // reading loop runs over `channels` entries only.
    TimelineProperty properties[2];
    std::string_view keys[2];
    float fallback;
    bool scaled;
};

// Only translations take the load scale, since angles and factors do not depend on size. A missing
// scale value means 1, which changes nothing, and the other kinds fall back to 0.
constexpr BoneTimelineRow kBoneTimelines[] = {
    {"rotate", 1, {TimelineProperty::Rotate, TimelineProperty::Rotate}, {"angle", ""}, 0.0f, false},
    {"translate", 2, {TimelineProperty::X, TimelineProperty::Y}, {"x", "y"}, 0.0f, true},
    {"translatex", 1, {TimelineProperty::X, TimelineProperty::X}, {"value", ""}, 0.0f, true},
    {"translatey", 1, {TimelineProperty::Y, TimelineProperty::Y}, {"value", ""}, 0.0f, true},
    {"scale", 2, {TimelineProperty::ScaleX, TimelineProperty::ScaleY}, {"x", "y"}, 1.0f, false},
    {"scalex", 1, {TimelineProperty::ScaleX, TimelineProperty::ScaleX}, {"value", ""}, 1.0f, false},
    {"scaley", 1, {TimelineProperty::ScaleY, TimelineProperty::ScaleY}, {"value", ""}, 1.0f, false},
    {"shear", 2, {TimelineProperty::ShearX, TimelineProperty::ShearY}, {"x", "y"}, 0.0f, false},
    {"shearx", 1, {TimelineProperty::ShearX, TimelineProperty::ShearX}, {"value", ""}, 0.0f, false},
    {"sheary", 1, {TimelineProperty::ShearY, TimelineProperty::ShearY}, {"value", ""}, 0.0f, false},
};

// Slot colour timelines: the key holding the colour (or the alpha value) and the
// channels it sets.
struct SlotTimelineRow {
    std::string_view name;
    std::string_view colorKey;
    // Limits how many of the parsed r, g, b, a values are stored, which is how an "rgb" timeline
    // leaves alpha alone. Properties beyond this count are padding.
    int channels;
    TimelineProperty properties[4];
};

constexpr TimelineProperty kRGBA[4] = {TimelineProperty::R, TimelineProperty::G, TimelineProperty::B,
                                       TimelineProperty::A};
// The two-colour kinds are read for their "light" colour only. An empty colorKey marks the row
// whose keys hold a plain number under "value".
constexpr SlotTimelineRow kSlotTimelines[] = {
    {"color", "color", 4, {kRGBA[0], kRGBA[1], kRGBA[2], kRGBA[3]}},
    {"rgba", "color", 4, {kRGBA[0], kRGBA[1], kRGBA[2], kRGBA[3]}},
    {"rgb", "color", 3, {kRGBA[0], kRGBA[1], kRGBA[2], kRGBA[2]}},
    {"alpha", "", 1, {kRGBA[3], kRGBA[3], kRGBA[3], kRGBA[3]}},
    {"twoColor", "light", 4, {kRGBA[0], kRGBA[1], kRGBA[2], kRGBA[3]}},
    {"rgba2", "light", 4, {kRGBA[0], kRGBA[1], kRGBA[2], kRGBA[3]}},
    {"rgb2", "light", 3, {kRGBA[0], kRGBA[1], kRGBA[2], kRGBA[2]}},
};

struct TransformModeRow {
    std::string_view name;
    TransformMode mode;
};

constexpr TransformModeRow kTransformModes[] = {
    {"normal", TransformMode::Normal},
    {"onlyTranslation", TransformMode::OnlyTranslation},
    {"noRotationOrReflection", TransformMode::NoRotationOrReflection},
    {"noScale", TransformMode::NoScale},
    {"noScaleOrReflection", TransformMode::NoScaleOrReflection},
};

struct BlendModeRow {
    std::string_view name;
    BlendMode mode;
};

constexpr BlendModeRow kBlendModes[] = {
    {"normal", BlendMode::Normal},
    {"additive", BlendMode::Additive},
    {"multiply", BlendMode::Multiply},
    {"screen", BlendMode::Screen},
};

// Listed so that the note can name these kinds once each; anything else gets the note about
// unknown types.
constexpr std::string_view kIgnoredAttachmentTypes[] = {"boundingbox", "path", "point", "clipping"};
constexpr std::string_view kConstraintKeys[] = {"ik", "transform", "path", "paths", "physics"};

// A 4.x bezier holds absolute (time, value) control points; make them fractions
// of the segment. A flat segment has nothing to ease.
Curve normalizedCurve(const Curve& raw, float t0, float t1, float v0, float v1)
{
    // Keys at (1, 10) and (3, 30) with control points (1.5, 10) and (2.5, 30) give dt = 2 and dv =
    // 20, so the fractions are (0.25, 0) and (0.75, 1).
    if (raw.kind != Curve::Kind::Bezier) return raw;
    const float dt = t1 - t0, dv = v1 - v0;
    // Keeps both divisors away from zero. dt is 0 when keyTime has lifted a key to the time of the
    // one before, and dv is 0 when a value is held between two keys.
    if (dt <= 0.0f || std::fabs(dv) < 1e-6f) return Curve::linear();
    return Curve::bezier((raw.cx1 - t0) / dt, (raw.cy1 - v0) / dv, (raw.cx2 - t0) / dt, (raw.cy2 - v0) / dv);
}

}  // namespace

// Holds the state of one read; a friend of SkeletonData so it can fill it in.
class SkeletonJsonReader {
  public:
    SkeletonJsonReader(SkeletonData& data, const Atlas* atlas, float scale, std::vector<std::string>& notes)
        : data_(data), atlas_(atlas), scale_(scale), notesOut_(notes)
    {
    }

    // The order matters because names are turned into indexes as they are read: bones before
    // slots, slots before skins, and skins with their links resolved, along with events, before
    // animations. The header comes first since it sets version4_, which decides how later parts
    // are read.
    void read(object root)
    {
        readHeader(root);
        readBones(root);
        readSlots(root);
        for (std::string_view key : kConstraintKeys) {
            element value;
            if (field(root, key, value)) note("constraints are ignored");
        }
        readSkins(root);
        resolveLinkedMeshes();
        readEvents(root);
        readAnimations(root);
        // With no atlas, or an empty one, every attachment goes unbound and the count would say
        // nothing new, so the note is kept for an atlas that lacks some regions.
        if (missingRegions_ > 0 && atlas_ && !atlas_->isEmpty())
            note(std::to_string(missingRegions_) + " attachment(s) have no atlas region and draw nothing");
        // Reached only when nothing threw, so a rejected file hands back its error and no notes.
        notesOut_.assign(notes_.begin(), notes_.end());
    }

  private:
    // A link waiting for its parent mesh. The mesh pointer is borrowed from the skin that owns the
    // attachment; the names are copies.
    struct LinkedMesh {
        MeshAttachment* mesh;
        int slotIndex;
        std::string skin;
        std::string parent;
    };

    // The set drops repeats, so a hundred skipped timelines give one line. It also sorts, so notes
    // come out in text order rather than file order.
    void note(std::string text) { notes_.insert(std::move(text)); }

    void readHeader(object root)
    {
        object header;
        if (!objectField(root, "skeleton", header)) return;
        data_.version_ = std::string(string(header, "spine", ""));
        data_.width_ = number(header, "width", 0.0f) * scale_;
        data_.height_ = number(header, "height", 0.0f) * scale_;
        // Looks at the first character only: a 4.x version sets the flag, a 3.8 one or a missing
        // version does not. The flag picks the curve layout, the key for a linked mesh's deform
        // setting and the value of shortestRotation.
        version4_ = !data_.version_.empty() && data_.version_[0] >= '4' && data_.version_[0] <= '9';
    }

    void readBones(object root)
    {
        array bones;
        if (!arrayField(root, "bones", bones) || bones.size() == 0) fail("it has no bones");
        for (element value : bones) {
            const object map = asObject(value, "a bone");
            element nameValue;
            std::string_view name;
            if (!field(map, "name", nameValue) || nameValue.get_string().get(name) != simdjson::SUCCESS)
                fail("a bone has no name");
            // The later bone still gets its own index, but name lookups stop at the first, so
            // children, slots and timelines that use the name attach to that one.
            if (data_.findBoneIndex(name) >= 0) note("duplicate bone names: the first of each is used");
            BoneData bone;
            bone.name = std::string(name);
            bone.index = static_cast<int>(data_.bones_.size());
            const std::string_view parent = string(map, "parent", "");
            if (!parent.empty()) {
                // Searched among the bones already read, so a parent must come before its
                // children. Every parent index is therefore lower than the child's own, which
                // rules out cycles and lets a single forward pass meet parents first.
                bone.parent = data_.findBoneIndex(parent);
                if (bone.parent < 0)
                    fail("bone " + inQuotes(name) + " names an unknown parent " + inQuotes(parent));
            }
            // Length and position take the load scale; rotation, scale and shear do not depend on
            // size.
            bone.length = number(map, "length", 0.0f) * scale_;
            bone.x = number(map, "x", 0.0f) * scale_;
            bone.y = number(map, "y", 0.0f) * scale_;
            bone.rotation = number(map, "rotation", 0.0f);
            bone.scaleX = number(map, "scaleX", 1.0f);
            bone.scaleY = number(map, "scaleY", 1.0f);
            bone.shearX = number(map, "shearX", 0.0f);
            bone.shearY = number(map, "shearY", 0.0f);
            bone.transformMode = transformMode(map);
            data_.bones_.push_back(std::move(bone));
        }
    }

    static TransformMode transformMode(object map)
    {
        // "inherit" wins over "transform" when both are present, and the two flags are consulted
        // only if neither names a mode. With inheritRotation false and inheritScale absent, the
        // result is NoRotationOrReflection.
        const std::string_view mode = string(map, "inherit", string(map, "transform", ""));
        if (mode.empty()) {
            // Older files say which parts are inherited with two flags.
            const bool rotation = boolean(map, "inheritRotation", true),
                       scale = boolean(map, "inheritScale", true);
            if (!rotation && !scale) return TransformMode::OnlyTranslation;
            if (!rotation) return TransformMode::NoRotationOrReflection;
            if (!scale) return TransformMode::NoScale;
            return TransformMode::Normal;
        }
        for (const TransformModeRow& row : kTransformModes)
            if (row.name == mode) return row.mode;
        fail("unknown transform mode " + inQuotes(mode));
    }

    void readSlots(object root)
    {
        array slots;
        if (!arrayField(root, "slots", slots)) return;
        for (element value : slots) {
            const object map = asObject(value, "a slot");
            SlotData slot;
            slot.name = std::string(string(map, "name", ""));
            if (slot.name.empty()) fail("a slot has no name");
            // The index equals the slot's position in slots_, the number by which skins, timelines
            // and draw orders refer to it.
            slot.index = static_cast<int>(data_.slots_.size());
            const std::string_view bone = string(map, "bone", "");
            slot.bone = data_.findBoneIndex(bone);
            if (slot.bone < 0)
                fail("slot " + inQuotes(slot.name) + " names an unknown bone " + inQuotes(bone));
            slot.color = colorField(map, "color");
            slot.attachmentName = std::string(string(map, "attachment", ""));
            slot.blendMode = blendMode(string(map, "blend", "normal"));
            data_.slots_.push_back(std::move(slot));
        }
    }

    static BlendMode blendMode(std::string_view name)
    {
        for (const BlendModeRow& row : kBlendModes)
            if (row.name == name) return row.mode;
        fail("unknown blend mode " + inQuotes(name));
    }

    void readSkins(object root)
    {
        element skins;
        if (!field(root, "skins", skins)) return;
        object byName;
        // Two layouts are accepted: an object keyed by skin name, or a list of objects with "name"
        // and "attachments". In the list form a skin without attachments is still created, so a
        // lookup by its name succeeds.
        if (skins.get_object().get(byName) == simdjson::SUCCESS) {
            for (auto [name, attachments] : byName) {
                const object slots = asObject(attachments, "skin " + inQuotes(name));
                readSkin(name, &slots);
            }
            return;
        }
        for (element value : asArray(skins, "\"skins\"")) {
            const object map = asObject(value, "a skin");
            const std::string_view name = string(map, "name", "");
            if (name.empty()) fail("a skin has no name");
            object attachments;
            readSkin(name, objectField(map, "attachments", attachments) ? &attachments : nullptr);
        }
    }

    void readSkin(std::string_view name, const object* slots)
    {
        auto skin = std::make_unique<Skin>(std::string(name), data_.slots_.size());
        // The skin is stored first and filled through the plain pointer. The vector may move its
        // unique_ptrs as it grows, but the Skin itself stays where it is, so this pointer and
        // defaultSkin_ remain valid.
        Skin* raw = skin.get();
        data_.skins_.push_back(std::move(skin));
        if (name == "default") data_.defaultSkin_ = raw;
        if (!slots) return;
        for (auto [slotName, entries] : *slots) {
            const int slotIndex = data_.findSlotIndex(slotName);
            if (slotIndex < 0) {
                note("skin entries for unknown slots are ignored");
                continue;
            }
            for (auto [key, value] : asObject(entries, "skin slot " + inQuotes(slotName))) {
                std::unique_ptr<Attachment> attachment =
                    readAttachment(asObject(value, "attachment " + inQuotes(key)), key, slotIndex);
                // A second attachment under the same key is dropped, and with it its link.
                const bool kept =
                    attachment && raw->addAttachment(slotIndex, std::string(key), std::move(attachment));
                if (kept && pendingLink_) linkedMeshes_.push_back(std::move(*pendingLink_));
                // Moving the value out leaves the optional engaged, so it must be reset even after
                // the link was queued. Otherwise the next attachment kept would queue a stale
                // link.
                pendingLink_.reset();
            }
        }
    }

    std::unique_ptr<Attachment> readAttachment(object map, std::string_view key, int slotIndex)
    {
        const std::string_view type = string(map, "type", "region");
        // The names fall back in a chain: name to the entry's key, then path to the name. An entry
        // "head" with neither looks for the region "head"; with the name "hat" it looks for "hat".
        const std::string name(string(map, "name", key));
        const std::string path(string(map, "path", name));
        if (type == "region") {
            auto region = std::make_unique<RegionAttachment>(name, path);
            region->x = number(map, "x", 0.0f) * scale_;
            region->y = number(map, "y", 0.0f) * scale_;
            region->scaleX = number(map, "scaleX", 1.0f);
            region->scaleY = number(map, "scaleY", 1.0f);
            region->rotation = number(map, "rotation", 0.0f);
            region->width = number(map, "width", 32.0f) * scale_;
            region->height = number(map, "height", 32.0f) * scale_;
            region->setColor(colorField(map, "color"));
            bindRegion(*region);
            return region;
        }
        if (type == "mesh" || type == "linkedmesh" || type == "skinnedmesh" || type == "weightedmesh") {
            auto mesh = std::make_unique<MeshAttachment>(name, path);
            mesh->setColor(colorField(map, "color"));
            mesh->width = number(map, "width", 0.0f) * scale_;
            mesh->height = number(map, "height", 0.0f) * scale_;
            if (type == "linkedmesh") {
                // The same setting has a different key in each format, and a missing key means
                // true.
                mesh->inheritDeform = boolean(map, version4_ ? "timelines" : "deform", true);
                const std::string_view parent = string(map, "parent", "");
                // Geometry and region wait for resolveLinkedMeshes, because the parent may sit in
                // a skin that has not been read yet. readSkin queues the link only once the skin
                // has accepted the mesh.
                pendingLink_ = LinkedMesh{mesh.get(), slotIndex, std::string(string(map, "skin", "default")),
                                          std::string(parent)};
            } else {
                readMeshGeometry(map, *mesh, key);
                bindRegion(*mesh);
            }
            return mesh;
        }
        for (std::string_view ignored : kIgnoredAttachmentTypes)
            if (type == ignored) {
                note(std::string(type) + " attachments are ignored");
                return nullptr;
            }
        note("attachments of unknown type " + inQuotes(type) + " are ignored");
        return nullptr;
    }

    void readMeshGeometry(object map, MeshAttachment& mesh, std::string_view key)
    {
        const std::string what = "mesh " + inQuotes(key);
        array list;
        if (!arrayField(map, "uvs", list)) fail(what + " has no uvs");
        mesh.regionUVs = floats(list, "uvs");
        if (mesh.regionUVs.size() % 2 != 0) fail(what + " has an odd number of uvs");
        const std::size_t vertexCount = mesh.regionUVs.size() / 2;
        // Triangle indexes are stored in 16 bits. With at most 65535 vertices the highest index is
        // 65534, which fits.
        if (vertexCount > 65535) fail(what + " has too many vertices");
        if (!arrayField(map, "vertices", list)) fail(what + " has no vertices");
        // Read without the load scale, because the weighted layout mixes counts, bone indexes and
        // weights into the same list and scaling would spoil them. Each branch below scales the
        // positions itself.
        std::vector<float> raw = floats(list, "vertices");
        // As many numbers as uvs means plain x, y pairs; any other length is read as weighted.
        // Four vertices have 8 uv numbers, so 8 vertex numbers are plain, while one bone for each
        // vertex takes 4 * (1 + 4) = 20.
        if (raw.size() == mesh.regionUVs.size()) {
            for (float& v : raw)
                v *= scale_;
            mesh.vertices = std::move(raw);
        } else {
            readWeights(raw, vertexCount, mesh, what);
        }
        if (arrayField(map, "triangles", list)) {
            if (list.size() % 3 != 0) fail(what + " has a partial triangle");
            mesh.triangles.reserve(list.size());
            for (element value : list) {
                const int index = toInt(value, "triangles");
                if (index < 0 || static_cast<std::size_t>(index) >= vertexCount)
                    fail(what + " has a triangle index out of range");
                mesh.triangles.push_back(static_cast<std::uint16_t>(index));
            }
        }
        mesh.hullLength = integer(map, "hull", 0);
    }

    // Weighted vertices: per vertex a bone count n, then n times bone, x, y, weight.
    void readWeights(const std::vector<float>& raw, std::size_t vertexCount, MeshAttachment& mesh,
                     const std::string& what)
    {
        // With scale 2, the run 2, 0, 5, 5, 0.5, 1, -3, 5, 0.5 is one vertex on two bones:
        // mesh.bones gains 2, 0, 1 and mesh.vertices gains 10, 10, 0.5, -6, 10, 0.5. So mesh.bones
        // holds a count ahead of each vertex's bone indexes, and mesh.vertices holds three floats
        // for each bone listed.
        std::size_t at = 0;
        for (std::size_t v = 0; v < vertexCount; ++v) {
            if (at >= raw.size()) fail(what + " has fewer vertices than uvs");
            const float count = raw[at++];
            // Tested while still a float, so the cast below gets a whole number that is in range.
            // No vertex may list more entries than the skeleton has bones.
            if (count < 0.0f || count != std::trunc(count) || count > static_cast<float>(data_.bones_.size()))
                fail(what + " has a bad bone count");
            const int n = static_cast<int>(count);
            mesh.bones.push_back(n);
            for (int k = 0; k < n; ++k) {
                if (at + 4 > raw.size()) fail(what + " ends inside a weighted vertex");
                const float bone = raw[at];
                if (bone < 0.0f || bone != std::trunc(bone) ||
                    bone >= static_cast<float>(data_.bones_.size()))
                    fail(what + " names a bone out of range");
                mesh.bones.push_back(static_cast<int>(bone));
                mesh.vertices.push_back(raw[at + 1] * scale_);
                mesh.vertices.push_back(raw[at + 2] * scale_);
                mesh.vertices.push_back(raw[at + 3]);
                at += 4;
            }
        }
        // Numbers left over mean that the uvs and the vertices describe different meshes, which
        // the loop alone would not notice.
        if (at != raw.size()) fail(what + " has more vertices than uvs");
    }

    void bindRegion(Attachment& attachment)
    {
        // An attachment without a region stays in its skin with a null region and is only counted;
        // read() reports the total once at the end.
        const AtlasRegion* region = atlas_ ? atlas_->findRegion(attachment.getPath()) : nullptr;
        if (!region) {
            ++missingRegions_;
            attachment.setRegion(nullptr, nullptr, false);
            return;
        }
        const AtlasPage& page = atlas_->getPages()[static_cast<std::size_t>(region->page)];
        Texture2D* texture = page.texture.get();
        // Either source is enough: the page's own flag or the loaded texture's. Without a texture
        // the page flag decides alone.
        attachment.setRegion(region, texture,
                             page.premultipliedAlpha || (texture && texture->hasPremultipliedAlpha()));
    }

    void resolveLinkedMeshes()
    {
        for (const LinkedMesh& link : linkedMeshes_) {
            // The parent is looked up by skin, by the linked mesh's own slot and by attachment
            // key, so a link may cross skins but not slots.
            const Skin* skin = data_.findSkin(link.skin);
            const Attachment* parent = skin ? skin->getAttachment(link.slotIndex, link.parent) : nullptr;
            // The type test is what permits the static_cast below. A mesh that names itself is
            // refused, since it has no geometry to copy.
            if (parent && parent->getType() == AttachmentType::Mesh && parent != link.mesh) {
                const auto* source = static_cast<const MeshAttachment*>(parent);
                link.mesh->bones = source->bones;
                link.mesh->vertices = source->vertices;
                link.mesh->regionUVs = source->regionUVs;
                link.mesh->triangles = source->triangles;
                link.mesh->hullLength = source->hullLength;
                // A source that already has a parentMesh passes it on, so a mesh linked to a
                // resolved linked mesh points at the first one directly, not at the link between.
                link.mesh->parentMesh = source->parentMesh ? source->parentMesh : source;
            } else {
                note("linked meshes without their parent mesh are ignored");
            }
            // Uses the linked mesh's own path, so it can show a different image on the parent's
            // shape. It runs for unresolved links too, and this is the one place where linked
            // meshes are bound.
            bindRegion(*link.mesh);
        }
    }

    void readEvents(object root)
    {
        object events;
        if (!objectField(root, "events", events)) return;
        for (auto [name, value] : events) {
            const object map = asObject(value, "event " + inQuotes(name));
            EventData event;
            event.name = std::string(name);
            // These values are the defaults that readEventKeys uses for keys that do not give
            // their own.
            event.intValue = integer(map, "int", 0);
            event.floatValue = number(map, "float", 0.0f);
            event.stringValue = std::string(string(map, "string", ""));
            data_.events_.push_back(std::move(event));
        }
    }

    void readAnimations(object root)
    {
        object animations;
        if (!objectField(root, "animations", animations)) return;
        for (auto [name, value] : animations) {
            const object map = asObject(value, "animation " + inQuotes(name));
            std::vector<Timeline> timelines;
            object group;
            if (objectField(map, "bones", group)) readBoneTimelines(group, timelines);
            if (objectField(map, "slots", group)) readSlotTimelines(group, timelines);
            // "ffd" is tried only when "deform" is absent. Both hold the key lists directly under
            // the attachment, unlike "attachments" below, hence the different last argument.
            if (objectField(map, "deform", group) || objectField(map, "ffd", group))
                readDeforms(group, timelines, false);
            if (objectField(map, "attachments", group)) readDeforms(group, timelines, true);
            array list;
            if (arrayField(map, "drawOrder", list) || arrayField(map, "draworder", list))
                timelines.push_back(readDrawOrder(list));
            std::vector<EventKey> events;
            if (arrayField(map, "events", list)) events = readEventKeys(list);
            for (std::string_view key : kConstraintKeys) {
                element ignored;
                if (field(map, key, ignored)) note("constraint timelines are ignored");
            }
            data_.animations_.emplace_back(std::string(name), std::move(timelines), std::move(events),
                                           lastKeyTime(value));
        }
    }

    // The last key time anywhere in an animation: keys are the objects of a timeline's array, at
    // whatever depth the format nests timelines (bones, slots, constraints, deforms by skin, slot
    // and attachment). Every timeline counts toward the length, applied here or not, so an
    // animation whose last key is a constraint's does not end or loop early.
    static float lastKeyTime(element value, int depth = 0)
    {
        float last = 0.0f;
        // The animation object is depth 0. The deepest layout read here, attachments, skin, slot,
        // attachment, deform, has its key list at depth 5, so the limit only cuts off data nested
        // further than that and bounds the recursion.
        if (depth > 6) return last;
        array keys;
        object map;
        if (value.get_array().get(keys) == simdjson::SUCCESS) {
            // A key time is read as a bone key's is, on every timeline: one that is not a number
            // or lies outside the float range refuses the file.
            for (element key : keys) {
                object keyMap;
                element time;
                // A key without a time, or with a negative one, leaves the result as it is.
                // keyTime only lifts a key to 0 or to an earlier key's time, so the largest raw
                // time matches the largest stored one.
                if (key.get_object().get(keyMap) == simdjson::SUCCESS && field(keyMap, "time", time))
                    last = std::max(last, toFloat(time, "time"));
            }
        } else if (value.get_object().get(map) == simdjson::SUCCESS) {
            for (auto [key, child] : map)
                last = std::max(last, lastKeyTime(child, depth + 1));
        }
        return last;
    }

    // Key times: never negative, never running backwards.
    float keyTime(object key, const Timeline& timeline) const
    {
        // Times 0.5, 0.3, 0.8 are stored as 0.5, 0.5, 0.8. Callers use this as the argument of
        // push_back, which is evaluated before the vector grows, so back() is still the previous
        // key.
        const float time = std::max(number(key, "time", 0.0f), 0.0f);
        return timeline.times.empty() ? time : std::max(time, timeline.times.back());
    }

    // The curve from this key to the next, for each channel; 4.x beziers stay
    // absolute here and are made relative once the next key is known.
    void readCurve(object key, int channels, const float* valueScale, std::vector<Curve>& out) const
    {
        // Every branch appends exactly `channels` curves, even for a key without one. finishCurves
        // relies on that when it indexes by frame * channels + channel.
        element curve;
        if (!field(key, "curve", curve)) {
            out.insert(out.end(), static_cast<std::size_t>(channels), Curve::linear());
            return;
        }
        std::string_view kind;
        if (curve.get_string().get(kind) == simdjson::SUCCESS) {
            out.insert(out.end(), static_cast<std::size_t>(channels),
                       kind == "stepped" ? Curve::stepped() : Curve::linear());
            return;
        }
        array list;
        if (curve.get_array().get(list) == simdjson::SUCCESS) {
            const std::vector<float> n = floats(list, "curve");
            for (int c = 0; c < channels; ++c) {
                // In 4.x each channel has its own four numbers, so the second channel starts at 4;
                // in older files one set of four serves all channels. A list too short for a
                // channel makes that channel linear.
                const std::size_t at = version4_ ? static_cast<std::size_t>(c) * 4 : 0;
                if (at + 4 > n.size()) {
                    out.push_back(Curve::linear());
                } else if (version4_) {
                    // The control values need the same scale as the key values they are compared
                    // with later. With scale 2 a key value of 10 is stored as 20, so a control
                    // value of 10 must become 20 as well.
                    const float s = valueScale[c];
                    out.push_back({Curve::Kind::Bezier, n[at], n[at + 1] * s, n[at + 2], n[at + 3] * s});
                } else {
                    out.push_back(Curve::bezier(n[at], n[at + 1], n[at + 2], n[at + 3]));
                }
            }
            return;
        }
        // The 3.8 form: the first control value in "curve", the others in c2, c3, c4.
        const Curve bezier = Curve::bezier(toFloat(curve, "curve"), number(key, "c2", 0.0f),
                                           number(key, "c3", 1.0f), number(key, "c4", 1.0f));
        out.insert(out.end(), static_cast<std::size_t>(channels), bezier);
    }

    void finishCurves(Timeline& timeline) const
    {
        if (!version4_) return;
        const std::size_t n = static_cast<std::size_t>(std::max(timeline.channels, 1));
        // The last key has no segment after it, so its curve stays as read. Writing frame + 1 <
        // size, not frame < size - 1, keeps an empty timeline from wrapping the unsigned size.
        for (std::size_t frame = 0; frame + 1 < timeline.times.size(); ++frame)
            for (std::size_t c = 0; c < n; ++c) {
                Curve& curve = timeline.curves[frame * n + c];
                // Deform keys store whole vertex lists and no single value, so their curve eases a
                // progress that runs from 0 at one key to 1 at the next.
                const bool percent = timeline.kind == TimelineKind::Deform;
                const float v0 = percent ? 0.0f : timeline.values[frame * n + c];
                const float v1 = percent ? 1.0f : timeline.values[(frame + 1) * n + c];
                curve = normalizedCurve(curve, timeline.times[frame], timeline.times[frame + 1], v0, v1);
            }
    }

    void readBoneTimelines(object bones, std::vector<Timeline>& out)
    {
        for (auto [boneName, value] : bones) {
            const int bone = data_.findBoneIndex(boneName);
            if (bone < 0) {
                note("timelines of unknown bones are ignored");
                continue;
            }
            for (auto [type, keys] : asObject(value, "bone timelines " + inQuotes(boneName))) {
                const BoneTimelineRow* row = nullptr;
                for (const BoneTimelineRow& candidate : kBoneTimelines)
                    if (candidate.name == type) row = &candidate;
                if (!row) {
                    note("bone timelines of unknown type are ignored");
                    continue;
                }
                Timeline timeline;
                timeline.kind = TimelineKind::Bone;
                timeline.target = bone;
                timeline.channels = row->channels;
                // The last two entries are filler, as no row in kBoneTimelines has more than two
                // channels.
                timeline.properties = {row->properties[0], row->properties[1], row->properties[0],
                                       row->properties[0]};
                timeline.shortestRotation = !version4_;
                const float s = row->scaled ? scale_ : 1.0f;
                const float valueScale[2] = {s, s};
                for (element keyValue : asArray(keys, "timeline " + inQuotes(type))) {
                    const object key = asObject(keyValue, "a key");
                    timeline.times.push_back(keyTime(key, timeline));
                    for (int c = 0; c < row->channels; ++c) {
                        const std::string_view name = row->keys[c];
                        // For one-channel rows "value" wins over the row's own key: {"angle": 30}
                        // gives 30, adding "value": 45 gives 45, and with neither the row's
                        // fallback is used.
                        const float fallback = number(key, name, row->fallback);
                        timeline.values.push_back(
                            (row->channels == 1 ? number(key, "value", fallback) : fallback) * s);
                    }
                    readCurve(key, row->channels, valueScale, timeline.curves);
                }
                finishCurves(timeline);
                // A timeline without keys is dropped, so every bone timeline passed on has at
                // least one time.
                if (!timeline.times.empty()) out.push_back(std::move(timeline));
            }
        }
    }

    void readSlotTimelines(object slots, std::vector<Timeline>& out)
    {
        static constexpr float kNoScale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (auto [slotName, value] : slots) {
            const int slot = data_.findSlotIndex(slotName);
            if (slot < 0) {
                note("timelines of unknown slots are ignored");
                continue;
            }
            for (auto [type, keys] : asObject(value, "slot timelines " + inQuotes(slotName))) {
                Timeline timeline;
                timeline.target = slot;
                const array list = asArray(keys, "timeline " + inQuotes(type));
                // Handled ahead of the table because these keys hold names, with no values or
                // curves. A null or missing name still adds an empty entry, which keeps names in
                // step with times.
                if (type == "attachment") {
                    timeline.kind = TimelineKind::Attachment;
                    for (element keyValue : list) {
                        const object key = asObject(keyValue, "a key");
                        timeline.times.push_back(keyTime(key, timeline));
                        timeline.names.emplace_back(string(key, "name", ""));
                    }
                    if (!timeline.times.empty()) out.push_back(std::move(timeline));
                    continue;
                }
                const SlotTimelineRow* row = nullptr;
                for (const SlotTimelineRow& candidate : kSlotTimelines)
                    if (candidate.name == type) row = &candidate;
                if (!row) {
                    note("slot timelines of unknown type are ignored");
                    continue;
                }
                timeline.kind = TimelineKind::SlotColor;
                timeline.channels = row->channels;
                std::copy(std::begin(row->properties), std::end(row->properties),
                          timeline.properties.begin());
                for (element keyValue : list) {
                    const object key = asObject(keyValue, "a key");
                    timeline.times.push_back(keyTime(key, timeline));
                    if (row->colorKey.empty()) {
                        timeline.values.push_back(number(key, "value", 1.0f));
                    } else {
                        const Color4F c = colorField(key, row->colorKey);
                        const float channel[4] = {c.r, c.g, c.b, c.a};
                        // Stores only as many values as the row has channels: for "rgb" a colour
                        // (0.2, 0.4, 0.6, 1) adds 0.2, 0.4, 0.6, so each key takes three places in
                        // values.
                        timeline.values.insert(timeline.values.end(), channel, channel + row->channels);
                    }
                    readCurve(key, row->channels, kNoScale, timeline.curves);
                }
                finishCurves(timeline);
                if (!timeline.times.empty()) out.push_back(std::move(timeline));
            }
        }
    }

    // 3.x: skin -> slot -> attachment -> keys; 4.x: the same with the keys under "deform".
    void readDeforms(object skins, std::vector<Timeline>& out, bool nested)
    {
        static constexpr float kNoScale[1] = {1.0f};
        for (auto [skinName, slotsValue] : skins) {
            const Skin* skin = data_.findSkin(skinName);
            for (auto [slotName, attachmentsValue] :
                 asObject(slotsValue, "deform skin " + inQuotes(skinName))) {
                const int slot = data_.findSlotIndex(slotName);
                for (auto [attachmentName, keysValue] :
                     asObject(attachmentsValue, "deform slot " + inQuotes(slotName))) {
                    element keys = keysValue;
                    // An attachment may carry other timelines here, so one without "deform" is
                    // passed over without a note.
                    if (nested && !field(asObject(keysValue, "attachment timelines"), "deform", keys))
                        continue;
                    // An unknown skin or slot gives a null attachment, so those cases share one
                    // note with unknown attachments and with kinds that have no vertices to
                    // deform.
                    const Attachment* attachment =
                        skin && slot >= 0 ? skin->getAttachment(slot, attachmentName) : nullptr;
                    if (!attachment || attachment->getType() != AttachmentType::Mesh) {
                        note("deform keys of unknown meshes are ignored");
                        continue;
                    }
                    const auto* mesh = static_cast<const MeshAttachment*>(attachment);
                    Timeline timeline;
                    timeline.kind = TimelineKind::Deform;
                    timeline.target = slot;
                    // Borrowed from the skin that owns the mesh, so the timeline must not outlive
                    // the skins.
                    timeline.attachment = mesh;
                    timeline.channels = 1;
                    for (element keyValue : asArray(keys, "deform keys")) {
                        const object key = asObject(keyValue, "a key");
                        timeline.times.push_back(keyTime(key, timeline));
                        timeline.deforms.push_back(deformKey(key, mesh->getDeformLength()));
                        readCurve(key, 1, kNoScale, timeline.curves);
                    }
                    finishCurves(timeline);
                    if (!timeline.times.empty()) out.push_back(std::move(timeline));
                }
            }
        }
    }

    // Returns either an empty list or exactly `length` values. With length 8, offset 2 and three
    // numbers, entries 2 to 4 are filled and the rest stay 0. Keys without "vertices" and keys
    // that run past the mesh give the empty list, so the timeline still has one entry for each
    // time.
    std::vector<float> deformKey(object key, std::size_t length)
    {
        array list;
        if (!arrayField(key, "vertices", list)) return {};
        const int offset = integer(key, "offset", 0);
        if (offset < 0 || static_cast<std::size_t>(offset) + list.size() > length) {
            note("deform keys longer than their mesh are ignored");
            return {};
        }
        std::vector<float> deform(length, 0.0f);
        std::size_t at = static_cast<std::size_t>(offset);
        for (element value : list)
            deform[at++] = toFloat(value, "vertices") * scale_;
        return deform;
    }

    Timeline readDrawOrder(array keys)
    {
        Timeline timeline;
        timeline.kind = TimelineKind::DrawOrder;
        for (element keyValue : keys) {
            const object key = asObject(keyValue, "a draw-order key");
            timeline.times.push_back(keyTime(key, timeline));
            array offsets;
            // A key without offsets stores an empty list, the same mark for the setup order that
            // drawOrder returns for an unusable one.
            timeline.drawOrders.push_back(arrayField(key, "offsets", offsets) ? drawOrder(offsets)
                                                                              : std::vector<int>{});
        }
        return timeline;
    }

    // Slots listed move by their offset from the setup order; the others keep
    // their relative order in the places left. Unusable lists give the setup order.
    std::vector<int> drawOrder(array offsets)
    {
        // With four slots and slot 0 moved by 2, order becomes -1, -1, 0, -1 and unchanged becomes
        // 1, 2, 3. Filling the gaps from the back gives 1, 2, 0, 3, where the position is the
        // place in the order and the number is the slot.
        const int count = static_cast<int>(data_.slots_.size());
        std::vector<int> order(static_cast<std::size_t>(count), -1);
        std::vector<int> unchanged;
        int original = 0;
        for (element value : offsets) {
            const object entry = asObject(value, "a draw-order offset");
            const int slot = data_.findSlotIndex(string(entry, "slot", ""));
            const int offset = integer(entry, "offset", 0);
            const long target = static_cast<long>(slot) + offset;
            // `original` is the lowest slot not yet handled, so a slot below it is unknown (-1),
            // repeated or listed out of slot order. The remaining tests demand a place that exists
            // and is still free.
            if (slot < original || target < 0 || target >= count ||
                order[static_cast<std::size_t>(target)] != -1) {
                note("unusable draw-order keys are ignored");
                return {};
            }
            while (original != slot)
                unchanged.push_back(original++);
            order[static_cast<std::size_t>(target)] = original++;
        }
        while (original < count)
            unchanged.push_back(original++);
        // Each slot went either into order or into unchanged, so there are exactly as many gaps as
        // slots left and back() never meets an empty vector. Running backwards suits pop_back and
        // keeps their relative order.
        for (std::size_t i = order.size(); i-- > 0;)
            if (order[i] == -1) {
                order[i] = unchanged.back();
                unchanged.pop_back();
            }
        return order;
    }

    std::vector<EventKey> readEventKeys(array keys)
    {
        std::vector<EventKey> events;
        for (element value : keys) {
            const object key = asObject(value, "an event key");
            const int index = data_.findEventIndex(string(key, "name", ""));
            if (index < 0) {
                note("keys of unknown events are ignored");
                continue;
            }
            const EventData& event = data_.events_[static_cast<std::size_t>(index)];
            EventKey out;
            out.time = std::max(number(key, "time", 0.0f), 0.0f);
            out.event = index;
            // The key's own value wins, otherwise the event's default applies: an event with int 3
            // gives 3 to each key that has no "int".
            out.intValue = integer(key, "int", event.intValue);
            out.floatValue = number(key, "float", event.floatValue);
            out.stringValue = std::string(string(key, "string", event.stringValue));
            events.push_back(std::move(out));
        }
        return events;
    }

    SkeletonData& data_;
    const Atlas* atlas_;
    float scale_;
    // Stays false when the file has no header or version, and such a file is read in the older
    // layouts.
    bool version4_ = false;
    std::vector<LinkedMesh> linkedMeshes_;
    std::optional<LinkedMesh> pendingLink_;  // set by readAttachment for a linked mesh
    int missingRegions_ = 0;
    std::set<std::string> notes_;
    std::vector<std::string>& notesOut_;
};

// On false the data may be partly filled, so the caller has to clear it, as createWithJson does.
// `error` is set in that case and `notes` is left alone.
bool SkeletonJson::read(SkeletonData& data, std::string_view json, const Atlas* atlas, float scale,
                        std::string& error, std::vector<std::string>& notes)
{
    // A NaN or infinite scale would spread into every position and size; 1 keeps them as the file
    // gives them. Zero and negative scales pass through unchanged.
    if (!std::isfinite(scale)) scale = 1.0f;
    // Must live until the read is over, because the elements and string views that the reader
    // walks point into its storage.
    simdjson::dom::parser parser;
    element root;
    // simdjson may read a little past the end of its input, so the text is copied into a buffer
    // with the padding it needs.
    const simdjson::padded_string padded(json);
    if (const auto code = parser.parse(padded).get(root); code != simdjson::SUCCESS) {
        error = std::string("not JSON: ") + simdjson::error_message(code);
        return false;
    }
    object map;
    if (root.get_object().get(map) != simdjson::SUCCESS) {
        error = "the top level is not an object";
        return false;
    }
    try {
        SkeletonJsonReader(data, atlas, scale, notes).read(map);
    } catch (const Malformed& malformed) {
        error = malformed.what;
        return false;
    }
    return true;
}

}  // namespace engine
