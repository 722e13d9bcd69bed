/*
 * Checks a sprite that is created as a child of a skeleton and then follows one of its bones.
 * Creation ties the sprite to the skeleton, AttachBone picks the bone and the offsets, and later
 * frames copy the bone's position, scale and rotation onto the sprite. The cases set bone values
 * or sprite values by hand, advance two frames and look at what was overwritten. Following stops
 * for a property that is switched off, for a sprite with no bone and for one that has left its
 * skeleton.
 */
#include "game/toolkit/CCSkeletonSprite.hpp"

#include "AssetFolder.hpp"
#include "ToolkitSkeleton.hpp"

#include "engine/particles/ParticleFixtures.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/skeleton/Bone.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include <gtest/gtest.h>

using engine::SkeletonAnimation;

namespace {

class SkeletonSprite : public toolkittest::CharacterFixture {
  protected:
    void SetUp() override
    {
        CharacterFixture::SetUp();
        assets_ = std::make_unique<toolkittest::AssetFolder>();
        assets_->write("ring.png", particles_test::makePng(16, 8));
    }
    void TearDown() override
    {
        CharacterFixture::TearDown();
        // The cache is shared by the whole process, so "ring.png" must not stay in it for later
        // tests.
        engine::TextureCache::getInstance()->removeAllTextures();
        assets_.reset();
    }
    std::unique_ptr<toolkittest::AssetFolder> assets_;
};

TEST_F(SkeletonSprite, IsMadeOnTheCharacterOrNotAtAll)
{
    // Declared before the call because the failed create below asks for this file on purpose.
    allowMissingAsset("no such ring.png");
    CCSkeletonSprite* sprite = CCSkeletonSprite::create("ring.png", skel_);
    ASSERT_NE(sprite, nullptr);
    // create adds the sprite to the skeleton itself; the test never calls addChild for it.
    EXPECT_EQ(sprite->getParent(), skel_);
    EXPECT_EQ(sprite->getSkeletonNode(), skel_);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(16, 8));
    CCSkeletonSprite* part = CCSkeletonSprite::create("ring.png", engine::Rect(0, 0, 4, 4), skel_);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), engine::Size(4, 4));
    EXPECT_EQ(CCSkeletonSprite::create("no such ring.png", skel_), nullptr);
    // The two children are sprite and part, so the failed create left nothing behind on the
    // skeleton.
    EXPECT_EQ(skel_->getChildrenCount(), 2u);
    EXPECT_EQ(CCSkeletonSprite::create()->getSkeletonNode(), nullptr);
}

TEST_F(SkeletonSprite, FollowsItsBoneWithOffsetsAndCrossedScales)
{
    CCSkeletonSprite* sprite = CCSkeletonSprite::create("ring.png", skel_);
    // The arguments are the x and y position offsets, the x and y scale offsets and the rotation
    // offset.
    sprite->AttachBone("hand", 5, -5, 0.5f, 0.25f, 30);
    ASSERT_NE(sprite->GetBone(), nullptr);
    engine::Bone* hand = sprite->GetBone();
    hand->setScaleX(2.0f);
    hand->setScaleY(3.0f);
    hand->setRotation(10.0f);
    advanceFrames(2);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 3.25f);  // the bone's y scale + the y offset
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 2.5f);   // the bone's x scale + the x offset
    // The bone's rotation is subtracted from the offset: 30 - 10 = 20. Adding them would give 40.
    EXPECT_FLOAT_EQ(sprite->getRotation(), 20.0f);
    EXPECT_NEAR(sprite->getPositionX(), hand->getWorldX() + 5, 1e-4);
    EXPECT_NEAR(sprite->getPositionY(), hand->getWorldY() - 5, 1e-4);
}

TEST_F(SkeletonSprite, EachFollowedPropertyCanBeSwitchedOff)
{
    CCSkeletonSprite* sprite = CCSkeletonSprite::create("ring.png", skel_);
    sprite->AttachBone("hand", 5, 5);
    // All three switches go off after attaching, so the bone is known and only the switches can
    // keep the hand-set values in place.
    sprite->CanUpdateScaling(false);
    sprite->CanUpdateRotation(false);
    sprite->CanUpdatePosition(false);
    sprite->setPosition(-1, -1);
    sprite->setScale(0.3f);
    sprite->setRotation(7);
    advanceFrames(2);
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(-1, -1));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.3f);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 7);
}

TEST_F(SkeletonSprite, WithoutABoneOrOffItsCharacterItStaysPut)
{
    CCSkeletonSprite* unattached = CCSkeletonSprite::create("ring.png", skel_);
    CCSkeletonSprite* missing = CCSkeletonSprite::create("ring.png", skel_);
    // Attaching by a name with no bone behind it must leave the sprite where it is, like one that
    // was never attached.
    missing->AttachBone("tail");
    CCSkeletonSprite* moved = CCSkeletonSprite::create("ring.png", skel_);
    moved->AttachBone("hand");
    // The extra reference keeps the sprite alive between leaving the skeleton and joining the
    // scene, when no parent holds it. It is released once the scene does.
    moved->retain();
    moved->removeFromParent();
    scene()->addChild(moved);
    moved->release();
    for (CCSkeletonSprite* sprite : {unattached, missing, moved})
        sprite->setPosition(-1, -1);
    // "moved" is still attached to "hand", but its parent is now the scene, so its position must
    // stay untouched.
    advanceFrames(2);
    for (CCSkeletonSprite* sprite : {unattached, missing, moved})
        EXPECT_EQ(sprite->getPosition(), engine::Vec2(-1, -1));
}

}  // namespace
