#pragma once
// One bone of a skeleton instance: its local pose (set by animations or by hand)
// and the world transform computed from it and the parent chain. "World" here is
// the skeleton's own space, whose origin is the skeleton node's position.

#include "engine/core/Geometry.hpp"
#include "engine/skeleton/BoneData.hpp"

namespace engine {

class Bone {
  public:
    Bone(const BoneData& data, Bone* parent);

    const BoneData& getData() const { return *data_; }
    Bone* getParent() const { return parent_; }

    void setToSetupPose();
    // Recomputes the world transform; the parent's must be current.
    void updateWorldTransform();

    float getX() const { return x_; }
    void setX(float x) { x_ = x; }
    float getY() const { return y_; }
    void setY(float y) { y_ = y; }
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    float getScaleX() const { return scaleX_; }
    void setScaleX(float scale) { scaleX_ = scale; }
    float getScaleY() const { return scaleY_; }
    void setScaleY(float scale) { scaleY_ = scale; }
    float getShearX() const { return shearX_; }
    void setShearX(float degrees) { shearX_ = degrees; }
    float getShearY() const { return shearY_; }
    void setShearY(float degrees) { shearY_ = degrees; }

    float getWorldX() const { return worldX_; }
    float getWorldY() const { return worldY_; }
    // The world matrix: x axis (a, c), y axis (b, d).
    float getA() const { return a_; }
    float getB() const { return b_; }
    float getC() const { return c_; }
    float getD() const { return d_; }
    // Direction of the bone's x axis in the skeleton, degrees counter-clockwise.
    float getWorldRotationX() const;
    float getWorldScaleX() const;
    float getWorldScaleY() const;

    Vec2 localToWorld(Vec2 p) const { return {a_ * p.x + b_ * p.y + worldX_, c_ * p.x + d_ * p.y + worldY_}; }
    Vec2 worldToLocal(Vec2 p) const;

  private:
    const BoneData* data_;
    Bone* parent_;
    float x_ = 0.0f, y_ = 0.0f, rotation_ = 0.0f, scaleX_ = 1.0f, scaleY_ = 1.0f, shearX_ = 0.0f,
          shearY_ = 0.0f;
    float a_ = 1.0f, b_ = 0.0f, c_ = 0.0f, d_ = 1.0f, worldX_ = 0.0f, worldY_ = 0.0f;
};

}  // namespace engine
