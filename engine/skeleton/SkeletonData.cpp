/*
 * Builds skeleton data from JSON text and an atlas, and answers lookups by name on the result.
 * Control runs from the file-name overloads, which load the atlas and the file's bytes, to
 * createWithJson, which makes an empty autoreleased set, attaches the atlas and lets SkeletonJson
 * fill it. A file that cannot be found, read or parsed ends as an empty set with a warning in the
 * log. The lookups scan their list from the front, so the first of several equal names wins and
 * the cost grows with the list.
 */
#include "engine/skeleton/SkeletonData.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/skeleton/Atlas.hpp"
#include "engine/skeleton/SkeletonJson.hpp"
#include "engine/skeleton/Skin.hpp"

namespace engine {
namespace {

template <class T> int indexByName(const std::vector<T>& items, std::string_view name)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Defined here, where Atlas and Skin are complete types: the header only declares them, and
// destroying the smart pointers that hold them needs their definitions.
SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

SkeletonData* SkeletonData::createEmpty(const std::string& name)
{
    auto* data = new SkeletonData();
    data->name_ = name;
    data->autorelease();
    return data;
}

SkeletonData* SkeletonData::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                               float scale)
{
    return createWithJsonFile(jsonFile, Atlas::createWithFile(atlasFile), scale);
}

SkeletonData* SkeletonData::createWithJsonFile(const std::string& jsonFile, Atlas* atlas, float scale)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(jsonFile);
    if (path.empty()) {
        logf(LogLevel::Warning, "skeleton", "skeleton file not found: \"%s\"; using an empty skeleton",
             jsonFile.c_str());
        return createEmpty(jsonFile);
    }
    std::vector<std::uint8_t> bytes;
    if (const std::string problem = readFile(path, FileKind::Skeleton, bytes); !problem.empty()) {
        logf(LogLevel::Warning, "skeleton", "%s; using an empty skeleton", problem.c_str());
        return createEmpty(jsonFile);
    }
    // The view does not own the text; `bytes` outlives the call that reads it.
    return createWithJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), atlas,
                          scale, jsonFile);
}

SkeletonData* SkeletonData::createWithJson(std::string_view json, Atlas* atlas, float scale,
                                           const std::string& name)
{
    SkeletonData* data = createEmpty(name);
    data->atlas_.reset(atlas);
    std::string error;
    std::vector<std::string> notes;
    if (!SkeletonJson::read(*data, json, atlas, scale, error, notes)) {
        // The reader fills the data as it goes, so a fault halfway can leave bones without their
        // slots. Clearing turns that into a proper empty set, which keeps its name and atlas.
        data->clear();
        logf(LogLevel::Warning, "skeleton", "skeleton file \"%s\" is malformed (%s); using an empty skeleton",
             name.c_str(), error.c_str());
        return data;
    }
    if (!notes.empty()) {
        std::string joined;
        for (const std::string& note : notes)
            joined += (joined.empty() ? "" : "; ") + note;
        logf(LogLevel::Info, "skeleton", "skeleton file \"%s\": %s", name.c_str(), joined.c_str());
    }
    return data;
}

// Animations go before skins because deform timelines hold plain pointers to meshes that the skins
// own; defaultSkin_ points into skins_ as well, so it is reset with them.
void SkeletonData::clear()
{
    version_.clear();
    width_ = height_ = 0.0f;
    animations_.clear();
    skins_.clear();
    defaultSkin_ = nullptr;
    slots_.clear();
    bones_.clear();
    events_.clear();
}

const BoneData* SkeletonData::findBone(std::string_view name) const
{
    const int index = findBoneIndex(name);
    return index < 0 ? nullptr : &bones_[static_cast<std::size_t>(index)];
}

int SkeletonData::findBoneIndex(std::string_view name) const { return indexByName(bones_, name); }

const SlotData* SkeletonData::findSlot(std::string_view name) const
{
    const int index = findSlotIndex(name);
    return index < 0 ? nullptr : &slots_[static_cast<std::size_t>(index)];
}

int SkeletonData::findSlotIndex(std::string_view name) const { return indexByName(slots_, name); }

const Skin* SkeletonData::findSkin(std::string_view name) const
{
    for (const auto& skin : skins_)
        if (skin->getName() == name) return skin.get();
    return nullptr;
}

const AnimationClip* SkeletonData::findAnimation(std::string_view name) const
{
    for (const AnimationClip& animation : animations_)
        if (animation.getName() == name) return &animation;
    return nullptr;
}

int SkeletonData::findEventIndex(std::string_view name) const { return indexByName(events_, name); }

}  // namespace engine
