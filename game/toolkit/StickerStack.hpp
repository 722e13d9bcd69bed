#pragma once
// The stickers of a decoration scene: sprites that are direct children of one holder (the
// scene's layer), each tagged with a number from a counter that only grows, so tags are never
// reused. The largest tag is the sticker on top: hit tests run from it down, and tagging a
// sticker anew (on its release) brings it to the top of the next test. How a sticker is taken,
// moved, turned or scaled is the scene's own.
//
// Engine thread only.

#include "engine/core/Geometry.hpp"

#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class StickerStack {
  public:
    // Tags are given out from `firstTag` upward.
    StickerStack(engine::Node* holder, int firstTag);

    int firstTag() const { return firstTag_; }
    // The tag the next sticker or release takes.
    int nextTag() const { return nextTag_; }

    // Gives `sticker` (a child of the holder) the next tag and returns it: a new sticker, or a
    // released one brought to the top. A null sticker is logged and takes none.
    int tagOnTop(engine::Sprite* sticker);
    // The sticker tagged `tag`, or nullptr (deleted, or not a sticker's tag).
    engine::Sprite* withTag(int tag) const;
    // Every sticker of the holder, the largest tag first.
    std::vector<engine::Sprite*> topFirst() const;
    // The top sticker whose bounding box (in the holder's space) holds `point`, or nullptr.
    engine::Sprite* topmostAt(const engine::Vec2& point) const;
    bool empty() const;

  private:
    bool isStickerTag(int tag) const { return tag >= firstTag_ && tag < nextTag_; }

    engine::Node* holder_;
    int firstTag_;
    int nextTag_;
};
