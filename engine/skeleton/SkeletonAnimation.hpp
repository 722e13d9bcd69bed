#pragma once
// The skeleton character node: a Skeleton posed by an AnimationState, advanced by
// the scheduler every frame (so it pauses with its node and with the director),
// drawn through the renderer and hit-tested by its bounding box.
//
// Lifetime: the node retains its skeleton data. createWithData() shares data that
// the caller loaded (the node does not own it: the caller's reference stays the
// caller's); createWithJsonFile() loads data that only this node holds. A file
// that does not load gives a node with an empty skeleton: every query answers
// (no slot, no bone, no animation), it draws nothing and its box is empty.
//
// Space: the skeleton's origin is the node's position; the node's scale, rotation
// and flips apply to the whole skeleton (the anchor point plays no part, the
// content size stays zero).

#include "engine/render/Renderer.hpp"
#include "engine/scene/Node.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationState;
class Bone;
class Skeleton;
class SkeletonData;
class Slot;
class TrackEntry;

class SkeletonAnimation : public Node {
  public:
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1.0f);
    static SkeletonAnimation* createWithData(SkeletonData* data);
    SkeletonAnimation();
    ~SkeletonAnimation() override;
    bool init() override;
    bool init(const std::string& jsonFile, const std::string& atlasFile, float scale);
    bool init(SkeletonData* data);

    Skeleton* getSkeleton() const { return skeleton_.get(); }
    AnimationState* getState() const { return state_.get(); }
    SkeletonData* getSkeletonData() const;

    // Slots and bones by exact name; nullptr when there is none.
    Slot* findSlot(std::string_view name) const;
    Bone* findBone(std::string_view name) const;
    bool setAttachment(std::string_view slotName, std::string_view attachmentName);
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Recomputes bone world transforms now (update() does it every frame).
    void updateWorldTransform();

    // Tracks (see AnimationState for the queue rules).
    TrackEntry* setAnimation(int trackIndex, std::string_view name, bool loop);
    TrackEntry* addAnimation(int trackIndex, std::string_view name, bool loop, float delay = 0.0f);
    TrackEntry* getCurrent(int trackIndex = 0) const;
    void clearTracks();
    void clearTrack(int trackIndex = 0);
    void setTimeScale(float scale);
    float getTimeScale() const;

    // What the debug helpers print, in data order.
    struct AnimationInfo {
        std::string name;
        float duration;
    };
    struct SlotInfo {
        std::string name;
        int index;
    };
    struct BoneInfo {
        std::string name;
        float worldX, worldY;
    };
    std::vector<AnimationInfo> getAnimationList() const;
    std::vector<SlotInfo> getSlotList() const;
    std::vector<BoneInfo> getBoneList() const;

    // The box, in the parent's space, of the region and mesh attachments shown now
    // (slots at alpha 0 do not count); a zero box at the position when nothing shows.
    Rect getBoundingBox() const override;

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    // Calls `visit(slot, vertices, count)` for every shown attachment with its
    // vertices in skeleton space.
    template <class Visit> void forEachShownAttachment(Visit&& visit) const;
    void flushBatch(Renderer& renderer);

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    // Scratch buffers reused every frame.
    mutable std::vector<Vec2> worldVertices_;
    std::vector<V2F_C4B_T2F_Quad> quads_;
    std::vector<V2F_C4B_T2F> triangleVertices_;
    std::vector<std::uint16_t> triangleIndices_;
    Texture2D* batchTexture_ = nullptr;
    BlendFunc batchBlend_;
};

}  // namespace engine
