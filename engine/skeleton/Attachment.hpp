#pragma once
// What a slot shows: the common part of region and mesh attachments. An attachment
// belongs to a skin of the skeleton data and is shared by every skeleton made from it.

#include "engine/core/Color.hpp"

#include <string>

namespace engine {

struct AtlasRegion;
class Texture2D;

enum class AttachmentType { Region, Mesh };

class Attachment {
  public:
    virtual ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    AttachmentType getType() const { return type_; }
    // The name under which the skin holds it (what slots and timelines ask for).
    const std::string& getName() const { return name_; }
    // The atlas region it was looked up by.
    const std::string& getPath() const { return path_; }
    const Color4F& getColor() const { return color_; }
    void setColor(const Color4F& color) { color_ = color; }

    // nullptr when the atlas has no such region: the attachment keeps its geometry
    // (bounding box) but draws nothing.
    const AtlasRegion* getRegion() const { return region_; }
    // The page texture; nullptr when the page image is missing.
    Texture2D* getTexture() const { return texture_; }
    bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
    // Binds the atlas region (both may be nullptr) and recomputes texture coordinates.
    void setRegion(const AtlasRegion* region, Texture2D* texture, bool premultipliedAlpha);

  protected:
    Attachment(AttachmentType type, std::string name, std::string path);
    virtual void updateUVs() = 0;

    const AtlasRegion* region_ = nullptr;

  private:
    AttachmentType type_;
    std::string name_;
    std::string path_;
    Color4F color_;
    Texture2D* texture_ = nullptr;
    bool premultipliedAlpha_ = false;
};

}  // namespace engine
