#pragma once
// Node factories of the scene toolkit. Each makes a node, adds it to `parent` and returns
// it: the parent owns it. Design-scaled means x scale DesignScaleX() and y scale
// DesignScaleY(), recomputed at each call; positions are used as given.
//
// A sprite is design-scaled only when its parent is a layer (Layer or a class derived from
// it); on any other parent it keeps scale 1. A file that does not load still gives a node
// (an empty sprite, a label in the system font, an empty skeleton), with one log line from
// the engine naming the file. A null parent logs one line and gives a node that nobody
// holds beyond the frame.

#include "engine/core/Color.hpp"
#include "engine/core/Geometry.hpp"

#include <functional>
#include <string>

namespace engine {
class Label;
class MenuItemImage;
class Node;
class Ref;
class SkeletonAnimation;
class SkeletonData;
class Sprite;
class Texture2D;
}  // namespace engine

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y);
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, const engine::Vec2& pos);
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, const engine::Vec2& pos, int z);
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y, int z);
// Added at the default z-order, then given local z-order `z`.
engine::Sprite* createSprite(engine::Node* parent, engine::Texture2D* texture, float x, float y, int z);

// A full-screen sprite at the window centre: from `wideFile` at scale 1 when one is given and
// the wide-screen flag is set, else from `file`, design-scaled.
engine::Sprite* createBackground(engine::Node* parent, const std::string& file,
                                 const std::string& wideFile = "");

// An image button (normal and pressed images) whose tap calls `handler` with the button. It
// sits, design-scaled, in a one-item menu placed at (x, y), which is added at z-order 0.
engine::MenuItemImage* createButton(engine::Node* parent, const std::string& normalImage,
                                    const std::string& selectedImage,
                                    std::function<void(engine::Ref*)> handler, float x, float y);
// The same with a method of the parent's class, void T::handler(Ref* button).
template <class T>
engine::MenuItemImage* createButton(T* parent, const std::string& normalImage,
                                    const std::string& selectedImage, void (T::*handler)(engine::Ref*),
                                    float x, float y)
{
    // The menu is the parent's child, so the parent outlives every tap.
    return createButton(
        parent, normalImage, selectedImage,
        [parent, handler](engine::Ref* button) { (parent->*handler)(button); }, x, y);
}

// Labels: no fixed dimensions, left and top alignment, anchor (0.5, 0.7), design-scaled, node
// tag `tag`, added at z-order 1. createLabel takes a TrueType file, createLabelSystem a
// system font name.
engine::Label* createLabel(engine::Node* parent, const std::string& text, const std::string& fontFile,
                           float x, float y, float fontSize, const engine::Color3B& colour, int tag);
engine::Label* createLabelSystem(engine::Node* parent, const std::string& text, const std::string& fontName,
                                 float x, float y, float fontSize, const engine::Color3B& colour, int tag);

// A skeleton character on data loaded earlier (the character shares it), slots at their setup
// pose, "Idle" looping on track 0.
engine::SkeletonAnimation* createSkeletonAnimationWithData(engine::Node* parent, engine::SkeletonData* data,
                                                           float scale, const engine::Vec2& pos, int z);
// A skeleton character loaded at scale 1 from its files, then given node scale `scale`; no
// animation is set.
engine::SkeletonAnimation* createSkeletonAnimation(engine::Node* parent, const std::string& jsonFile,
                                                   const std::string& atlasFile, float scale,
                                                   const engine::Vec2& pos, int z);
