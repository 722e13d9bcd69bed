// Texture cache with a GL context: files decode and upload, and a reload after a
// purge shows the file as it is now.
#include "RenderTestSupport.hpp"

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
