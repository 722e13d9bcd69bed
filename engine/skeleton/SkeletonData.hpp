#pragma once
// Everything a skeleton file describes: bones and slots in data order, skins with
// their attachments, animations and event names. Loaded once and shared by any
// number of skeletons; reference counted (a skeleton retains its data, the data
// retains its atlas).
//
// Loading never fails outright: a missing or malformed file logs one line and
// gives an empty data set (no bones, slots or animations) that answers every query.

#include "engine/core/Ref.hpp"
#include "engine/skeleton/AnimationClip.hpp"
#include "engine/skeleton/BoneData.hpp"
#include "engine/skeleton/SlotData.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Atlas;
class Skin;

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

class SkeletonData : public Ref {
  public:
    // Loads the atlas (and its page images) and the JSON file; positions and sizes
    // are multiplied by `scale`. Autoreleased, never nullptr.
    static SkeletonData* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                            float scale = 1.0f);
    static SkeletonData* createWithJsonFile(const std::string& jsonFile, Atlas* atlas, float scale = 1.0f);
    // Reads JSON text; `name` is what log lines call it. `atlas` may be nullptr
    // (attachments then draw nothing). Autoreleased, never nullptr.
    static SkeletonData* createWithJson(std::string_view json, Atlas* atlas, float scale,
                                        const std::string& name);
    static SkeletonData* createEmpty(const std::string& name);
    ~SkeletonData() override;

    // The file it came from (or the name it was given).
    const std::string& getName() const { return name_; }
    // The editor version that wrote it ("" when the file does not say).
    const std::string& getVersion() const { return version_; }
    float getWidth() const { return width_; }
    float getHeight() const { return height_; }
    bool isEmpty() const { return bones_.empty(); }

    const std::vector<BoneData>& getBones() const { return bones_; }
    const std::vector<SlotData>& getSlots() const { return slots_; }
    const std::vector<std::unique_ptr<Skin>>& getSkins() const { return skins_; }
    const Skin* getDefaultSkin() const { return defaultSkin_; }
    // Animations in file order.
    const std::vector<AnimationClip>& getAnimations() const { return animations_; }
    const std::vector<EventData>& getEvents() const { return events_; }
    Atlas* getAtlas() const { return atlas_.get(); }

    const BoneData* findBone(std::string_view name) const;
    int findBoneIndex(std::string_view name) const;
    const SlotData* findSlot(std::string_view name) const;
    int findSlotIndex(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    // The first animation of that name, or nullptr.
    const AnimationClip* findAnimation(std::string_view name) const;
    int findEventIndex(std::string_view name) const;

  private:
    friend class SkeletonJsonReader;
    SkeletonData();
    void clear();

    std::string name_;
    std::string version_;
    float width_ = 0.0f, height_ = 0.0f;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::unique_ptr<Skin>> skins_;
    Skin* defaultSkin_ = nullptr;
    std::vector<AnimationClip> animations_;
    std::vector<EventData> events_;
    RefPtr<Atlas> atlas_;
};

}  // namespace engine
