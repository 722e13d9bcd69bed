#pragma once
// A full-window node that screens and pop-ups are built on. Its content size is the
// window, its anchor the middle, and it ignores the anchor for its position: a layer
// at (0, 0) covers the window, and scaling it scales about the window's centre.

#include "engine/scene/Node.hpp"

namespace engine {

class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;

    // True for a Layer or any class derived from it.
    static bool isLayer(const Node* node);
};

}  // namespace engine
