/*
 * Checks how contexts are created, which one is current, and how creation fails, using headless
 * contexts and one made for a hidden SDL window. The current context is global state, so a test
 * that creates another must make the earlier one current again before it ends.
 */
#include "engine/render/GLContext.hpp"

#include "RenderTestSupport.hpp"

#include "engine/core/Log.hpp"

#include <GLES2/gl2.h>
#include <SDL.h>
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
    } expected[] = {{GL_RED_BITS, 8},   {GL_GREEN_BITS, 8},  {GL_BLUE_BITS, 8},
                    {GL_ALPHA_BITS, 8}, {GL_DEPTH_BITS, 24}, {GL_STENCIL_BITS, 8}};
    // The bit-depth queries answer for the bound framebuffer, so the context's own one is bound
    // first.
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
    // Destroying the current context leaves none current; the earlier one does not come back by
    // itself, hence the explicit makeCurrent.
    EXPECT_EQ(engine::GLContext::getCurrent(), nullptr);
    ASSERT_TRUE(shared->makeCurrent());
    EXPECT_EQ(engine::GLContext::getCurrent(), shared);
}

TEST_F(GLContextTest, SdlWindowGetsAnEs2ContextOfItsDrawableSize)
{
    engine::GLContext* shared = engine::GLContext::getCurrent();
    // SDL picks its video driver during initialisation, so the hint has to come first.
    SDL_SetHint("SDL_VIDEODRIVER", "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
    // SDL applies GL attributes to windows created afterwards, so this must precede
    // SDL_CreateWindow.
    engine::GLContext::applySdlAttributes({});
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 40, 30, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The inner scope destroys the context while its window still exists.
        std::unique_ptr<engine::GLContext> context = engine::GLContext::createForSdlWindow(window);
        ASSERT_TRUE(context);
        EXPECT_FALSE(context->isHeadless());
        EXPECT_EQ(engine::GLContext::getCurrent(), context.get());
        EXPECT_EQ(context->getWidth(), 40);
        EXPECT_EQ(context->getHeight(), 30);
        const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(version.rfind("OpenGL ES", 0), 0u) << version;
        context->swapBuffers();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ASSERT_TRUE(shared->makeCurrent());
}

TEST(GLContextArguments, NonPositiveSizeIsRefusedWithALogLine)
{
    engine::LogCapture log;
    EXPECT_EQ(engine::GLContext::createHeadless(0, 10), nullptr);
    EXPECT_EQ(log.records().size(), 1u);
}

}  // namespace
