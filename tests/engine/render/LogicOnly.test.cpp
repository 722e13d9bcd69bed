// Without any GL context the engine still knows every size and draws nothing.
#include "engine/director/Director.hpp"
#include "engine/render/FontFace.hpp"
#include "engine/render/FrameBuffer.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/ProgressTimer.hpp"
#include "engine/scene/RenderTexture.hpp"
#include "engine/scene/Sprite.hpp"

#include <gtest/gtest.h>

namespace {

// Sizes must be right with no current context, while GL names stay 0 and no GL framebuffer is
// made.
TEST(LogicOnly, TexturesAndTargetsKnowTheirSizesWithoutGL)
{
    ASSERT_EQ(engine::GLContext::getCurrent(), nullptr);
    // RGB565 takes two bytes a pixel, so 6 x 4 pixels need 48 bytes.
    const std::vector<std::uint8_t> pixels(6 * 4 * 2, 0);
    engine::Texture2D texture;
    // The content size is 5 x 4 inside 6 x 4 pixels, so a texture that reported its pixel width as
    // content would fail below.
    ASSERT_TRUE(
        texture.initWithData(pixels.data(), pixels.size(), engine::PixelFormat::RGB565, 6, 4, {5, 4}));
    EXPECT_EQ(texture.getName(), 0u);
    EXPECT_EQ(texture.getContentSize(), engine::Size(5, 4));
    EXPECT_EQ(texture.getPixelsHigh(), 4);

    engine::FrameBuffer target;
    ASSERT_TRUE(target.init(1024, 768));
    EXPECT_FALSE(target.hasGLFramebuffer());
    EXPECT_EQ(target.getTexture()->getContentSize(), engine::Size(1024, 768));
}

TEST(LogicOnly, RendererCountsQuadsAndReadsBackTransparentPixels)
{
    engine::Renderer renderer;
    EXPECT_TRUE(renderer.isLogicOnly());
    const engine::V2F_C4B_T2F_Quad quads[2] = {};
    renderer.drawQuads(nullptr, engine::BlendFunc::ALPHA_PREMULTIPLIED, quads, 2);
    // Submitted quads are counted even though nothing reaches GL, so the draw call count stays at
    // 0.
    EXPECT_EQ(renderer.getSubmittedQuads(), 2u);
    EXPECT_EQ(renderer.getDrawCalls(), 0u);
    engine::RefPtr<engine::Image> image = renderer.readPixels(0, 0, 3, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 3);
    // 3 x 2 pixels at four bytes each make 24.
    EXPECT_EQ(image->getDataLen(), 24u);
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    for (std::size_t i = 0; i < image->getDataLen(); ++i)
        EXPECT_EQ(image->getData()[i], 0);
    // A zero width yields a null image, not an empty one.
    EXPECT_FALSE(renderer.readPixels(0, 0, 0, 5));
}

// Each channel becomes channel * opacity / 255, rounded to the nearest whole number. For 128 at
// opacity 128 that is 64.25, so 64; for 10 at opacity 254 it is 9.96, so 10, where cutting off the
// fraction would give 9. Opacity 0 clears the colour as well as the alpha.
TEST(LogicOnly, VertexColourIsPremultipliedByOpacity)
{
    const struct {
        engine::Color3B color;
        std::uint8_t opacity;
        engine::Color4B expected;
    } cases[] = {{{255, 255, 255}, 255, {255, 255, 255, 255}},
                 {{255, 128, 0}, 128, {128, 64, 0, 128}},
                 {{200, 100, 50}, 0, {0, 0, 0, 0}},
                 {{10, 20, 30}, 254, {10, 20, 30, 254}}};
    for (const auto& c : cases)
        EXPECT_EQ(engine::premultipliedColor(c.color, c.opacity), c.expected);
}

TEST(LogicOnly, DrawingNodeKindsKeepTheirSizesAndReadBackTransparent)
{
    // The director is shared by the whole process, so this confirms that its renderer is the one
    // without GL before any node is made.
    ASSERT_TRUE(engine::Director::getInstance()->getRenderer()->isLogicOnly());
    engine::RenderTexture* rt = engine::RenderTexture::create(1024, 768);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getContentSize(), engine::Size(1024, 768));
    rt->beginWithClear(1, 0, 0, 1);
    rt->end();
    engine::RefPtr<engine::Image> image = rt->newImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 1024);
    // The clear asked for opaque red, yet the first byte is 0 because nothing was drawn.
    EXPECT_EQ(image->getData()[0], 0);

    engine::Texture2D texture;
    ASSERT_TRUE(texture.initWithSize(26, 37));
    engine::ProgressTimer* timer = engine::ProgressTimer::create(engine::Sprite::createWithTexture(&texture));
    EXPECT_EQ(timer->getContentSize(), engine::Size(26, 37));

    if (engine::FontFace::systemFontFile("Arial", false).empty()) GTEST_SKIP() << "DejaVu Sans not installed";
    engine::Label* label = engine::Label::createWithSystemFont("Loading...", "Arial Rounded MT Bold", 50);
    EXPECT_GT(label->getContentSize().width, 100.0f);
    EXPECT_GT(label->getContentSize().height, 50.0f);
    // The sprite was given the address of a local texture, so the pool is drained while that
    // texture still exists.
    engine::AutoreleasePool::current().drain();
}

}  // namespace
