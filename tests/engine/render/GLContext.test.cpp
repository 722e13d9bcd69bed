#include "engine/render/GLContext.hpp"

#include "engine/core/Log.hpp"

#include "RenderTestSupport.hpp"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

namespace {

class GLContextTest : public rendertest::GLTest {};

TEST_F(GLContextTest, HeadlessContextHasTheAskedBitDepthsAndSize)
{
    engine::GLContext* current = engine::GLContext::getCurrent();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->isHeadless());
    EXPECT_EQ(current->getWidth(), kWidth);
    EXPECT_EQ(current->getHeight(), kHeight);
    const struct {
        GLenum query;
        int bits;
    } expected[] = {{GL_RED_BITS, 8},  {GL_GREEN_BITS, 8}, {GL_BLUE_BITS, 8},
                    {GL_ALPHA_BITS, 8}, {GL_DEPTH_BITS, 24}, {GL_STENCIL_BITS, 8}};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (const auto& e : expected) {
        GLint bits = 0;
        glGetIntegerv(e.query, &bits);
        EXPECT_EQ(bits, e.bits) << std::hex << e.query;
    }
}

TEST_F(GLContextTest, EachContextIsANewGenerationAndCurrentFollowsMakeCurrent)
{
    engine::GLContext* shared = engine::GLContext::getCurrent();
    {
        std::unique_ptr<engine::GLContext> second = engine::GLContext::createHeadless(4, 4);
        ASSERT_TRUE(second);
        EXPECT_EQ(engine::GLContext::getCurrent(), second.get());
        EXPECT_GT(second->getGeneration(), shared->getGeneration());
    }
    EXPECT_EQ(engine::GLContext::getCurrent(), nullptr);
    ASSERT_TRUE(shared->makeCurrent());
    EXPECT_EQ(engine::GLContext::getCurrent(), shared);
}

TEST(GLContextArguments, NonPositiveSizeIsRefusedWithALogLine)
{
    engine::LogCapture log;
    EXPECT_EQ(engine::GLContext::createHeadless(0, 10), nullptr);
    EXPECT_EQ(log.records().size(), 1u);
}

}  // namespace
