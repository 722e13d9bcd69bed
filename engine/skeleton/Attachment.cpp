/*
 * Stores what identifies an attachment and binds it to an atlas region.
 */
#include "engine/skeleton/Attachment.hpp"

#include <utility>

namespace engine {

Attachment::Attachment(AttachmentType type, std::string name, std::string path)
    : type_(type), name_(std::move(name)), path_(std::move(path))
{
}

Attachment::~Attachment() = default;

void Attachment::setRegion(const AtlasRegion* region, Texture2D* texture, bool premultipliedAlpha)
{
    region_ = region;
    // Without a region the texture is dropped too.
    texture_ = region ? texture : nullptr;
    premultipliedAlpha_ = premultipliedAlpha;
    // Comes last so the override sees the new region_.
    updateUVs();
}

}  // namespace engine
