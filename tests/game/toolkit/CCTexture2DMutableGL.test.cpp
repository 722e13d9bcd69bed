// The editable texture's upload, drawn on a headless GL context and read back.

#include "CaseNames.hpp"

#include "engine/render/FrameBuffer.hpp"
#include "engine/render/GLRenderer.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/RenderTestSupport.hpp"

#include "game/toolkit/CCTexture2DMutable.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

using engine::BlendFunc;
using engine::Color4B;
using engine::PixelFormat;
using engine::Rect;
using engine::RefPtr;

namespace {

using toolkittest::PrintTo;

// Renders a small texture into an offscreen target and reads it back, because the buffer in main
// memory says nothing about what the GPU received.
class EditableUpload : public rendertest::GLTest {
  protected:
    // The texture's 2 x 1 pixels as the GPU shows them, drawn unblended and unfiltered.
    std::pair<Color4B, Color4B> shown(engine::Texture2D& texture)
    {
        // The target has the texture's own size of 2 x 1, so each texel covers exactly one pixel.
        engine::FrameBuffer target;
        EXPECT_TRUE(target.init(2, 1));
        // Nearest-texel sampling keeps the two neighbouring colours from mixing.
        texture.setAliasTexParameters();
        renderer_->pushRenderTarget(target.getTarget());
        const auto quad = rendertest::makeQuad(Rect(0, 0, 2, 1));
        // Blending is off so that the texture's alpha arrives as it is, such as the 40 in the
        // RGBA8888 case.
        renderer_->drawQuads(&texture, BlendFunc::DISABLE, &quad, 1);
        RefPtr<engine::Image> image = renderer_->readPixels(0, 0, 2, 1);
        // Popped before the early return below, so a failed read still leaves the renderer's
        // target stack balanced.
        renderer_->popRenderTarget();
        if (!image) return {};
        return {rendertest::pixelAt(image->getData(), 2, 0, 0),
                rendertest::pixelAt(image->getData(), 2, 1, 0)};
    }

    static RefPtr<CCTexture2DMutable> make(PixelFormat format)
    {
        // Two zeroed pixels in the given format, matching the 2 x 1 size passed to initWithData.
        void* data = std::calloc(2 * engine::bytesPerPixel(format), 1);
        auto texture = RefPtr<CCTexture2DMutable>::adopt(new CCTexture2DMutable());
        EXPECT_TRUE(texture->initWithData(data, format, 2, 1, {2, 1}));
        return texture;
    }
};

// Keeps the colours passed to setPixelAt apart from those read back from the GPU, since formats
// with fewer bits or channels change them.
struct UploadCase {
    const char* name;
    PixelFormat format;
    Color4B first, second;            // written
    Color4B shownFirst, shownSecond;  // as the GPU expands the stored channels
};

class EditableUploadFormats : public EditableUpload, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(EditableUploadFormats, ApplySendsTheWholeBufferInItsFormat)
{
    const UploadCase& c = GetParam();
    auto texture = make(c.format);
    // A non-zero name shows that init already created the GL texture that apply is going to
    // update.
    ASSERT_NE(texture->getName(), 0u);
    ASSERT_TRUE(texture->setPixelAt({0, 0}, c.first));
    ASSERT_TRUE(texture->setPixelAt({1, 0}, c.second));
    // Both pixels are written before the single apply, so one upload has to carry the whole
    // buffer.
    texture->apply();
    const auto [first, second] = shown(*texture);
    EXPECT_EQ(first, c.shownFirst);
    EXPECT_EQ(second, c.shownSecond);
    // An upload whose format or type did not suit the texture could raise a GL error.
    EXPECT_EQ(renderer_->getGLErrorCount(), 0u);
}

// The GPU scales a channel by its largest value, so five-bit 31 comes back as 255, where pixelAt
// gives 248. Four-bit 8 becomes 8 / 15 * 255 = 136. RGB565 drops the written alpha of 9 and shows
// 255, and A8 shows black with its alpha, although pixelAt reports white.
INSTANTIATE_TEST_SUITE_P(
    Table, EditableUploadFormats,
    ::testing::Values(
        UploadCase{"RGBA8888",
                   PixelFormat::RGBA8888,
                   {10, 20, 30, 40},
                   {250, 0, 5, 255},
                   {10, 20, 30, 40},
                   {250, 0, 5, 255}},
        UploadCase{"RGB565",
                   PixelFormat::RGB565,
                   {255, 255, 255, 255},
                   {255, 0, 0, 9},
                   {255, 255, 255, 255},
                   {255, 0, 0, 255}},
        UploadCase{"A8", PixelFormat::A8, {1, 2, 3, 128}, {0, 0, 0, 255}, {0, 0, 0, 128}, {0, 0, 0, 255}},
        UploadCase{"RGBA4444",
                   PixelFormat::RGBA4444,
                   {255, 128, 0, 255},
                   {0, 0, 255, 0},
                   {255, 136, 0, 255},
                   {0, 0, 255, 0}},
        UploadCase{
            "RGB5A1", PixelFormat::RGB5A1, {255, 0, 0, 1}, {0, 0, 255, 0}, {255, 0, 0, 255}, {0, 0, 255, 0}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(EditableUpload, TheGpuCopyChangesOnlyOnApply)
{
    auto texture = make(PixelFormat::RGBA8888);
    texture->setPixelAt({0, 0}, Color4B(0, 255, 0, 255));
    texture->apply();
    // Changes the buffer only. The draw that follows must still show green, the colour of the last
    // apply, and red may appear only after the next one.
    texture->setPixelAt({0, 0}, Color4B(255, 0, 0, 255));
    EXPECT_EQ(shown(*texture).first, Color4B(0, 255, 0, 255));
    texture->apply();
    EXPECT_EQ(shown(*texture).first, Color4B(255, 0, 0, 255));
}

}  // namespace
