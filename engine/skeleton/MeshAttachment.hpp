#pragma once
// A textured triangle mesh. Unweighted meshes keep their vertices in the slot's
// bone space; weighted meshes bind each vertex to several bones with weights.

#include "engine/core/Geometry.hpp"
#include "engine/skeleton/Attachment.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class Skeleton;
class Slot;

class MeshAttachment : public Attachment {
  public:
    MeshAttachment(std::string name, std::string path);

    // Unweighted: x, y per vertex, `bones` empty. Weighted: for each vertex, `bones`
    // holds the influence count n then n bone indices, and `vertices` holds x, y,
    // weight for each of those influences.
    std::vector<int> bones;
    std::vector<float> vertices;
    std::vector<float> regionUVs;          // u, v per vertex over the original image, v down
    std::vector<std::uint16_t> triangles;  // three vertex indices per triangle
    int hullLength = 0;
    float width = 0.0f, height = 0.0f;
    // A linked mesh shares its parent's geometry; with `inheritDeform` it also
    // follows the parent's deform keys.
    const MeshAttachment* parentMesh = nullptr;
    bool inheritDeform = false;

    std::size_t getVertexCount() const { return regionUVs.size() / 2; }
    bool isWeighted() const { return !bones.empty(); }
    // Number of floats a deform key holds: two per vertex, or per influence when weighted.
    std::size_t getDeformLength() const;
    // Whether deform keys made for `timelineAttachment` drive this mesh.
    bool appliesDeform(const Attachment* timelineAttachment) const;
    // Vertices in skeleton space (getVertexCount() of them), with the slot's deform.
    void computeWorldVertices(const Skeleton& skeleton, const Slot& slot, Vec2* out) const;
    // Page texture coordinates (v down), one per vertex.
    const std::vector<Vec2>& getUVs() const { return uvs_; }
    // Rebuilds the texture coordinates after the geometry was filled in.
    void refreshUVs() { updateUVs(); }

  protected:
    void updateUVs() override;

  private:
    std::vector<Vec2> uvs_;
};

}  // namespace engine
