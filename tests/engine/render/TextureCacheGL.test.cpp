// Texture cache with a GL context: files decode and upload, and a reload after a
// purge shows the file as it is now.
#include "RenderTestSupport.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/FrameBuffer.hpp"
#include "engine/render/GLRenderer.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/render/TextureCache.hpp"

#include <gtest/gtest.h>

using engine::BlendFunc;
using engine::Color4B;
using engine::Rect;
using engine::RefPtr;

namespace {

class TextureCacheGLTest : public rendertest::GLTest {
  protected:
    void TearDown() override
    {
        engine::TextureCache::getInstance()->removeAllTextures();
        GLTest::TearDown();
    }
    void putPixel(const std::string& name, std::vector<std::uint8_t> rgba)
    {
        dir_.write(name, rendertest::makePng({1, 1, 6, 8, std::move(rgba), {}, {}}));
    }
    Color4B shown(engine::Texture2D* texture)
    {
        engine::FrameBuffer target;
        EXPECT_TRUE(target.init(1, 1));
        renderer_->pushRenderTarget(target.getTarget());
        const auto quad = rendertest::makeQuad(Rect(0, 0, 1, 1));
        renderer_->drawQuads(texture, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
        RefPtr<engine::Image> image = renderer_->readPixels(0, 0, 1, 1);
        renderer_->popRenderTarget();
        return rendertest::pixelAt(image->getData(), 1, 0, 0);
    }

    rendertest::ScratchDir dir_;
};

TEST_F(TextureCacheGLTest, PngFilesUploadPremultipliedAndDrawOverTransparentAsTheyAre)
{
    putPixel("eyeShadowIMG.png", {255, 0, 0, 128});
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(dir_.file("eyeShadowIMG.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(shown(texture), Color4B(128, 0, 0, 128));
}

TEST_F(TextureCacheGLTest, PurgeThenAddShowsTheRewrittenFile)
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    putPixel("PhotoSave_Save.png", {255, 0, 0, 255});
    RefPtr<engine::Texture2D> first(cache->addImage(dir_.file("PhotoSave_Save.png")));
    ASSERT_TRUE(first);
    putPixel("PhotoSave_Save.png", {0, 0, 255, 255});
    EXPECT_EQ(cache->addImage(dir_.file("PhotoSave_Save.png")), first.get());  // cached until purged
    cache->removeAllTextures();
    cache->removeUnusedTextures();
    engine::Texture2D* second = cache->addImage(dir_.file("PhotoSave_Save.png"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(shown(second), Color4B(0, 0, 255, 255));
    EXPECT_EQ(shown(first.get()), Color4B(255, 0, 0, 255));  // the old holder still shows the old picture
}

}  // namespace

namespace {

// The cache keeps its decoded pixels within the budget: a load that would pass it purges the
// textures nobody holds, and fails with one line naming the file when even that is not enough.
TEST_F(TextureCacheGLTest, LoadsPastTheBudgetPurgeUnusedTexturesFirstThenFail)
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    const std::size_t saved = cache->getMemoryBudget();
    constexpr std::size_t kPicture = 16 * 16 * 4;
    cache->setMemoryBudget(3 * kPicture);
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        dir_.write(name, rendertest::makePng({16, 16, 6, 8, {}, {}, {}}));

    RefPtr<engine::Texture2D> a(cache->addImage(dir_.file("a.png")));
    RefPtr<engine::Texture2D> b(cache->addImage(dir_.file("b.png")));
    ASSERT_TRUE(a && b);
    ASSERT_NE(cache->addImage(dir_.file("c.png")), nullptr);  // held by the cache alone
    EXPECT_EQ(cache->getMemoryUsed(), 3 * kPicture);

    // d needs room: the unused c goes, a and b stay.
    RefPtr<engine::Texture2D> d(cache->addImage(dir_.file("d.png")));
    ASSERT_TRUE(d);
    EXPECT_EQ(cache->getTextureForKey(dir_.file("c.png")), nullptr);
    EXPECT_EQ(cache->getTextureForKey(dir_.file("a.png")), a.get());
    EXPECT_EQ(cache->getMemoryUsed(), 3 * kPicture);

    // Everything held: c cannot come back, with one line naming it, however often a scene asks.
    {
        engine::LogCapture log;
        for (int frame = 0; frame < 5; ++frame)
            EXPECT_EQ(cache->addImage(dir_.file("c.png")), nullptr);
        EXPECT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.count("c.png"), 1u);
        EXPECT_EQ(log.count("texture budget"), 1u);
    }
    // A picture larger than the whole budget never loads.
    dir_.write("big.png", rendertest::makePng({64, 64, 6, 8, {}, {}, {}}));
    a.reset();
    b.reset();
    d.reset();
    {
        engine::LogCapture log;
        EXPECT_EQ(cache->addImage(dir_.file("big.png")), nullptr);
        EXPECT_EQ(log.count("texture budget"), 1u);
    }
    EXPECT_EQ(cache->getMemoryUsed(), 0u);  // the purge for big.png dropped the rest
    cache->removeAllTextures();
    cache->setMemoryBudget(saved);
}

}  // namespace

namespace {

// Inside a batch a picture comes back sized at once and decodes on a worker; the batch's end
// uploads every one in the order asked for, and the log lines of those that failed come then, in
// that order too. A draw of a texture still decoding finishes it first.
TEST_F(TextureCacheGLTest, BatchedLoadsDecodeOnWorkersAndAreAllInAtTheBatchEnd)
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    putPixel("red.png", {255, 0, 0, 255});
    putPixel("half.png", {0, 0, 255, 128});
    // Valid headers whose pixel data is cut off: found to be broken only by the decode.
    for (const char* name : {"broken-a.png", "broken-b.png"}) {
        std::vector<std::uint8_t> bytes = rendertest::makePng({8, 8, 6, 8, {}, {}, {}});
        bytes.resize(bytes.size() - 16);
        dir_.write(name, bytes);
    }
    engine::LogCapture log;
    cache->beginBatch();
    RefPtr<engine::Texture2D> red(cache->addImage(dir_.file("red.png")));
    RefPtr<engine::Texture2D> half(cache->addImage(dir_.file("half.png")));
    RefPtr<engine::Texture2D> brokenA(cache->addImage(dir_.file("broken-a.png")));
    RefPtr<engine::Texture2D> brokenB(cache->addImage(dir_.file("broken-b.png")));
    ASSERT_TRUE(red && half && brokenA && brokenB);
    EXPECT_TRUE(red->isLoadPending());
    EXPECT_EQ(red->getContentSize(), engine::Size(1, 1));
    EXPECT_EQ(brokenA->getContentSize(), engine::Size(8, 8));
    EXPECT_TRUE(half->hasPremultipliedAlpha());
    EXPECT_EQ(half->getPixelFormat(), engine::PixelFormat::RGBA8888);
    EXPECT_EQ(cache->getPendingCount(), 4u);

    // Drawn before the batch ends: finished on the spot.
    EXPECT_EQ(shown(red.get()), (Color4B{255, 0, 0, 255}));
    EXPECT_FALSE(red->isLoadPending());
    EXPECT_TRUE(log.records().empty());

    cache->endBatch();
    EXPECT_EQ(cache->getPendingCount(), 0u);
    EXPECT_FALSE(half->isLoadPending());
    EXPECT_EQ(shown(half.get()), (Color4B{0, 0, 128, 128}));
    ASSERT_EQ(log.records().size(), 2u);
    EXPECT_NE(log.records()[0].message.find("broken-a.png"), std::string::npos);
    EXPECT_NE(log.records()[1].message.find("broken-b.png"), std::string::npos);
    // A failed one keeps its size, has no pixels and is read again when asked for next.
    EXPECT_EQ(brokenA->getName(), 0u);
    EXPECT_EQ(cache->getTextureForKey(dir_.file("broken-a.png")), nullptr);
    EXPECT_EQ(cache->getTextureForKey(dir_.file("red.png")), red.get());
}

}  // namespace
