/*
 * Uploads tiny hand-written pixel blocks as textures, draws them and compares the pixels read back
 * with the expected colours, so that a wrong upload layout shows up as a wrong colour. The common
 * path is show(), which draws a texture as one quad over a framebuffer of the same size and
 * returns the picture, top row first. A table covers the pixel formats; the other tests cover row
 * order, row alignment, partial updates, the premultiplied flag and sizes.
 */
#include "engine/render/Texture2D.hpp"

#include "RenderTestSupport.hpp"

#include "engine/render/FrameBuffer.hpp"
#include "engine/render/GLRenderer.hpp"
#include "engine/render/Image.hpp"

#include <gtest/gtest.h>

using engine::BlendFunc;
using engine::Color4B;
using engine::PixelFormat;
using engine::Rect;
using engine::RefPtr;
using engine::Texture2D;

namespace {

class Texture2DTest : public rendertest::GLTest {
  protected:
    // The texture drawn unblended and unfiltered over a target of its own size, read back.
    RefPtr<engine::Image> show(Texture2D& texture)
    {
        // A target of the texture's own size gives one texel per pixel, so the expected colours
        // need no interpolation.
        const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
        engine::FrameBuffer target;
        EXPECT_TRUE(target.init(w, h));
        texture.setAliasTexParameters();
        renderer_->pushRenderTarget(target.getTarget());
        const auto quad = rendertest::makeQuad(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
        // With blending disabled the source colour and alpha are written unchanged. Otherwise a
        // texel with alpha 40 would be mixed with what the target held.
        renderer_->drawQuads(&texture, BlendFunc::DISABLE, &quad, 1);
        // The read comes before the pop, while the target is still the current one. Each push
        // needs its pop, or later draws would go to a framebuffer that is gone when this method
        // returns.
        RefPtr<engine::Image> image = renderer_->readPixels(0, 0, w, h);
        renderer_->popRenderTarget();
        return image;
    }
};

struct FormatCase {
    const char* name;
    PixelFormat format;
    std::vector<std::uint8_t> pixels;  // two pixels, as the format stores them (16-bit words little-endian)
    // The two pixels as 8-bit RGBA after sampling. Formats without alpha read as 255, A8 has black
    // colour, and I8 and AI88 repeat their intensity in red, green and blue.
    Color4B first, second;
};

class Texture2DFormats : public Texture2DTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(Texture2DFormats, EveryFormatUploadsWithItsOwnLayout)
{
    const FormatCase& c = GetParam();
    Texture2D texture;
    ASSERT_TRUE(texture.initWithData(c.pixels.data(), c.pixels.size(), c.format, 2, 1, {2, 1}));
    EXPECT_NE(texture.getName(), 0u);
    EXPECT_FALSE(texture.hasPremultipliedAlpha());
    RefPtr<engine::Image> image = show(texture);
    ASSERT_TRUE(image);
    EXPECT_EQ(rendertest::pixelAt(image->getData(), 2, 0, 0), c.first);
    EXPECT_EQ(rendertest::pixelAt(image->getData(), 2, 1, 0), c.second);
    // A format and type pair that GL rejects would be counted here.
    EXPECT_EQ(renderer_->getGLErrorCount(), 0u);
}

// The 16-bit rows are easiest to check as words. RGBA4444 bytes 0F F8 make 0xF80F, with nibbles
// 15, 8, 0, 15, and times 17 these are 255, 136, 0, 255. RGB5A1 bytes 3E 00 make 0x003E: all five
// blue bits set and the alpha bit clear, so blue 255 with alpha 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Texture2DFormats,
    ::testing::Values(
        FormatCase{"RGBA8888",
                   PixelFormat::RGBA8888,
                   {10, 20, 30, 40, 250, 0, 5, 255},
                   {10, 20, 30, 40},
                   {250, 0, 5, 255}},
        FormatCase{"RGB888", PixelFormat::RGB888, {10, 20, 30, 1, 2, 3}, {10, 20, 30, 255}, {1, 2, 3, 255}},
        FormatCase{
            "RGB565", PixelFormat::RGB565, {0xFF, 0xFF, 0x00, 0xF8}, {255, 255, 255, 255}, {255, 0, 0, 255}},
        FormatCase{
            "RGBA4444", PixelFormat::RGBA4444, {0x0F, 0xF8, 0xF0, 0x00}, {255, 136, 0, 255}, {0, 0, 255, 0}},
        FormatCase{"RGB5A1", PixelFormat::RGB5A1, {0x01, 0xF8, 0x3E, 0x00}, {255, 0, 0, 255}, {0, 0, 255, 0}},
        FormatCase{"A8", PixelFormat::A8, {128, 255}, {0, 0, 0, 128}, {0, 0, 0, 255}},
        FormatCase{"I8", PixelFormat::I8, {77, 200}, {77, 77, 77, 255}, {200, 200, 200, 255}},
        FormatCase{"AI88", PixelFormat::AI88, {77, 128, 200, 0}, {77, 77, 77, 128}, {200, 200, 200, 0}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Texture2DTest, FirstRowIsTheTopOfThePicture)
{
    const std::vector<std::uint8_t> rows = {255, 0, 0, 255, 0, 0, 255, 255};  // red above blue
    Texture2D texture;
    ASSERT_TRUE(texture.initWithData(rows.data(), rows.size(), PixelFormat::RGBA8888, 1, 2, {1, 2}));
    RefPtr<engine::Image> image = show(texture);
    ASSERT_TRUE(image);
    EXPECT_EQ(rendertest::pixelAt(image->getData(), 1, 0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(rendertest::pixelAt(image->getData(), 1, 0, 1), Color4B(0, 0, 255, 255));
}

TEST_F(Texture2DTest, OddRowLengthsUploadWithTheRightAlignment)
{
    // 3 x 2 RGB: 9-byte rows, which a 4-byte unpack alignment would skew.
    const std::vector<std::uint8_t> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    Texture2D texture;
    ASSERT_TRUE(texture.initWithData(rgb.data(), rgb.size(), PixelFormat::RGB888, 3, 2, {3, 2}));
    RefPtr<engine::Image> image = show(texture);
    ASSERT_TRUE(image);
    EXPECT_EQ(rendertest::pixelAt(image->getData(), 3, 2, 0), Color4B(7, 8, 9, 255));
    // The second row starts at byte 9, which holds 10. With 4-byte alignment it would be read from
    // byte 12 and give 13, 14, 15.
    EXPECT_EQ(rendertest::pixelAt(image->getData(), 3, 0, 1), Color4B(10, 11, 12, 255));
}

TEST_F(Texture2DTest, UpdateReplacesABlockAndImageTexturesKeepTheImageAlphaRule)
{
    const std::vector<std::uint8_t> straight = {0, 0, 0, 255, 0, 0, 0, 255};
    Texture2D texture;
    ASSERT_TRUE(texture.initWithData(straight.data(), straight.size(), PixelFormat::RGBA8888, 2, 1, {2, 1}));
    const std::uint8_t green[4] = {0, 255, 0, 255};
    EXPECT_TRUE(texture.updateWithData(green, 1, 0, 1, 1));
    // Column 2 is past the last column of a 2 wide texture, so the update is refused and the
    // checks below still find the result of the first one.
    EXPECT_FALSE(texture.updateWithData(green, 2, 0, 1, 1));  // outside
    RefPtr<engine::Image> image = show(texture);
    EXPECT_EQ(rendertest::pixelAt(image->getData(), 2, 0, 0), Color4B(0, 0, 0, 255));
    EXPECT_EQ(rendertest::pixelAt(image->getData(), 2, 1, 0), Color4B(0, 255, 0, 255));

    engine::Image picture;
    const std::uint8_t half[4] = {64, 0, 0, 128};
    ASSERT_TRUE(picture.initWithRawData(half, 4, 1, 1, PixelFormat::RGBA8888, true));
    Texture2D fromImage;
    ASSERT_TRUE(fromImage.initWithImage(&picture));
    // The flag is taken over from the image, which was created as premultiplied; the format table
    // shows that raw data leaves it false.
    EXPECT_TRUE(fromImage.hasPremultipliedAlpha());
    EXPECT_EQ(fromImage.getContentSize(), engine::Size(1, 1));
}

TEST_F(Texture2DTest, ContentSizeMayBeSmallerThanThePixels)
{
    const std::vector<std::uint8_t> data(4 * 4 * 4, 0);
    Texture2D texture;
    // The last argument is the size the texture reports as its content, here 3 x 2 of the 4 x 4
    // pixels stored.
    ASSERT_TRUE(texture.initWithData(data.data(), data.size(), PixelFormat::RGBA8888, 4, 4, {3, 2}));
    EXPECT_EQ(texture.getPixelsWide(), 4);
    EXPECT_EQ(texture.getContentSize(), engine::Size(3, 2));
    Texture2D tooShort;
    // A 4 x 4 RGBA picture needs 64 bytes. With only 10 given, the call must fail before anything
    // is read past them.
    EXPECT_FALSE(tooShort.initWithData(data.data(), 10, PixelFormat::RGBA8888, 4, 4, {4, 4}));
}

}  // namespace
