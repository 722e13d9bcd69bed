/*
 * Runs one input through the skeleton reader or the atlas reader and then uses the result as a
 * program would: playing each animation, switching skins, computing vertices and looking up
 * regions. Nothing is compared, as the only outcome of interest is whether the code gets through.
 * Input that is refused gives empty data, for which the loops simply do nothing.
 */
#pragma once
// What the fuzz targets and the fixture replay test do with one input: read it and
// drive everything the data can reach, so a bad file shows up as a crash here.

#include "engine/core/Geometry.hpp"
#include "engine/core/Log.hpp"
#include "engine/skeleton/AnimationState.hpp"
#include "engine/skeleton/Atlas.hpp"
#include "engine/skeleton/MeshAttachment.hpp"
#include "engine/skeleton/RegionAttachment.hpp"
#include "engine/skeleton/Skeleton.hpp"
#include "engine/skeleton/SkeletonData.hpp"
#include "engine/skeleton/Skin.hpp"

#include <string_view>
#include <vector>

namespace skeletonfuzz {

// Region names match those of the tiny skeleton, so inputs derived from it find regions. arm is
// rotated and glow is trimmed, 14 of 16 pixels with an offset of 1, which brings both layouts into
// play.
inline constexpr std::string_view kAtlas =
    "fuzz.png\nsize: 64,64\nbody\n  xy: 0, 0\n  size: 40, 50\narm\n  rotate: true\n  xy: 40, 0\n  size: 20, "
    "10\n"
    "glow\n  xy: 0, 50\n  size: 14, 14\n  orig: 16, 16\n  offset: 1, 1\n";

// Poses every attachment of every slot the way drawing and bounding boxes do.
inline void touchAttachments(const engine::Skeleton& skeleton)
{
    // Shared by all meshes and resized for each, since computeWorldVertices() writes
    // getVertexCount() entries.
    std::vector<engine::Vec2> vertices;
    for (const engine::Slot* slot : skeleton.getDrawOrder()) {
        const engine::Attachment* attachment = slot->getAttachment();
        if (!attachment) continue;
        if (attachment->getType() == engine::AttachmentType::Region) {
            engine::Vec2 corners[4];
            static_cast<const engine::RegionAttachment*>(attachment)
                ->computeWorldVertices(slot->getBone(), corners);
        } else {
            // Whatever is not a region is cast to a mesh, so a new attachment type needs its own
            // branch here.
            const auto* mesh = static_cast<const engine::MeshAttachment*>(attachment);
            vertices.resize(mesh->getVertexCount());
            mesh->computeWorldVertices(skeleton, *slot, vertices.data());
        }
    }
}

// Fuzzing runs millions of inputs: their log lines go nowhere.
inline void silenceLog()
{
    // A static initialiser runs once per process, so calling this for every input costs next to
    // nothing. The run functions do not call it themselves.
    static const bool silenced = [] {
        engine::Log::setSink([](const engine::LogRecord&) {});
        return true;
    }();
    (void)silenced;
}

inline void runSkeletonJson(std::string_view json)
{
    engine::RefPtr<engine::Atlas> atlas(engine::Atlas::createWithText(kAtlas, "", false, "fuzz.atlas"));
    // Declared before the skeleton and the state built from it, so it is destroyed after them.
    engine::RefPtr<engine::SkeletonData> data(
        engine::SkeletonData::createWithJson(json, atlas.get(), 1.0f, "fuzz.json"));
    engine::Skeleton skeleton(data.get());
    engine::AnimationState state(data.get());
    for (const engine::AnimationClip& animation : data->getAnimations()) {
        state.setAnimation(0, animation, true);
        state.addAnimation(1, animation, false, 0.0f);
        for (int frame = 0; frame < 4; ++frame) {
            // Four steps cover 4/3 of the clip plus 0.04 s, so track 0 passes its end and loops.
            // The added 0.01 moves time on even when the duration is 0.
            state.update(animation.getDuration() / 3.0f + 0.01f);
            state.apply(skeleton);
            // Has to follow apply() and precede touchAttachments(), which reads the bones' world
            // transforms.
            skeleton.updateWorldTransform();
            touchAttachments(skeleton);
        }
    }
    for (const auto& skin : data->getSkins()) {
        skeleton.setSkin(skin->getName());
        // Comes after setSkin(), so the setup attachments are looked up in the new skin.
        skeleton.setToSetupPose();
        skeleton.updateWorldTransform();
        touchAttachments(skeleton);
    }
}

// No page image is loaded. Each region is asked for a page coordinate and looked up by its own
// name, with the results dropped.
inline void runAtlas(std::string_view text)
{
    engine::RefPtr<engine::Atlas> atlas(engine::Atlas::createWithText(text, "", false, "fuzz.atlas"));
    for (const engine::AtlasRegion& region : atlas->getRegions()) {
        (void)region.pageUV(0.5f, 0.5f);
        (void)atlas->findRegion(region.name);
    }
}

}  // namespace skeletonfuzz
