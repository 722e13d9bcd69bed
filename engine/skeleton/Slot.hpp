#pragma once
// One slot of a skeleton instance: the attachment it shows now, its colour and the
// deform offsets of a mesh attachment. Colour alpha 0 hides what the slot shows and
// 1 shows it; values outside 0..1 are kept as set and clamped when drawn.

#include "engine/core/Color.hpp"
#include "engine/skeleton/SlotData.hpp"

#include <vector>

namespace engine {

class Attachment;
class Bone;

class Slot {
  public:
    Slot(const SlotData& data, Bone& bone);

    const SlotData& getData() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    Bone& getBone() const { return *bone_; }

    Color4F& getColor() { return color_; }
    const Color4F& getColor() const { return color_; }
    void setColor(const Color4F& color) { color_ = color; }

    const Attachment* getAttachment() const { return attachment_; }
    // Changing the attachment drops the deform offsets of the old one.
    void setAttachment(const Attachment* attachment);

    std::vector<float>& getDeform() { return deform_; }
    const std::vector<float>& getDeform() const { return deform_; }

  private:
    const SlotData* data_;
    Bone* bone_;
    Color4F color_;
    const Attachment* attachment_ = nullptr;
    std::vector<float> deform_;
};

}  // namespace engine
