#pragma once
// Queries and slot switches on a skeleton character, and its debug dumps. A slot is shown
// with colour alpha 1 and hidden with alpha 0. Names are matched exactly (case-sensitive)
// unless a helper says otherwise; a null character answers as an empty one. Debug lines go
// to the engine's log.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {
class SkeletonAnimation;
}

// Whether the current entry of track 0 plays the animation `name`.
bool CompareRunningAnimation(engine::SkeletonAnimation* skel, const std::string& name);
// Alpha 0 / 1 on the slot `name`; a name the skeleton lacks is ignored.
void HideSlot(engine::SkeletonAnimation* skel, const std::string& name);
void ShowSlot(engine::SkeletonAnimation* skel, const std::string& name);
// Alpha 0 / 1 on every slot whose name contains `part`, in data order; ShowSlotSubStr also
// writes "show <index>" for each.
void HideSlotSubStr(engine::SkeletonAnimation* skel, const std::string& part);
void ShowSlotSubStr(engine::SkeletonAnimation* skel, const std::string& part);
// Duration in seconds of the first animation named `name`; 0 when there is none.
float GetAnimationDuration(engine::SkeletonAnimation* skel, const std::string& name);
// The name of the animation at `index` in the skeleton's data order; "" when there is none.
std::string AnimationNameAt(engine::SkeletonAnimation* skel, std::size_t index);
// Whether the track wants idles queued: it has no current entry, or its current entry has
// nothing queued behind it. A null character wants none.
bool WantsIdleAnimations(engine::SkeletonAnimation* skel, int track);
// Queues the names on the track in order, each not looping and with delay 0, so the runtime
// plays them one after another (on an empty track the first starts at once). An empty name
// queues nothing.
void QueueAnimations(engine::SkeletonAnimation* skel, int track,
                     std::initializer_list<std::string_view> names);
// A random one (by arc4random()) of the animations whose name contains "tap" in any letter
// case, kept on the character as its user value (the draw); "NOTFOUND" when there is none.
std::string GetRandomTapAnimation(engine::SkeletonAnimation* skel);
void PrintAllAnimation(engine::SkeletonAnimation* skel);      // "<name>     =>,<duration>"
void PrintAllSlots(engine::SkeletonAnimation* skel);          // "<name>"
void PrintAllBones(engine::SkeletonAnimation* skel);          // "<name>"
void PrintAllBonesPosition(engine::SkeletonAnimation* skel);  // "X:<world x>,Y:<world y>"
