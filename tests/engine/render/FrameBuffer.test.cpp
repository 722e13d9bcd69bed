/*
 * Checks offscreen render targets through real drawing: each is initialised, pushed on the shared
 * renderer, cleared or read back there, then popped. Pixels and log lines are the evidence, so the
 * push and pop around each read have to stay paired.
 */
#include "engine/render/FrameBuffer.hpp"

#include "RenderTestSupport.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/GLRenderer.hpp"
#include "engine/render/Image.hpp"

#include <gtest/gtest.h>

using engine::Color4B;
using engine::FrameBuffer;
using engine::PixelFormat;

namespace {

class FrameBufferTest : public rendertest::GLTest {};

TEST_F(FrameBufferTest, NewTargetsAreFullyTransparentEvenWhereOldOnesWere)
{
    for (int round = 0; round < 3; ++round) {
        // The target dies at the end of each round, so the next init may be given the memory just
        // painted white.
        FrameBuffer target;
        // Rounds 0 and 1 pass false as the last argument and round 2 passes true; the clearing
        // rule must hold for both.
        ASSERT_TRUE(target.init(7, 5, PixelFormat::RGBA8888, round == 2));
        EXPECT_EQ(target.getTexture()->getContentSize(), engine::Size(7, 5));
        EXPECT_TRUE(target.getTexture()->hasPremultipliedAlpha());
        renderer_->pushRenderTarget(target.getTarget());
        engine::RefPtr<engine::Image> image = renderer_->readPixels(0, 0, 7, 5);
        // Leave paint behind for the next round to find, if memory were reused uncleared.
        renderer_->clear({1, 1, 1, 1});
        renderer_->popRenderTarget();
        ASSERT_TRUE(image);
        for (std::size_t i = 0; i < image->getDataLen(); ++i)
            ASSERT_EQ(image->getData()[i], 0) << "byte " << i;
    }
    EXPECT_EQ(renderer_->getGLErrorCount(), 0u);
}

TEST_F(FrameBufferTest, OpaqueFormatsRenderToo)
{
    FrameBuffer target;
    ASSERT_TRUE(target.init(2, 2, PixelFormat::RGB565));
    renderer_->pushRenderTarget(target.getTarget());
    renderer_->clear({1, 0, 0, 1});
    engine::RefPtr<engine::Image> image = renderer_->readPixels(0, 0, 2, 2);
    renderer_->popRenderTarget();
    EXPECT_EQ(rendertest::pixelAt(image->getData(), 2, 1, 1), Color4B(255, 0, 0, 255));
}

TEST_F(FrameBufferTest, BadSizesAndFormatsAreRefusedWithALogLine)
{
    const struct {
        int w, h;
        PixelFormat format;
    } cases[] = {{0, 4, PixelFormat::RGBA8888},
                 {4, -1, PixelFormat::RGBA8888},
                 {100000, 4, PixelFormat::RGBA8888},
                 {4, 4, PixelFormat::A8}};
    // A new LogCapture per case makes the expected count of one apply to that case alone.
    for (const auto& c : cases) {
        engine::LogCapture log;
        FrameBuffer target;
        EXPECT_FALSE(target.init(c.w, c.h, c.format));
        EXPECT_EQ(log.records().size(), 1u);
        EXPECT_EQ(target.getTexture(), nullptr);
    }
}

}  // namespace
