#pragma once
// A named set of attachments, looked up by slot and attachment name.

#include "engine/skeleton/Attachment.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Skin {
  public:
    Skin(std::string name, std::size_t slotCount);

    const std::string& getName() const { return name_; }
    // Files the attachment under `key` (the name slots and timelines ask for); keeps
    // the first one given for a slot and key. nullptr when it was not kept.
    Attachment* addAttachment(int slotIndex, std::string key, std::unique_ptr<Attachment> attachment);
    Attachment* getAttachment(int slotIndex, std::string_view name) const;
    // Calls `visit` for every attachment, slot by slot.
    void forEachAttachment(
        const std::function<void(int slotIndex, const std::string& key, Attachment&)>& visit) const;

  private:
    using SlotAttachments = std::map<std::string, std::unique_ptr<Attachment>, std::less<>>;
    std::string name_;
    std::vector<SlotAttachments> bySlot_;
};

}  // namespace engine
