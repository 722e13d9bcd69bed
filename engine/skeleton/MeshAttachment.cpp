/*
 * Computes a mesh's skeleton-space vertices and its texture coordinates on the atlas page.
 * Positions are worked out anew on each call from the current bone transforms and the slot's
 * deform, while texture coordinates stay cached in uvs_ until updateUVs runs again. Both loops
 * take their vertex count from regionUVs, so the geometry arrays must be filled in and agree with
 * each other first.
 */
#include "engine/skeleton/MeshAttachment.hpp"

#include "engine/skeleton/Atlas.hpp"
#include "engine/skeleton/Bone.hpp"
#include "engine/skeleton/Skeleton.hpp"
#include "engine/skeleton/Slot.hpp"

namespace engine {

MeshAttachment::MeshAttachment(std::string name, std::string path)
    : Attachment(AttachmentType::Mesh, std::move(name), std::move(path))
{
}

std::size_t MeshAttachment::getDeformLength() const
{
    // The weight has no deform value: 12 floats are 4 influences of x, y, weight and give a length
    // of 8.
    return isWeighted() ? vertices.size() / 3 * 2 : vertices.size();
}

bool MeshAttachment::appliesDeform(const Attachment* timelineAttachment) const
{
    // Matches by identity and looks one level up only; a key made for the parent's own parent does
    // not count.
    return timelineAttachment == this || (inheritDeform && parentMesh == timelineAttachment);
}

void MeshAttachment::computeWorldVertices(const Skeleton& skeleton, const Slot& slot, Vec2* out) const
{
    const std::vector<float>& deform = slot.getDeform();
    // A deform of any other length, such as an empty one, is ignored as a whole, which keeps the
    // indexing below within its bounds.
    const bool deformed = deform.size() == getDeformLength();
    const std::size_t count = getVertexCount();
    if (!isWeighted()) {
        const Bone& bone = slot.getBone();
        for (std::size_t i = 0; i < count; ++i) {
            Vec2 local{vertices[2 * i], vertices[2 * i + 1]};
            if (deformed) local += Vec2{deform[2 * i], deform[2 * i + 1]};
            out[i] = bone.localToWorld(local);
        }
        return;
    }
    const std::vector<Bone>& skeletonBones = skeleton.getBones();
    // Three cursors walk differently packed arrays: b steps over each count and bone index, v
    // moves 3 floats and d 2 per influence. After a first vertex with 2 influences they stand at b
    // = 3, v = 6, d = 4.
    std::size_t b = 0, v = 0, d = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Vec2 sum;
        const std::size_t influences = static_cast<std::size_t>(bones[b++]);
        for (std::size_t k = 0; k < influences; ++k, ++b, v += 3, d += 2) {
            Vec2 local{vertices[v], vertices[v + 1]};
            if (deformed) local += Vec2{deform[d], deform[d + 1]};
            // Each influence has its own position in its own bone's space. Weights are used as
            // stored, so they must add up to 1 per vertex.
            sum += skeletonBones[static_cast<std::size_t>(bones[b])].localToWorld(local) * vertices[v + 2];
        }
        out[i] = sum;
    }
}

void MeshAttachment::updateUVs()
{
    const std::size_t count = getVertexCount();
    uvs_.resize(count);
    // Mesh texture coordinates cover the original image; map them onto the packed
    // part, which may have lost whitespace and may lie rotated in the page.
    float originalW = 1.0f, originalH = 1.0f, packedW = 1.0f, packedH = 1.0f, left = 0.0f, top = 0.0f;
    if (region_ && region_->width > 0 && region_->height > 0) {
        originalW = static_cast<float>(region_->originalWidth);
        originalH = static_cast<float>(region_->originalHeight);
        packedW = static_cast<float>(region_->width);
        packedH = static_cast<float>(region_->height);
        left = region_->offsetX;
        // The offset counts from the bottom but v runs down. With an original height of 100, a
        // packed height of 60 and an offset of 10, top is 30, so v = 0.3 maps to 0 and v = 0.9 to
        // 1.
        top = originalH - packedH - region_->offsetY;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const float sx = (regionUVs[2 * i] * originalW - left) / packedW;
        const float sy = (regionUVs[2 * i + 1] * originalH - top) / packedH;
        uvs_[i] = region_ ? region_->pageUV(sx, sy) : Vec2{sx, sy};
    }
}

}  // namespace engine
