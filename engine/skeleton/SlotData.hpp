#pragma once
// The setup state of one slot: the bone it hangs on, its colour, the attachment it
// shows at first and how it blends.

#include "engine/core/Color.hpp"

#include <string>

namespace engine {

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color4F color;
    std::string attachmentName;  // "" shows nothing
    BlendMode blendMode = BlendMode::Normal;
};

}  // namespace engine
