/*
 * Builds an off-screen GL framebuffer around a texture, so that drawing into it can later be shown
 * like another image. init drops what an earlier init made, checks the request, creates the
 * texture, then attaches it to a new framebuffer and restores the binding it found. The context
 * generation noted there tells release later whether the GL names still belong to the current
 * context.
 */
#include "engine/render/FrameBuffer.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/Image.hpp"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace engine {

FrameBuffer::FrameBuffer() = default;

FrameBuffer::~FrameBuffer() { release(); }

void FrameBuffer::release()
{
    GLContext* context = GLContext::getCurrent();
    // GL names are plain numbers that another context can hand out again. Framebuffer 3 of
    // generation 1 must not be deleted while generation 2 is current, so the names are then just
    // forgotten.
    if (context && context->getGeneration() == generation_) {
        if (framebuffer_) {
            const GLuint name = framebuffer_;
            glDeleteFramebuffers(1, &name);
        }
        if (depthStencil_) {
            const GLuint name = depthStencil_;
            glDeleteRenderbuffers(1, &name);
        }
    }
    framebuffer_ = depthStencil_ = 0;
    texture_.reset();
}

bool FrameBuffer::init(int pixelsWide, int pixelsHigh, PixelFormat format, bool depthStencil)
{
    release();
    const bool renderable = format == PixelFormat::RGBA8888 || format == PixelFormat::RGB888 ||
                            format == PixelFormat::RGB565 || format == PixelFormat::RGBA4444 ||
                            format == PixelFormat::RGB5A1;
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > Image::kMaxDimension ||
        pixelsHigh > Image::kMaxDimension || !renderable) {
        logf(LogLevel::Error, "gl", "cannot make a %dx%d drawing target in format %d", pixelsWide, pixelsHigh,
             static_cast<int>(format));
        return false;
    }
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    if (!texture->initWithData(nullptr, 0, format, pixelsWide, pixelsHigh,
                               Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh))))
        return false;
    texture->setPremultipliedAlpha(true);
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;

    GLContext* context = GLContext::getCurrent();
    if (!context) {
        texture_ = std::move(texture);
        return true;
    }
    generation_ = context->getGeneration();
    GLint previous = 0;
    // Remembered so that init can run while another target is bound; the drawing that follows
    // continues there.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    framebuffer_ = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    if (depthStencil) {
        GLuint rbo = 0;
        glGenRenderbuffers(1, &rbo);
        depthStencil_ = rbo;
        glBindRenderbuffer(GL_RENDERBUFFER, rbo);
        // ES 2 has no combined attachment point, so one packed buffer is attached twice, as depth
        // and as stencil.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, pixelsWide, pixelsHigh);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rbo);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Clearing an incomplete framebuffer would raise a GL error, so the transparent start is given
    // only to a complete one.
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | (depthStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0u));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    texture_ = std::move(texture);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logf(LogLevel::Error, "gl", "framebuffer %dx%d is incomplete (0x%04x)", pixelsWide, pixelsHigh,
             status);
        release();
        return false;
    }
    return true;
}

}  // namespace engine
