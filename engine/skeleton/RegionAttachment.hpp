#pragma once
// A textured rectangle placed in its bone's space: position, rotation, scale and
// size of the original image; whitespace the packer stripped is accounted for.

#include "engine/core/Geometry.hpp"
#include "engine/skeleton/Attachment.hpp"

#include <array>

namespace engine {

class Bone;

class RegionAttachment : public Attachment {
  public:
    RegionAttachment(std::string name, std::string path);

    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float width = 0.0f, height = 0.0f;

    // Recomputes the corners after the placement fields or the region changed.
    void updateOffset();
    // Corners in skeleton space, in the order bottom-left, bottom-right, top-right, top-left.
    void computeWorldVertices(const Bone& bone, Vec2 out[4]) const;
    // Page texture coordinates (v down) of the same corners.
    const std::array<Vec2, 4>& getUVs() const { return uvs_; }

  protected:
    void updateUVs() override;

  private:
    void computeUVs();

    std::array<Vec2, 4> offset_{};
    std::array<Vec2, 4> uvs_{};
};

}  // namespace engine
