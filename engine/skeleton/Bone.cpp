/*
 * Computes a bone's world matrix and position from its local pose and its parent's world
 * transform. The local values start from the setup pose and can then be changed freely; the world
 * values stay as they were until updateWorldTransform() runs again. A whole skeleton therefore has
 * to be updated parents first. The getters and worldToLocal() read the last computed result.
 */
#include "engine/skeleton/Bone.hpp"

#include <cmath>

namespace engine {

// Both pointers are kept without ownership, so the data and the parent must outlive the bone.
Bone::Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { setToSetupPose(); }

void Bone::setToSetupPose()
{
    x_ = data_->x;
    y_ = data_->y;
    rotation_ = data_->rotation;
    scaleX_ = data_->scaleX;
    scaleY_ = data_->scaleY;
    shearX_ = data_->shearX;
    shearY_ = data_->shearY;
}

void Bone::updateWorldTransform()
{
    // Local matrix: the x axis turned by rotation + shearX, the y axis by
    // rotation + 90 + shearY, each stretched by its scale.
    const float rx = degreesToRadians(rotation_ + shearX_);
    const float ry = degreesToRadians(rotation_ + 90.0f + shearY_);
    const float la = std::cos(rx) * scaleX_, lc = std::sin(rx) * scaleX_;
    const float lb = std::cos(ry) * scaleY_, ld = std::sin(ry) * scaleY_;
    if (!parent_) {
        a_ = la;
        b_ = lb;
        c_ = lc;
        d_ = ld;
        worldX_ = x_;
        worldY_ = y_;
        return;
    }
    float pa = parent_->a_, pb = parent_->b_, pc = parent_->c_, pd = parent_->d_;
    // The position uses the parent's full matrix, before the switch alters the copies: a transform
    // mode changes how the bone's axes inherit, not where it sits.
    worldX_ = pa * x_ + pb * y_ + parent_->worldX_;
    worldY_ = pc * x_ + pd * y_ + parent_->worldY_;

    switch (data_->transformMode) {
    case TransformMode::Normal:
        break;
    case TransformMode::OnlyTranslation:
        pa = 1.0f;
        pb = 0.0f;
        pc = 0.0f;
        pd = 1.0f;
        break;
    case TransformMode::NoRotationOrReflection: {
        // Split the parent matrix into rotation x (scale with shear) and keep the
        // latter, its y scale made positive.
        const float sx = std::sqrt(pa * pa + pc * pc);
        // The parent's x axis has collapsed, so dividing by sx is impossible; the zero matrix
        // collapses this bone too.
        if (sx < 1e-6f) {
            pa = 0.0f;
            pb = 0.0f;
            pc = 0.0f;
            pd = 0.0f;
            break;
        }
        // A parent turned by 90 with scales 2 and 3 has pa 0, pb -3, pc 2, pd 0. That gives sx 2,
        // shear 0 and sy 3, the same scales without the turn.
        const float shear = (pa * pb + pc * pd) / sx;
        const float sy = std::fabs((pa * pd - pb * pc) / sx);
        pa = sx;
        pb = shear;
        pc = 0.0f;
        pd = sy;
        break;
    }
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
        // Keep only the parent's rotation (and, for NoScale, its mirroring).
        const float angle = std::atan2(pc, pa);
        const float cosine = std::cos(angle), sine = std::sin(angle);
        // A negative determinant means the parent mirrors, and flipping the y axis reproduces
        // that.
        const float flip =
            data_->transformMode == TransformMode::NoScale && pa * pd - pb * pc < 0.0f ? -1.0f : 1.0f;
        pa = cosine;
        pc = sine;
        pb = -sine * flip;
        pd = cosine * flip;
        break;
    }
    }
    a_ = pa * la + pb * lc;
    b_ = pa * lb + pb * ld;
    c_ = pc * la + pd * lc;
    d_ = pc * lb + pd * ld;
}

float Bone::getWorldRotationX() const { return radiansToDegrees(std::atan2(c_, a_)); }
float Bone::getWorldScaleX() const { return std::sqrt(a_ * a_ + c_ * c_); }
float Bone::getWorldScaleY() const { return std::sqrt(b_ * b_ + d_ * d_); }

Vec2 Bone::worldToLocal(Vec2 p) const
{
    const float det = a_ * d_ - b_ * c_;
    // A matrix with a collapsed axis has no inverse, so a far-off point is returned instead of
    // dividing by almost zero.
    if (std::fabs(det) < 1e-12f) return {AffineTransform::FAR_COORDINATE, AffineTransform::FAR_COORDINATE};
    const float x = p.x - worldX_, y = p.y - worldY_;
    return {(x * d_ - y * b_) / det, (y * a_ - x * c_) / det};
}

}  // namespace engine
