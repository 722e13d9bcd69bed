/*
 * Builds a live pose from shared skeleton data and keeps its bones, slots, draw order and skin
 * consistent. Bones point at their parents, and the draw order points into the slot array, so
 * neither array may grow or be reordered after construction. Attachments are looked up by slot
 * index and name through the active skin, then the default one. Changes to bones reach world space
 * when updateWorldTransform runs.
 */
#include "engine/skeleton/Skeleton.hpp"

#include "engine/core/Log.hpp"
#include "engine/skeleton/Attachment.hpp"
#include "engine/skeleton/SkeletonData.hpp"
#include "engine/skeleton/Skin.hpp"

#include <string>

namespace engine {

Skeleton::Skeleton(SkeletonData* data) : data_(data)
{
    // Null data is replaced by an empty set, so the other methods can use data_ without a check.
    if (!data_) data_.reset(SkeletonData::createEmpty("(none)"));
    const auto& boneData = data_->getBones();
    bones_.reserve(boneData.size());  // bones point at their parents: no reallocation after this
    for (const BoneData& bone : boneData) {
        // Only bones already built can be addressed here, so a parent's index must be lower than
        // its child's.
        Bone* parent = bone.parent >= 0 ? &bones_[static_cast<std::size_t>(bone.parent)] : nullptr;
        bones_.emplace_back(bone, parent);
    }
    const auto& slotData = data_->getSlots();
    slots_.reserve(slotData.size());
    for (const SlotData& slot : slotData)
        slots_.emplace_back(slot, bones_[static_cast<std::size_t>(slot.bone)]);
    // Filled once to full size; later changes overwrite entries by index and rely on one entry per
    // slot.
    drawOrder_.reserve(slots_.size());
    for (Slot& slot : slots_)
        drawOrder_.push_back(&slot);
    // Gives slots their colour and attachment, and bones their world transforms, so the skeleton
    // is usable before any update.
    setSlotsToSetupPose();
    updateWorldTransform();
}

Skeleton::~Skeleton() = default;

void Skeleton::setDrawOrder(const std::vector<int>& slotIndices)
{
    // Any list of the wrong length restores the setup order, not just an empty one. Otherwise the
    // indices are used as given, so each slot must be named once and each index must be in range.
    if (slotIndices.size() != slots_.size()) {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            drawOrder_[i] = &slots_[i];
        return;
    }
    for (std::size_t i = 0; i < slotIndices.size(); ++i)
        drawOrder_[i] = &slots_[static_cast<std::size_t>(slotIndices[i])];
}

Bone* Skeleton::findBone(std::string_view name)
{
    for (Bone& bone : bones_)
        if (bone.getData().name == name) return &bone;
    return nullptr;
}

Slot* Skeleton::findSlot(std::string_view name)
{
    const int index = findSlotIndex(name);
    return index < 0 ? nullptr : &slots_[static_cast<std::size_t>(index)];
}

int Skeleton::findSlotIndex(std::string_view name) const
{
    // A linear search; if names repeat, the first slot in data order wins.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].getName() == name) return static_cast<int>(i);
    return -1;
}

const Attachment* Skeleton::getAttachment(int slotIndex, std::string_view name) const
{
    // The fallback works name by name, so a skin needs to hold only the attachments it changes.
    if (skin_)
        if (const Attachment* attachment = skin_->getAttachment(slotIndex, name)) return attachment;
    const Skin* defaultSkin = data_->getDefaultSkin();
    return defaultSkin ? defaultSkin->getAttachment(slotIndex, name) : nullptr;
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view attachmentName)
{
    const int index = findSlotIndex(slotName);
    if (index < 0) {
        logf(LogLevel::Warning, "skeleton", "\"%s\" has no slot \"%.*s\"", data_->getName().c_str(),
             static_cast<int>(slotName.size()), slotName.data());
        return false;
    }
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    // Emptying a slot counts as success and needs no lookup.
    if (attachmentName.empty()) {
        slot.setAttachment(nullptr);
        return true;
    }
    const Attachment* attachment = getAttachment(index, attachmentName);
    if (!attachment) {
        logf(LogLevel::Warning, "skeleton", "\"%s\" has no attachment \"%.*s\" for slot \"%.*s\"",
             data_->getName().c_str(), static_cast<int>(attachmentName.size()), attachmentName.data(),
             static_cast<int>(slotName.size()), slotName.data());
        return false;
    }
    slot.setAttachment(attachment);
    return true;
}

bool Skeleton::setSkin(std::string_view name)
{
    const Skin* skin = name.empty() ? nullptr : data_->findSkin(name);
    // An unknown name returns before anything changes, so the current skin and attachments stay.
    if (!name.empty() && !skin) return false;
    // Must be set before the loop, because getAttachment reads it.
    skin_ = skin;
    // Slots showing an attachment take the new skin's one of that name; empty
    // slots take their setup attachment from it.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        const std::string& wanted =
            slot.getAttachment() ? slot.getAttachment()->getName() : slot.getData().attachmentName;
        if (wanted.empty()) continue;
        // A slot whose wanted name is in neither the new skin nor the default one keeps what it
        // shows now.
        if (const Attachment* attachment = getAttachment(static_cast<int>(i), wanted))
            slot.setAttachment(attachment);
    }
    return true;
}

// One pass is enough, since a parent's result is ready when its child reads it.
void Skeleton::updateWorldTransform()
{
    // Parents precede their children in data order.
    for (Bone& bone : bones_)
        bone.updateWorldTransform();
}

// Does not call updateWorldTransform; do so before reading world positions.
void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose()
{
    for (Bone& bone : bones_)
        bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose()
{
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        // The draw order is reset together with colour and attachment, undoing any earlier
        // setDrawOrder.
        drawOrder_[i] = &slot;
        slot.setColor(slot.getData().color);
        const std::string& name = slot.getData().attachmentName;
        // The lookup goes through the active skin, so the setup pose depends on it. A name that is
        // not found empties the slot.
        slot.setAttachment(name.empty() ? nullptr : getAttachment(static_cast<int>(i), name));
    }
}

}  // namespace engine
