#pragma once
// A sprite that follows a bone of a skeleton character: once a bone is attached, every frame
// it takes the bone's world position, its rotation and its scales (the axes crossed: the
// sprite's x scale follows the bone's y scale), each plus an offset, and each switchable.
// It follows only while it is a child of its character, so a sprite taken off the character
// never reads a character that may be gone.

#include "engine/core/Geometry.hpp"
#include "engine/scene/Sprite.hpp"

#include <string>
#include <vector>

namespace engine {
class Bone;
class SkeletonAnimation;
}  // namespace engine

class CCSkeletonSprite : public engine::Sprite {
  public:
    // A sprite of `file` (or of the part `rect` of it), added as a child of `skeleton`; nullptr
    // when the image does not load.
    static CCSkeletonSprite* create(const std::string& file, engine::SkeletonAnimation* skeleton);
    static CCSkeletonSprite* create(const std::string& file, const engine::Rect& rect,
                                    engine::SkeletonAnimation* skeleton);
    // An empty sprite that follows nothing.
    static CCSkeletonSprite* create();
    ~CCSkeletonSprite() override;

    using engine::Sprite::initWithFile;
    // Loads `file` (false when it does not load), keeps the character and schedules update.
    virtual bool initWithFile(const std::string& file, engine::SkeletonAnimation* skeleton);
    virtual bool initWithFile(const std::string& file, const engine::Rect& rect,
                              engine::SkeletonAnimation* skeleton);

    // Follows the character's bone `name`, with the given offsets.
    void AttachBone(const std::string& name);
    void AttachBone(const std::string& name, float x, float y);
    void AttachBone(const std::string& name, float x, float y, float scaleX, float scaleY, float rotation);

    void SetOffsetPosition(float x, float y);
    void SetOffsetRotation(float rotation) { offsetRotation = rotation; }
    void SetOffsetScaleX(float scaleX) { offsetScaleX = scaleX; }
    void SetOffsetScaleY(float scaleY) { offsetScaleY = scaleY; }
    void CanUpdateScaling(bool can) { canUpdateScaling = can; }
    void CanUpdateRotation(bool can) { canUpdateRotation = can; }
    void CanUpdatePosition(bool can) { canUpdatePosition = can; }
    void SetForcedVisibility(bool forced) { forcedVisibility = forced; }
    void SetTrack(int newTrack) { track = newTrack; }

    int GetTrack() const { return track; }
    engine::SkeletonAnimation* getSkeletonNode() const { return skeletonNode; }
    engine::Bone* GetBone() const { return bone; }
    bool GetAttachedScaling() const { return canUpdateScaling; }
    bool GetAttachedRotation() const { return canUpdateRotation; }
    bool GetAttachedPosition() const { return canUpdatePosition; }
    float GetOffsetX() const { return offsetX; }
    float GetOffsetY() const { return offsetY; }
    float GetOffsetRotation() const { return offsetRotation; }
    float GetOffsetScaleX() const { return offsetScaleX; }
    float GetOffsetScaleY() const { return offsetScaleY; }
    bool GetForcedVisibility() const { return forcedVisibility; }
    // Kept for callers that list animations; nothing reads the list.
    void ExcludedAnimationInList(const std::string& name) { excludedAnimations.push_back(name); }

    void update(float dt) override;

  private:
    bool follow(const std::string& file, const engine::Rect* rect, engine::SkeletonAnimation* skeleton);

    int track = 0;
    engine::SkeletonAnimation* skeletonNode = nullptr;  // the parent it follows; not owned
    std::string boneName;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float offsetScaleX = 0.0f;
    float offsetScaleY = 0.0f;
    float offsetRotation = 0.0f;
    bool canUpdateScaling = true;
    bool canUpdateRotation = true;
    bool canUpdatePosition = true;
    bool forcedVisibility = false;
    std::vector<std::string> excludedAnimations;
    engine::Bone* bone = nullptr;
};
