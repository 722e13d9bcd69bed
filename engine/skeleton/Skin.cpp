/*
 * Keeps one ordered map of attachments per slot, owning them and handing out raw pointers that
 * callers must not delete.
 */
#include "engine/skeleton/Skin.hpp"

namespace engine {

Skin::Skin(std::string name, std::size_t slotCount) : name_(std::move(name)), bySlot_(slotCount) {}

Attachment* Skin::addAttachment(int slotIndex, std::string key, std::unique_ptr<Attachment> attachment)
{
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= bySlot_.size() || !attachment) return nullptr;
    auto& slot = bySlot_[static_cast<std::size_t>(slotIndex)];
    // emplace leaves an existing entry alone, so a second attachment for the same slot and key is
    // destroyed by the time this returns.
    auto [it, inserted] = slot.emplace(std::move(key), std::move(attachment));
    return inserted ? it->second.get() : nullptr;
}

Attachment* Skin::getAttachment(int slotIndex, std::string_view name) const
{
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= bySlot_.size()) return nullptr;
    const auto& slot = bySlot_[static_cast<std::size_t>(slotIndex)];
    const auto it = slot.find(name);
    return it == slot.end() ? nullptr : it->second.get();
}

void Skin::forEachAttachment(
    const std::function<void(int slotIndex, const std::string& key, Attachment&)>& visit) const
{
    // Slots come in index order and keys within a slot in sorted order, not the order of adding.
    for (std::size_t i = 0; i < bySlot_.size(); ++i)
        for (const auto& [key, attachment] : bySlot_[i])
            visit(static_cast<int>(i), key, *attachment);
}

}  // namespace engine
