/*
 * Makes sprites, backgrounds, buttons, labels and skeletons and hands them to a parent. The public
 * functions create the engine object, set its position, scale and other properties directly or
 * through a place helper, and finish in adopt, which adds the node at its z-order. Scaling differs
 * by kind: sprites depend on the parent's type, backgrounds on the wide-screen choice, buttons and
 * labels take the design ratios, and skeletons take the caller's scale.
 */
#include "game/toolkit/NodeFactories.hpp"

#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Globals.hpp"

namespace {

void designScale(engine::Node* node) { node->setScale(DesignScaleX(), DesignScaleY()); }

// Adds `node` to `parent` at `z`; a null parent is a caller's slip, logged once per call.
template <class T> T* adopt(engine::Node* parent, T* node, int z)
{
    // A null node passes through as null without a log line, so callers can return the result
    // directly.
    if (!node) return nullptr;
    if (!parent) {
        engine::logf(engine::LogLevel::Warning, "toolkit", "a %s was made without a parent to hold it",
                     node->getClassName().c_str());
        // The node is still returned, so the caller can go on using it within the frame.
        return node;
    }
    parent->addChild(node, z);
    return node;
}

engine::Sprite* placeSprite(engine::Node* parent, engine::Sprite* sprite, const engine::Vec2& pos, int z)
{
    sprite->setPosition(pos);
    // A sprite inside another sprite or a plain node stays at scale 1, so it is not scaled a
    // second time when that parent is already design-scaled.
    if (engine::Layer::isLayer(parent)) designScale(sprite);
    return adopt(parent, sprite, z);
}

engine::Label* placeLabel(engine::Node* parent, engine::Label* label, float x, float y,
                          const engine::Color3B& colour, int tag)
{
    // Checked before the setters, which need a real label; adopt's own check would come too late.
    if (!label) return nullptr;
    label->setColor(colour);
    label->setTag(tag);
    // The label is centred on x, and y lies at 70 percent of its height: at scale 1, a label 40
    // high placed at y 100 reaches from 72 to 112.
    label->setAnchorPoint({0.5f, 0.7f});
    label->setPosition(x, y);
    designScale(label);
    return adopt(parent, label, 1);
}

engine::SkeletonAnimation* placeSkeleton(engine::Node* parent, engine::SkeletonAnimation* skeleton,
                                         float scale, const engine::Vec2& pos, int z)
{
    if (!skeleton) return nullptr;
    skeleton->setScale(scale);
    skeleton->setPosition(pos);
    return adopt(parent, skeleton, z);
}

}  // namespace

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y)
{
    return placeSprite(parent, engine::Sprite::create(file), {x, y}, 0);
}

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, const engine::Vec2& pos)
{
    return placeSprite(parent, engine::Sprite::create(file), pos, 0);
}

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, const engine::Vec2& pos, int z)
{
    return placeSprite(parent, engine::Sprite::create(file), pos, z);
}

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y, int z)
{
    return placeSprite(parent, engine::Sprite::create(file), {x, y}, z);
}

engine::Sprite* createSprite(engine::Node* parent, engine::Texture2D* texture, float x, float y, int z)
{
    engine::Sprite* sprite = placeSprite(parent, engine::Sprite::createWithTexture(texture), {x, y}, 0);
    sprite->setLocalZOrder(z);
    return sprite;
}

engine::Sprite* createBackground(engine::Node* parent, const std::string& file, const std::string& wideFile)
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Both conditions are needed: with the flag set but no wide file given, the normal image is
    // used and design-scaled.
    const bool wide = !wideFile.empty() && isIphone5;
    engine::Sprite* sprite = engine::Sprite::create(wide ? wideFile : file);
    sprite->setPosition(win.width / 2.0f, win.height / 2.0f);
    // Unlike placeSprite, this does not look at the parent's type, so a background is scaled on
    // any parent.
    if (!wide) designScale(sprite);
    return adopt(parent, sprite, 0);
}

engine::MenuItemImage* createButton(engine::Node* parent, const std::string& normalImage,
                                    const std::string& selectedImage,
                                    std::function<void(engine::Ref*)> handler, float x, float y)
{
    engine::MenuItemImage* button =
        engine::MenuItemImage::create(normalImage, selectedImage, std::move(handler));
    designScale(button);
    engine::Menu* menu = engine::Menu::create(button);
    // The position goes to the menu and the scale to the button. The caller gets the button, so
    // moving the whole control later means moving the button's parent.
    menu->setPosition(x, y);
    adopt(parent, menu, 0);
    return button;
}

engine::Label* createLabel(engine::Node* parent, const std::string& text, const std::string& fontFile,
                           float x, float y, float fontSize, const engine::Color3B& colour, int tag)
{
    return placeLabel(parent, engine::Label::createWithTTF(text, fontFile, fontSize), x, y, colour, tag);
}

engine::Label* createLabelSystem(engine::Node* parent, const std::string& text, const std::string& fontName,
                                 float x, float y, float fontSize, const engine::Color3B& colour, int tag)
{
    return placeLabel(parent, engine::Label::createWithSystemFont(text, fontName, fontSize), x, y, colour,
                      tag);
}

engine::SkeletonAnimation* createSkeletonAnimationWithData(engine::Node* parent, engine::SkeletonData* data,
                                                           float scale, const engine::Vec2& pos, int z)
{
    engine::SkeletonAnimation* skeleton = engine::SkeletonAnimation::createWithData(data);
    // The null check is needed here as well as in placeSkeleton, because these two calls come
    // before it.
    if (skeleton) {
        skeleton->setSlotsToSetupPose();
        skeleton->setAnimation(0, "Idle", true);
    }
    return placeSkeleton(parent, skeleton, scale, pos, z);
}

engine::SkeletonAnimation* createSkeletonAnimation(engine::Node* parent, const std::string& jsonFile,
                                                   const std::string& atlasFile, float scale,
                                                   const engine::Vec2& pos, int z)
{
    // Loading at 1 leaves the node scale as the only one applied, so the caller's scale does not
    // count twice.
    return placeSkeleton(parent, engine::SkeletonAnimation::createWithJsonFile(jsonFile, atlasFile, 1.0f),
                         scale, pos, z);
}
