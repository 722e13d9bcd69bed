#pragma once
// An off-screen drawing target: a colour texture of whole pixels inside a GL
// framebuffer, with a depth-stencil buffer when asked. A new one is fully
// transparent. Its texture holds premultiplied colour with rows bottom-up (GL's
// framebuffer order), so a sprite showing it must be flipped vertically.
// Without a GL context only the texture's size exists and drawing does nothing.

#include "engine/core/Ref.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"

namespace engine {

class FrameBuffer {
  public:
    FrameBuffer();
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // `format` is RGBA8888, RGB888, RGB565, RGBA4444 or RGB5A1 (what ES 2 renders to).
    // False, with a log line, for a bad size or format or when GL refuses the framebuffer.
    bool init(int pixelsWide, int pixelsHigh, PixelFormat format = PixelFormat::RGBA8888,
              bool depthStencil = false);

    Texture2D* getTexture() const { return texture_.get(); }
    RenderTarget getTarget() const { return {framebuffer_, pixelsWide_, pixelsHigh_}; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    bool hasGLFramebuffer() const { return framebuffer_ != 0; }

  private:
    void release();

    RefPtr<Texture2D> texture_;
    unsigned framebuffer_ = 0;
    unsigned depthStencil_ = 0;
    std::uint32_t generation_ = 0;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
};

}  // namespace engine
