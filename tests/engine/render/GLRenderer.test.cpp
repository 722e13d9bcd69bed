/*
 * Draws small scenes and checks the pixels read back, and also the counters and log lines the
 * renderer keeps. Most scenes go through a fixture helper that pushes a fresh target, clears it,
 * runs the drawing callback and reads the result before popping. Target coordinates run upwards
 * while image rows run downwards, so expected positions are flipped between the two. Batching
 * tests reset the counters first, because the tests work on a shared renderer_ whose counts would
 * otherwise include earlier drawing.
 */
#include "engine/render/GLRenderer.hpp"

#include "RenderTestSupport.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/FrameBuffer.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture2D.hpp"

#include <GLES2/gl2.h>
#include <cstdlib>
#include <gtest/gtest.h>

using engine::BlendFunc;
using engine::Color4B;
using engine::Color4F;
using engine::FrameBuffer;
using engine::Rect;
using engine::RefPtr;
using rendertest::makeQuad;

namespace {

class GLRendererTest : public rendertest::GLTest {
  protected:
    // Draws into a fresh w x h target and reads it back (rows top to bottom).
    template <class Draw> RefPtr<engine::Image> drawInto(int w, int h, Color4F clear, Draw&& draw)
    {
        FrameBuffer target;
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(target.init(w, h));
        renderer_->pushRenderTarget(target.getTarget());
        renderer_->clear(clear);
        draw();
        // readPixels works on the current target, so it has to run before the pop. The callbacks
        // do not flush, so the read must also include quads still waiting in a batch.
        RefPtr<engine::Image> image = renderer_->readPixels(0, 0, w, h);
        renderer_->popRenderTarget();
        return image;
    }

    RefPtr<engine::Texture2D> solidTexture(Color4B color)
    {
        auto texture = RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
        const std::uint8_t px[4] = {color.r, color.g, color.b, color.a};
        // With a single texel, a quad samples the same colour whatever its texture coordinates
        // are.
        EXPECT_TRUE(texture->initWithData(px, 4, engine::PixelFormat::RGBA8888, 1, 1, {1, 1}));
        return texture;
    }
};

// Row 0 is the top of the image, so target height y in an image of height h is found at row h - 1
// - y.
Color4B at(const engine::Image& image, int x, int row)
{
    return rendertest::pixelAt(image.getData(), image.getWidth(), x, row);
}

// Blending may round either way, so each channel may differ by the tolerance. The channels promote
// to int, which lets a difference go negative before abs.
bool near(Color4B a, Color4B b, int tolerance = 1)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

TEST_F(GLRendererTest, QuadLandsOnTheTargetPixelsItsCoordinatesName)
{
    const Color4B red(255, 0, 0, 255);
    RefPtr<engine::Image> image = drawInto(8, 8, {0, 0, 0, 0}, [&] {
        const auto quad = makeQuad(Rect(2, 3, 3, 3), red);
        renderer_->drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
    });
    ASSERT_TRUE(image);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The ranges are half open: Rect(2, 3, 3, 3) covers x 2 to 4 and y 3 to 5, and its
            // bottom row y = 3 is image row 4.
            const bool inside = x >= 2 && x < 5 && y >= 3 && y < 6;  // target space, y up
            EXPECT_EQ(at(*image, x, 7 - y), inside ? red : Color4B(0, 0, 0, 0)) << x << "," << y;
        }
    }
}

TEST_F(GLRendererTest, ScreenShowsTheDesignSpaceStretchedOverTheFramebuffer)
{
    renderer_->setDesignSize({1024, 768});
    renderer_->beginFrame({0, 0, 1, 1});
    // Half the design width by half its height, so it must fill exactly the lower left quarter of
    // the framebuffer whatever kWidth and kHeight are.
    const auto quad = makeQuad(Rect(0, 0, 512, 384), Color4B(255, 0, 0, 255));
    renderer_->drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
    renderer_->endFrame();
    RefPtr<engine::Image> shot = renderer_->captureScreen();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->getWidth(), kWidth);
    ASSERT_EQ(shot->getHeight(), kHeight);
    const Color4B red(255, 0, 0, 255), blue(0, 0, 255, 255);
    EXPECT_EQ(at(*shot, 0, kHeight - 1), red);               // design origin: bottom left
    EXPECT_EQ(at(*shot, kWidth / 2 - 1, kHeight / 2), red);  // last pixel of the quarter
    EXPECT_EQ(at(*shot, kWidth / 2, kHeight - 1), blue);
    EXPECT_EQ(at(*shot, 0, kHeight / 2 - 1), blue);
    EXPECT_EQ(at(*shot, 0, 0), blue);  // image row 0 is the top
    EXPECT_EQ(renderer_->getGLErrorCount(), 0u);
}

