// Texture cache in logic-only mode (no GL context in this program): sizes come from
// the PNG headers.
#include "engine/render/TextureCache.hpp"

#include "RenderTestSupport.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture2D.hpp"

#include <filesystem>
#include <gtest/gtest.h>

using engine::RefPtr;
using engine::Texture2D;
using engine::TextureCache;

namespace {

// Points file lookup at a scratch directory and starts each test with an empty cache. The cache
// and FileUtils are shared instances, so TearDown empties the one and restores the search paths of
// the other, or a test would see its predecessor's files.
class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // With a current context the cache would upload pixels, and the zero texture name expected
        // below would not hold.
        ASSERT_EQ(engine::GLContext::getCurrent(), nullptr);
        saved_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({dir_.path().string()});
        cache_->removeAllTextures();
    }
    void TearDown() override
    {
        cache_->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths(saved_);
    }
    void putPng(const std::string& name, int w, int h)
    {
        dir_.write(name, rendertest::makePng({w, h, 6, 8, {}, {}, {}}));
    }

    rendertest::ScratchDir dir_;
    std::vector<std::string> saved_;
    TextureCache* cache_ = TextureCache::getInstance();
};

TEST_F(TextureCacheTest, LogicOnlyTexturesKnowTheirSizeAndAreSharedByFullPath)
{
    putPng("Bath_Tub.png", 26, 37);
    Texture2D* byName = cache_->addImage("Bath_Tub.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getContentSize(), engine::Size(26, 37));
    EXPECT_EQ(byName->getPixelsWide(), 26);
    EXPECT_EQ(byName->getName(), 0u);
    EXPECT_EQ(byName->getPath(), dir_.file("Bath_Tub.png"));
    // The short name and the full path resolve to the same key, so this is a hit on the first
    // entry and the cache still counts one texture.
    EXPECT_EQ(cache_->addImage(dir_.file("Bath_Tub.png")), byName);
    EXPECT_EQ(cache_->getTextureForKey("Bath_Tub.png"), byName);
    EXPECT_EQ(cache_->getTextureForKey(dir_.file("Bath_Tub.png")), byName);
    EXPECT_EQ(cache_->size(), 1u);
}

TEST_F(TextureCacheTest, MissingOrUndecodableFileGivesNullAndOneLineNamingIt)
{
    dir_.write("garbage.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    dir_.write("empty.png", {});
    putPng("padded.png", 4, 4);
    // This is a valid PNG grown to one byte over the limit, so its size is the only reason to
    // refuse it.
    std::filesystem::resize_file(dir_.file("padded.png"), engine::Image::kMaxFileBytes + 1);
    for (const char* name : {"missing.png", "garbage.png", "empty.png", "padded.png"}) {
        // A fresh capture for each name keeps the counts separate: one record in all, and that one
        // contains the name.
        engine::LogCapture log;
        EXPECT_EQ(cache_->addImage(name), nullptr);
        EXPECT_EQ(log.records().size(), 1u) << name;
        EXPECT_EQ(log.count(name), 1u) << name;
    }
    EXPECT_EQ(cache_->size(), 0u);
}

TEST_F(TextureCacheTest, FileThatFailedToDecodeIsTriedAgainNextTime)
{
    std::vector<std::uint8_t> partial = rendertest::makePng({8, 8, 6, 8, {}, {}, {}});
    // A PNG has an 8-byte signature, then 4 bytes of chunk length, 4 of type and 4 of width, so 20
    // bytes end just before the height and no size can be read.
    partial.resize(20);  // still being written
    dir_.write("lipIMG.png", partial);
    {
        engine::LogCapture log;
        EXPECT_EQ(cache_->addImage("lipIMG.png"), nullptr);
    }
    putPng("lipIMG.png", 8, 8);
    // The failure must not be remembered under the path, or this call would return null although
    // the file is now complete.
    Texture2D* texture = cache_->addImage("lipIMG.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), engine::Size(8, 8));
}

TEST_F(TextureCacheTest, PurgesDropOnlyTheCacheReferenceAndTheNextAddReloads)
{
    putPng("held.png", 4, 4);
    putPng("loose.png", 2, 2);
    // The RefPtr adds a reference beside the cache's own, while loose.png has only the cache's.
    // That difference decides which of them removeUnusedTextures drops.
    RefPtr<Texture2D> held(cache_->addImage("held.png"));
    ASSERT_TRUE(held);
    ASSERT_NE(cache_->addImage("loose.png"), nullptr);

    cache_->removeUnusedTextures();
    EXPECT_EQ(cache_->getTextureForKey("loose.png"), nullptr);
    EXPECT_EQ(cache_->getTextureForKey("held.png"), held.get());

    cache_->removeAllTextures();
    EXPECT_EQ(cache_->size(), 0u);
    EXPECT_EQ(held->getContentSize(), engine::Size(4, 4));  // a node still showing it keeps it

    putPng("held.png", 16, 8);  // the file changed on disk
    Texture2D* reloaded = cache_->addImage("held.png");
    ASSERT_NE(reloaded, nullptr);
    // The old texture is still alive through held, so its address cannot have been reused and
    // different pointers do mean a new object.
    EXPECT_NE(reloaded, held.get());
    EXPECT_EQ(reloaded->getContentSize(), engine::Size(16, 8));

    // Removal works by texture, not by name, yet the lookup by name must miss afterwards. The raw
    // pointer holds no reference, so it is not used after this call.
    cache_->removeTexture(reloaded);
    EXPECT_EQ(cache_->getTextureForKey("held.png"), nullptr);
}

}  // namespace
