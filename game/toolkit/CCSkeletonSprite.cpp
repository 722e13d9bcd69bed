/*
 * Builds sprites from an image and makes them track one bone of a skeleton character. Creation
 * loads the texture, remembers the character, schedules update and then adds the sprite to the
 * character. AttachBone looks the bone up, and update copies its transform every frame. Until a
 * bone is attached, or while the sprite has another parent, update moves nothing.
 */
#include "game/toolkit/CCSkeletonSprite.hpp"

#include "engine/render/Texture2D.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/skeleton/Bone.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

namespace {

// Serves both factories: the argument pack is the file alone or the file and a rect, and so
// selects the matching initWithFile overload.
template <class... Args> CCSkeletonSprite* made(engine::SkeletonAnimation* skeleton, const Args&... args)
{
    auto* sprite = new CCSkeletonSprite();
    if (!sprite->initWithFile(args..., skeleton)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    // With a null character the sprite is still returned, without a parent; AttachBone then finds
    // no bone and update leaves the sprite alone.
    if (skeleton) skeleton->addChild(sprite);
    return sprite;
}

}  // namespace

CCSkeletonSprite* CCSkeletonSprite::create(const std::string& file, engine::SkeletonAnimation* skeleton)
{
    return made(skeleton, file);
}

CCSkeletonSprite* CCSkeletonSprite::create(const std::string& file, const engine::Rect& rect,
                                           engine::SkeletonAnimation* skeleton)
{
    return made(skeleton, file, rect);
}

CCSkeletonSprite* CCSkeletonSprite::create() { return engine::createAutoreleased<CCSkeletonSprite>(); }

CCSkeletonSprite::~CCSkeletonSprite() = default;

bool CCSkeletonSprite::initWithFile(const std::string& file, engine::SkeletonAnimation* skeleton)
{
    return follow(file, nullptr, skeleton);
}

bool CCSkeletonSprite::initWithFile(const std::string& file, const engine::Rect& rect,
                                    engine::SkeletonAnimation* skeleton)
{
    return follow(file, &rect, skeleton);
}

// A null rect means the whole image. The character is stored and update scheduled only after both
// texture steps succeed, so a failed load does neither.
bool CCSkeletonSprite::follow(const std::string& file, const engine::Rect* rect,
                              engine::SkeletonAnimation* skeleton)
{
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    if (!(rect ? initWithTexture(texture, *rect) : initWithTexture(texture))) return false;
    skeletonNode = skeleton;
    scheduleUpdate();
    return true;
}

// The shorter overloads pass the current offsets on, so offsets set earlier survive a change of
// bone.
void CCSkeletonSprite::AttachBone(const std::string& name) { AttachBone(name, offsetX, offsetY); }

void CCSkeletonSprite::AttachBone(const std::string& name, float x, float y)
{
    AttachBone(name, x, y, offsetScaleX, offsetScaleY, offsetRotation);
}

void CCSkeletonSprite::AttachBone(const std::string& name, float x, float y, float scaleX, float scaleY,
                                  float rotation)
{
    // The only lookup by name; update uses the stored pointer. When the result is null the name
    // and offsets are still kept, but update does nothing.
    bone = skeletonNode ? skeletonNode->findBone(name) : nullptr;
    boneName = name;
    offsetX = x;
    offsetY = y;
    offsetScaleX = scaleX;
    offsetScaleY = scaleY;
    offsetRotation = rotation;
}

void CCSkeletonSprite::SetOffsetPosition(float x, float y)
{
    offsetX = x;
    offsetY = y;
}

void CCSkeletonSprite::update(float dt)
{
    Sprite::update(dt);
    // The parent is compared by address only, and the bone is dereferenced only past this line, so
    // a sprite moved elsewhere reads neither the character nor its bone.
    if (boneName.empty() || !bone || getParent() != skeletonNode) return;
    // Offsets are added, not multiplied: a bone scale of 1 with an offset of 0.5 gives 1.5.
    if (canUpdateScaling) setScale(bone->getScaleY() + offsetScaleY, bone->getScaleX() + offsetScaleX);
    // The bone's angle is subtracted: an offset of 10 with a bone rotation of 30 gives -20.
    if (canUpdateRotation) setRotation(offsetRotation - bone->getRotation());
    if (canUpdatePosition) setPosition(bone->getWorldX() + offsetX, bone->getWorldY() + offsetY);
}