// One row of the blend table: the target is cleared to destination, a quad coloured source is
// drawn over it with blend, and expected is the result within one step per channel.
struct BlendCase {
    const char* name;
    BlendFunc blend;
    Color4B destination;
    Color4B source;
    Color4B expected;
};

class GLRendererBlend : public GLRendererTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(GLRendererBlend, BlendFunctionsGiveTheExpectedChannels)
{
    const BlendCase& c = GetParam();
    RefPtr<engine::Image> image = drawInto(1, 1, Color4F(c.destination), [&] {
        const auto quad = makeQuad(Rect(0, 0, 1, 1), c.source);
        renderer_->drawQuads(nullptr, c.blend, &quad, 1);
    });
    ASSERT_TRUE(image);
    const Color4B got = at(*image, 0, 0);
    EXPECT_TRUE(near(got, c.expected))
        << int(got.r) << " " << int(got.g) << " " << int(got.b) << " " << int(got.a);
}

// Scales the destination by one minus the source, channel by channel and alpha included. A source
// of 128 leaves 127/255, so 200 becomes about 100 and alpha 255 becomes 127.
constexpr BlendFunc kMask{BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_COLOR};

// For the premultiplied row, blue is 0 + 255 * 127/255 = 127 and alpha is 128 + 127 = 255. The
// straight row multiplies the source by its alpha, and alpha by itself too: 128 * 128/255 is about
// 64, plus 127 gives 191. The additive row also weights the source by alpha, so red is 100 *
// 128/255 + 50, about 100, while alpha stops at 255.
INSTANTIATE_TEST_SUITE_P(
    Table, GLRendererBlend,
    ::testing::Values(
        BlendCase{"disable", BlendFunc::DISABLE, {10, 20, 30, 40}, {200, 100, 50, 7}, {200, 100, 50, 7}},
        BlendCase{"premultiplied",
                  BlendFunc::ALPHA_PREMULTIPLIED,
                  {0, 0, 255, 255},
                  {64, 32, 0, 128},
                  {64, 32, 127, 255}},
        BlendCase{"straight",
                  BlendFunc::ALPHA_NON_PREMULTIPLIED,
                  {0, 0, 255, 255},
                  {255, 0, 0, 128},
                  {128, 0, 127, 191}},
        BlendCase{"additive", BlendFunc::ADDITIVE, {50, 50, 50, 255}, {100, 0, 0, 128}, {100, 50, 50, 255}},
        BlendCase{"maskWhiteClears", kMask, {200, 100, 50, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}},
        BlendCase{"maskTransparentKeeps", kMask, {200, 100, 50, 255}, {0, 0, 0, 0}, {200, 100, 50, 255}},
        BlendCase{"maskHalfHalves", kMask, {200, 100, 50, 255}, {128, 128, 128, 128}, {100, 50, 25, 127}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(GLRendererTest, ConsecutiveDrawsSharingTextureAndBlendBecomeOneDrawCall)
{
    RefPtr<engine::Texture2D> a = solidTexture({255, 0, 0, 255});
    RefPtr<engine::Texture2D> b = solidTexture({0, 255, 0, 255});
    const auto quad = makeQuad(Rect(0, 0, 1, 1));
    struct Step {
        engine::Texture2D* texture;
        BlendFunc blend;
    };
    struct Case {
        std::vector<Step> steps;
        std::size_t drawCalls;
    };
    // Only neighbours may merge. In the a, b, a case the third draw cannot join the first without
    // changing the paint order, so three calls remain. Untextured draws merge with each other but
    // not with a textured one.
    const std::vector<Case> cases = {
        {{{a.get(), BlendFunc::ALPHA_PREMULTIPLIED},
          {a.get(), BlendFunc::ALPHA_PREMULTIPLIED},
          {a.get(), BlendFunc::ALPHA_PREMULTIPLIED}},
         1},
        {{{a.get(), BlendFunc::ALPHA_PREMULTIPLIED},
          {b.get(), BlendFunc::ALPHA_PREMULTIPLIED},
          {a.get(), BlendFunc::ALPHA_PREMULTIPLIED}},
         3},
        {{{a.get(), BlendFunc::ALPHA_PREMULTIPLIED}, {a.get(), BlendFunc::ADDITIVE}}, 2},
        {{{nullptr, BlendFunc::ALPHA_PREMULTIPLIED},
          {nullptr, BlendFunc::ALPHA_PREMULTIPLIED},
          {a.get(), BlendFunc::ALPHA_PREMULTIPLIED}},
         2},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        renderer_->resetCounters();
        for (const Step& step : cases[i].steps)
            renderer_->drawQuads(step.texture, step.blend, &quad, 1);
        // Draws are held back so that they can merge; the flush submits the last run before the
        // counters are read.
        renderer_->flush();
        EXPECT_EQ(renderer_->getDrawCalls(), cases[i].drawCalls) << "case " << i;
        // Quads are counted as submitted, whether or not they were merged: three merged steps
        // still count three.
        EXPECT_EQ(renderer_->getSubmittedQuads(), cases[i].steps.size());
    }
}

TEST_F(GLRendererTest, LongRunsOfQuadsAreSplitIntoBatchesAndSlicesAndAllDrawn)
{
    // Slice 0 means no slicing, so only the batch limit splits the run, and three quads over it
    // need a second call. Ten quads in slices of 4 go out as 4 + 4 + 2. A run of exactly one slice
    // must not produce an empty second call.
    const struct {
        std::size_t slice, quads, drawCalls;
    } cases[] = {{0, engine::GLRenderer::kMaxQuadsPerBatch + 3, 2}, {4, 10, 3}, {2048, 2048, 1}};
    for (const auto& c : cases) {
        renderer_->setSubmitSlice(c.slice);
        // Zero-sized quads cover no pixels. Only the last quad is visible, so a green pixel proves
        // that the tail after the final split was drawn.
        std::vector<engine::V2F_C4B_T2F_Quad> quads(c.quads, makeQuad(Rect(0, 0, 0, 0)));
        quads.back() = makeQuad(Rect(0, 0, 2, 2), Color4B(0, 255, 0, 255));
        renderer_->resetCounters();
        RefPtr<engine::Image> image = drawInto(2, 2, {0, 0, 0, 0}, [&] {
            renderer_->drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, quads.data(), quads.size());
        });
        EXPECT_EQ(renderer_->getDrawCalls(), c.drawCalls) << "slice " << c.slice;
        EXPECT_EQ(at(*image, 1, 1), Color4B(0, 255, 0, 255)) << "slice " << c.slice;
    }
}

TEST_F(GLRendererTest, TintedAndPlainQuadsOfOneTextureShareABatchAndKeepTheirColours)
{
    RefPtr<engine::Texture2D> white = solidTexture({255, 255, 255, 255});
    renderer_->resetCounters();
    RefPtr<engine::Image> image = drawInto(2, 1, {0, 0, 0, 0}, [&] {
        const auto plain = makeQuad(Rect(0, 0, 1, 1));
        // The tint travels in the vertices, not in batch state, so it does not break the batch.
        // Red at alpha 128 is premultiplied to (128, 0, 0, 128), which a transparent target keeps
        // unchanged.
        const auto tinted = makeQuad(Rect(1, 0, 1, 1), engine::premultipliedColor({255, 0, 0}, 128));
        renderer_->drawQuads(white.get(), BlendFunc::ALPHA_PREMULTIPLIED, &plain, 1);
        renderer_->drawQuads(white.get(), BlendFunc::ALPHA_PREMULTIPLIED, &tinted, 1);
    });
    EXPECT_EQ(renderer_->getDrawCalls(), 1u);
    EXPECT_EQ(at(*image, 0, 0), Color4B(255, 255, 255, 255));
    EXPECT_EQ(at(*image, 1, 0), Color4B(128, 0, 0, 128));
}

TEST_F(GLRendererTest, SoftwareRasteriserGetsSlicedSubmission)
{
    const std::string name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software =
        name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
    // The expected slice follows the driver's name, so the test holds on both software and
    // hardware drivers.
    EXPECT_EQ(renderer_->getSubmitSlice(), software ? 2048u : 0u);
}

TEST_F(GLRendererTest, TrianglesAndQuadsShareABatchAndLandRight)
{
    RefPtr<engine::Texture2D> white = solidTexture({255, 255, 255, 255});
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255);
    // The lower-left triangle of the 4 x 4 target in red, then a quad over its top row in green.
    const engine::V2F_C4B_T2F mesh[] = {{{0, 0}, red, {0, 0}}, {{4, 0}, red, {1, 0}}, {{0, 4}, red, {0, 1}}};
    const std::uint16_t indices[] = {0, 1, 2};
    renderer_->resetCounters();
    RefPtr<engine::Image> image = drawInto(4, 4, {0, 0, 0, 0}, [&] {
        // Quads go before and after the mesh, so the batch has to offset indices correctly across
        // both shapes: the mesh starts after 4 vertices and the second quad after 7.
        const auto quad = makeQuad(Rect(0, 3, 4, 1), green);
        renderer_->drawQuads(white.get(), BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
        renderer_->drawTriangles(white.get(), BlendFunc::ALPHA_PREMULTIPLIED, mesh, 3, indices, 3);
        renderer_->drawQuads(white.get(), BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
    });
    EXPECT_EQ(renderer_->getDrawCalls(), 1u);
    EXPECT_EQ(at(*image, 0, 3), red);                  // target (0, 0)
    // The centre of target pixel (3, 1) is (3.5, 1.5). Its sum, 5, is beyond the edge x + y = 4.
    EXPECT_EQ(at(*image, 3, 2), Color4B(0, 0, 0, 0));  // target (3, 1): beyond the diagonal
    EXPECT_EQ(at(*image, 3, 0), green);                // target (3, 3)
}

TEST_F(GLRendererTest, BadMeshesAreRefusedWithALogLine)
{
    const engine::V2F_C4B_T2F mesh[3] = {};
    // Three vertices allow indices 0 to 2, so 3 is the first one outside. One bad index refuses
    // the whole mesh, and no draw call results.
    const std::uint16_t outside[] = {0, 1, 3};
    engine::LogCapture log;
    renderer_->resetCounters();
    renderer_->drawTriangles(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, mesh, 3, outside, 3);
    renderer_->flush();
    EXPECT_EQ(renderer_->getDrawCalls(), 0u);
    EXPECT_EQ(log.count("outside"), 1u);
}

TEST_F(GLRendererTest, TargetsNestAndPoppingReturnsToThePreviousOne)
{
    FrameBuffer outer, inner;
    ASSERT_TRUE(outer.init(2, 2));
    ASSERT_TRUE(inner.init(2, 2));
    renderer_->pushRenderTarget(outer.getTarget());
    renderer_->clear({0, 0, 0, 0});
    renderer_->pushRenderTarget(inner.getTarget());
    const auto quad = makeQuad(Rect(0, 0, 2, 2), Color4B(255, 0, 0, 255));
    renderer_->drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
    // The red quad has not been flushed, so the pop must send it to inner before outer becomes
    // current. Otherwise it would land in outer, where pixel (1, 0) is expected to stay
    // transparent.
    renderer_->popRenderTarget();
    const auto half = makeQuad(Rect(0, 0, 1, 2), Color4B(0, 0, 255, 255));
    renderer_->drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &half, 1);
    RefPtr<engine::Image> outerImage = renderer_->readPixels(0, 0, 2, 2);
    renderer_->popRenderTarget();
    // Pushing a target again does not clear it; the red drawn earlier must still be there.
    renderer_->pushRenderTarget(inner.getTarget());
    RefPtr<engine::Image> innerImage = renderer_->readPixels(0, 0, 2, 2);
    renderer_->popRenderTarget();
    EXPECT_EQ(at(*outerImage, 0, 0), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(*outerImage, 1, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(at(*innerImage, 1, 1), Color4B(255, 0, 0, 255));
}

TEST_F(GLRendererTest, ReadingOutsideTheTargetGivesNullAndALogLine)
{
    engine::LogCapture log;
    // One column too many, then a negative origin: each is refused whole rather than clipped, with
    // its own log line.
    EXPECT_FALSE(renderer_->readPixels(0, 0, kWidth + 1, kHeight));
    EXPECT_FALSE(renderer_->readPixels(-1, 0, 1, 1));
    EXPECT_EQ(log.records().size(), 2u);
}

TEST_F(GLRendererTest, GLErrorsAreCountedAndLoggedAtTheEndOfTheFrame)
{
    engine::LogCapture log;
    renderer_->beginFrame({0, 0, 0, 1});
    // GL keeps an error flag until it is queried, so endFrame can still find this one.
    glEnable(0x1234);  // not a capability: GL_INVALID_ENUM
    renderer_->endFrame();
    EXPECT_EQ(renderer_->getGLErrorCount(), 1u);
    EXPECT_EQ(log.count("GL_INVALID_ENUM"), 1u);
}

TEST_F(GLRendererTest, UnbalancedTargetsAreClosedAtTheFrameEnd)
{
    FrameBuffer target;
    ASSERT_TRUE(target.init(4, 4));
    engine::LogCapture log;
    renderer_->beginFrame({0, 0, 0, 1});
    // Left without a pop on purpose: endFrame must close the target itself and log that it did.
    renderer_->pushRenderTarget(target.getTarget());
    renderer_->endFrame();
    EXPECT_EQ(log.count("left open"), 1u);
    EXPECT_TRUE(renderer_->captureScreen());  // the screen is current again
}

}  // namespace
