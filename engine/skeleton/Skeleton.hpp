#pragma once
// A posable instance of skeleton data: bones, slots in data order, the draw order
// and the active skin. Many skeletons may share one SkeletonData, which each
// retains for as long as it lives.

#include "engine/core/Color.hpp"
#include "engine/core/Ref.hpp"
#include "engine/skeleton/Bone.hpp"
#include "engine/skeleton/Slot.hpp"

#include <string_view>
#include <vector>

namespace engine {

class Attachment;
class SkeletonData;
class Skin;

class Skeleton {
  public:
    explicit Skeleton(SkeletonData* data);
    ~Skeleton();
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    SkeletonData* getData() const { return data_.get(); }

    // Bones and slots in data order.
    std::vector<Bone>& getBones() { return bones_; }
    const std::vector<Bone>& getBones() const { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    const std::vector<Slot>& getSlots() const { return slots_; }
    // Slots back to front.
    const std::vector<Slot*>& getDrawOrder() const { return drawOrder_; }
    // Sets the draw order from slot indices (as many as there are slots); an empty
    // list restores the setup order.
    void setDrawOrder(const std::vector<int>& slotIndices);

    Bone* getRootBone() { return bones_.empty() ? nullptr : &bones_.front(); }
    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);
    int findSlotIndex(std::string_view name) const;

    // The attachment of the active skin, else of the default skin; nullptr if none.
    const Attachment* getAttachment(int slotIndex, std::string_view name) const;
    // Shows the named attachment in the named slot ("" empties the slot). False with
    // one log line when the slot or the attachment does not exist.
    bool setAttachment(std::string_view slotName, std::string_view attachmentName);
    // Switches to the named skin ("" for the default one), swapping shown attachments
    // for the new skin's ones of the same name. False when the skin does not exist.
    bool setSkin(std::string_view name);
    const Skin* getSkin() const { return skin_; }

    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    Color4F& getColor() { return color_; }
    const Color4F& getColor() const { return color_; }

  private:
    RefPtr<SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Slot*> drawOrder_;
    const Skin* skin_ = nullptr;
    Color4F color_;
};

}  // namespace engine
