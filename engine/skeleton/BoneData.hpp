#pragma once
// The setup pose of one bone as the skeleton file gives it.

#include <string>

namespace engine {

// Which parts of the parent's world transform a bone takes on.
enum class TransformMode {
    Normal,                  // rotation, scale, shear and reflection
    OnlyTranslation,         // the parent moves it, nothing else
    NoRotationOrReflection,  // scale and shear, not rotation or a mirror
    NoScale,                 // rotation and reflection, not scale
    NoScaleOrReflection,     // rotation only
};

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // index of the parent bone, -1 for a root; parents come first
    float length = 0.0f;
    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scaleX = 1.0f, scaleY = 1.0f;
    float shearX = 0.0f, shearY = 0.0f;
    TransformMode transformMode = TransformMode::Normal;
};

}  // namespace engine
