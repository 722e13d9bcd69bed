/*
 * Places a textured rectangle in its bone's space and finds the page coordinates of its corners.
 * The placement fields and the region are boiled down to four cached corners and four cached
 * texture coordinates, so the work left per frame is one bone transform per corner. Changing a
 * placement field has no effect until updateOffset runs.
 */
#include "engine/skeleton/RegionAttachment.hpp"

#include "engine/skeleton/Atlas.hpp"
#include "engine/skeleton/Bone.hpp"

#include <cmath>

namespace engine {
namespace {

// Corner order everywhere: bottom-left, bottom-right, top-right, top-left; as
// fractions of the packed image, x right and y down.
constexpr Vec2 kCornerFractions[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};

}  // namespace

RegionAttachment::RegionAttachment(std::string name, std::string path)
    : Attachment(AttachmentType::Region, std::move(name), std::move(path))
{
    // The size is still zero here, so all corners coincide until updateOffset runs with the real
    // placement.
    computeUVs();
    updateOffset();
}

void RegionAttachment::updateOffset()
{
    // The attachment's width x height stands for the whole original image; the
    // packed part sits inside it at the stripped offsets.
    float packedW = width, packedH = height, originalW = width, originalH = height;
    float offsetX = 0.0f, offsetY = 0.0f;
    if (region_ && region_->originalWidth > 0 && region_->originalHeight > 0) {
        packedW = static_cast<float>(region_->width);
        packedH = static_cast<float>(region_->height);
        originalW = static_cast<float>(region_->originalWidth);
        originalH = static_cast<float>(region_->originalHeight);
        offsetX = region_->offsetX;
        offsetY = region_->offsetY;
    }
    // Units per image pixel; a zero original size gives 0 instead of a division by zero. With
    // width 200, an original of 100, scaleX 1, offsetX 10 and a packed width of 60, sx is 2, left
    // is -100 + 20 = -80 and right is 40.
    const float sx = originalW != 0.0f ? width / originalW * scaleX : 0.0f;
    const float sy = originalH != 0.0f ? height / originalH * scaleY : 0.0f;
    const float left = -width * 0.5f * scaleX + offsetX * sx;
    const float bottom = -height * 0.5f * scaleY + offsetY * sy;
    const float right = left + packedW * sx;
    const float top = bottom + packedH * sy;
    const float radians = degreesToRadians(rotation);
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 c = corners[i];
        // Rotation turns around the centre of the original image, not of the packed part, and the
        // position is added last.
        offset_[static_cast<std::size_t>(i)] = {x + c.x * cosine - c.y * sine, y + c.x * sine + c.y * cosine};
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, Vec2 out[4]) const
{
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = bone.localToWorld(offset_[i]);
}

void RegionAttachment::updateUVs()
{
    computeUVs();
    // Another region may be trimmed differently, so the corners must follow along with the texture
    // coordinates.
    updateOffset();
}

void RegionAttachment::computeUVs()
{
    for (std::size_t i = 0; i < 4; ++i) {
        // Shares its index order with offset_, so uvs_[i] belongs to corner i. Without a region
        // the plain fractions are kept.
        const Vec2 f = kCornerFractions[i];
        uvs_[i] = region_ ? region_->pageUV(f.x, f.y) : f;
    }
}

}  // namespace engine
