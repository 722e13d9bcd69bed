// The sticker stack: tags count up and are never reused, the largest tag is tested first,
// a sticker tagged anew comes to the top, and only the holder's sprites with given tags count.

#include "game/toolkit/StickerStack.hpp"

#include "ToolkitFixture.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Sprite.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Sprite;
using engine::Vec2;

class StickerStackTest : public toolkittest::ToolkitFixture {
  protected:
    void SetUp() override
    {
        ToolkitFixture::SetUp();
        holder_ = engine::Node::create();
        scene()->addChild(holder_);
    }
    // A 40 x 40 sticker centred on `at`, tagged by the stack.
    Sprite* addSticker(const Vec2& at)
    {
        Sprite* sticker = Sprite::create();
        sticker->setContentSize({40, 40});
        sticker->setPosition(at);
        holder_->addChild(sticker);
        stack_.tagOnTop(sticker);
        return sticker;
    }
    std::vector<int> tagsTopFirst() const
    {
        std::vector<int> tags;
        for (const Sprite* s : stack_.topFirst())
            tags.push_back(s->getTag());
        return tags;
    }

    engine::Node* holder_ = nullptr;
    StickerStack stack_{nullptr, 0};
};

TEST_F(StickerStackTest, TheLastTaggedIsOnTopAndTagsAreNeverReused)
{
    stack_ = StickerStack(holder_, 500);
    EXPECT_TRUE(stack_.empty());
    Sprite* a = addSticker({100, 100});
    Sprite* b = addSticker({110, 100});  // overlaps a
    Sprite* c = addSticker({300, 100});
    EXPECT_FALSE(stack_.empty());
    EXPECT_EQ(tagsTopFirst(), (std::vector<int>{502, 501, 500}));
    EXPECT_EQ(stack_.topmostAt({105, 100}), b);
    EXPECT_EQ(stack_.topmostAt({200, 200}), nullptr);

    // Released: a comes to the top and is the one the overlap gives.
    EXPECT_EQ(stack_.tagOnTop(a), 503);
    EXPECT_EQ(stack_.topmostAt({105, 100}), a);
    EXPECT_EQ(stack_.withTag(500), nullptr);  // its old tag names nothing now
    EXPECT_EQ(stack_.withTag(503), a);

    // Deleted stickers leave their tags unused.
    holder_->removeChild(c, true);
    EXPECT_EQ(tagsTopFirst(), (std::vector<int>{503, 501}));
    EXPECT_EQ(stack_.nextTag(), 504);
    EXPECT_EQ(stack_.firstTag(), 500);
}

// Only the holder's own sprites with a tag the stack gave out are stickers.
TEST_F(StickerStackTest, OtherChildrenAreNoStickers)
{
    stack_ = StickerStack(holder_, 10);
    Sprite* sticker = addSticker({100, 100});
    Sprite* below = Sprite::create();  // a tag below the first
    below->setContentSize({40, 40});
    below->setPosition(100, 100);
    below->setTag(9);
    holder_->addChild(below);
    Sprite* ahead = Sprite::create();  // a tag not given yet
    ahead->setTag(11);
    holder_->addChild(ahead);
    engine::Node* plain = engine::Node::create();  // not a sprite
    holder_->addChild(plain);
    Sprite* grandchild = Sprite::create();  // not the holder's own
    grandchild->setTag(10);
    sticker->addChild(grandchild);

    EXPECT_EQ(tagsTopFirst(), (std::vector<int>{10}));
    EXPECT_EQ(stack_.withTag(9), nullptr);
    EXPECT_EQ(stack_.withTag(11), nullptr);
    EXPECT_EQ(stack_.topmostAt({100, 100}), sticker);
    holder_->removeChild(sticker, true);
    EXPECT_TRUE(stack_.empty());
    EXPECT_EQ(stack_.topmostAt({100, 100}), nullptr);
}

TEST_F(StickerStackTest, NoHolderOrNoStickerIsSafe)
{
    engine::LogCapture log;
    StickerStack none(nullptr, 1);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(none.topFirst().empty());
    EXPECT_EQ(none.tagOnTop(nullptr), 0);
    EXPECT_EQ(none.nextTag(), 1);
    EXPECT_EQ(log.count("no sticker to tag; the counter stays"), 1u);
}

}  // namespace
