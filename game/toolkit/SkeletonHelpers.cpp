/*
 * Reads a skeleton character's animations, slots and bones, switches slot alphas, queues
 * animations and dumps names to the log. The slot switches all end in setAlpha, reached either by
 * an exact lookup or by one walk that matches part of a name. Nothing is cached between calls:
 * what stays behind is on the character itself, as slot alphas, queued track entries and the user
 * value of a tap draw.
 */
#include "game/toolkit/SkeletonHelpers.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/skeleton/AnimationClip.hpp"
#include "engine/skeleton/Skeleton.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/SkeletonData.hpp"
#include "engine/skeleton/Slot.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

void setAlpha(engine::Slot* slot, float alpha)
{
    // The null test absorbs a lookup that found no slot, so callers pass its result straight in.
    // Only alpha is written; the slot's red, green and blue stay.
    if (slot) slot->getColor().a = alpha;
}

// Sets `alpha` on each slot whose name contains `part`; `onMatch` hears each slot index.
template <class OnMatch>
void setAlphaWhereNameHas(engine::SkeletonAnimation* skel, const std::string& part, float alpha,
                          OnMatch onMatch)
{
    if (!skel || !skel->getSkeleton()) return;
    for (engine::Slot& slot : skel->getSkeleton()->getSlots()) {
        // An empty `part` is found at position 0 of any name, so it selects every slot.
        if (slot.getName().find(part) == std::string::npos) continue;
        setAlpha(&slot, alpha);
        onMatch(slot.getData().index);
    }
}

std::string lowerCase(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool CompareRunningAnimation(engine::SkeletonAnimation* skel, const std::string& name)
{
    const engine::TrackEntry* entry = skel ? skel->getCurrent(0) : nullptr;
    // With nothing on track 0 the answer is false, even for an empty `name`.
    return entry && entry->getAnimationName() == name;
}

void HideSlot(engine::SkeletonAnimation* skel, const std::string& name)
{
    if (skel) setAlpha(skel->findSlot(name), 0.0f);
}

void ShowSlot(engine::SkeletonAnimation* skel, const std::string& name)
{
    if (skel) setAlpha(skel->findSlot(name), 1.0f);
}

void HideSlotSubStr(engine::SkeletonAnimation* skel, const std::string& part)
{
    setAlphaWhereNameHas(skel, part, 0.0f, [](int) {});
}

void ShowSlotSubStr(engine::SkeletonAnimation* skel, const std::string& part)
{
    setAlphaWhereNameHas(skel, part, 1.0f, [](int index) { engine::log("show %d", index); });
}

float GetAnimationDuration(engine::SkeletonAnimation* skel, const std::string& name)
{
    const engine::SkeletonData* data = skel ? skel->getSkeletonData() : nullptr;
    const engine::AnimationClip* animation = data ? data->findAnimation(name) : nullptr;
    return animation ? animation->getDuration() : 0.0f;
}

std::string AnimationNameAt(engine::SkeletonAnimation* skel, std::size_t index)
{
    const engine::SkeletonData* data = skel ? skel->getSkeletonData() : nullptr;
    if (!data || index >= data->getAnimations().size()) return "";
    return data->getAnimations()[index].getName();
}

bool WantsIdleAnimations(engine::SkeletonAnimation* skel, int track)
{
    if (!skel) return false;
    const engine::TrackEntry* entry = skel->getCurrent(track);
    // An empty track answers true, while a null character has already answered false above.
    return !entry || !entry->getNext();
}

void QueueAnimations(engine::SkeletonAnimation* skel, int track,
                     std::initializer_list<std::string_view> names)
{
    if (!skel) return;
    for (std::string_view name : names)
        if (!name.empty()) skel->addAnimation(track, name, false, 0.0f);
}

std::string GetRandomTapAnimation(engine::SkeletonAnimation* skel)
{
    if (!skel) return "NOTFOUND";
    std::vector<std::string> taps;
    // The lower-case copy serves the test only; the original spelling is kept because lookups by
    // name are case-sensitive.
    for (const auto& animation : skel->getAnimationList())
        if (lowerCase(animation.name).find("tap") != std::string::npos) taps.push_back(animation.name);
    if (taps.empty()) return "NOTFOUND";
    // The draw indexes the tap list, not the full animation list: with idle, Tap1 and tap2, a
    // random 7 gives 7 % 2 = 1, so "tap2" is returned and the user value is 1. The empty check
    // above keeps the modulo from dividing by zero.
    const auto draw = engine::Random::arc4random() % taps.size();
    skel->setUserValue(static_cast<int>(draw));
    return taps[draw];
}

void PrintAllAnimation(engine::SkeletonAnimation* skel)
{
    if (!skel) return;
    for (const auto& animation : skel->getAnimationList())
        engine::log("%s     =>,%f", animation.name.c_str(), static_cast<double>(animation.duration));
}

void PrintAllSlots(engine::SkeletonAnimation* skel)
{
    if (!skel) return;
    for (const auto& slot : skel->getSlotList())
        engine::log("%s", slot.name.c_str());
}

void PrintAllBones(engine::SkeletonAnimation* skel)
{
    if (!skel) return;
    for (const auto& bone : skel->getBoneList())
        engine::log("%s", bone.name.c_str());
}

// Lines carry no bone name; they follow the order of getBoneList(), as those of PrintAllBones do.
void PrintAllBonesPosition(engine::SkeletonAnimation* skel)
{
    if (!skel) return;
    for (const auto& bone : skel->getBoneList())
        engine::log("X:%f,Y:%f", static_cast<double>(bone.worldX), static_cast<double>(bone.worldY));
}
