#pragma once
// A loading overlay over a parent: a background (child tag 7777, z-order 455564566), a
// spinner turning 200 degrees a second (7778) and a title (7779), both at z-order 564646566.

namespace engine {
class Node;
}

inline constexpr int kLoadingBackgroundTag = 7777;
inline constexpr int kLoadingSpinnerTag = 7778;
inline constexpr int kLoadingTitleTag = 7779;

void AddLoadingScreen(engine::Node* parent);
// Removes (with cleanup) whichever of the three overlay children the parent has.
void RemoveLoadingScreen(engine::Node* parent);
