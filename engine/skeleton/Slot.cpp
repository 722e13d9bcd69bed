/*
 * Sets up a slot and swaps its attachment.
 */
#include "engine/skeleton/Slot.hpp"

namespace engine {

Slot::Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone), color_(data.color) {}

void Slot::setAttachment(const Attachment* attachment)
{
    // Setting the same attachment again keeps its deform.
    if (attachment == attachment_) return;
    attachment_ = attachment;
    deform_.clear();
}

}  // namespace engine
