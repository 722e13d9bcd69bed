#pragma once
// The OpenGL ES 2 renderer. One vertex stream: quads and triangles are copied into
// a CPU buffer of up to 16384 quads (65536 vertices, 16-bit indices) and sent as
// one glDrawElements (at most 98304 indices) whenever the texture or the blend changes, the buffer is
// full, a target is pushed or popped, or flush() is called. Quads use a fixed
// index buffer; a batch that also holds triangles sends its own indices. A
// textured batch whose vertex colours are all opaque white skips the colour
// multiply (most sprites are drawn so).
// On a threaded software rasteriser (Mesa's llvmpipe) drawing starts only when GL
// is flushed, so the renderer can hand GL every slice of queued quads (glFlush) and
// the rasteriser's threads draw while the next slice is queued. Whether that pays
// depends on how busy the machine is, so a SubmitSliceTuner measures frames both
// ways and picks the faster; batches are cut at the slice either way, so the draw
// calls (and the pixels) are the same whatever it picks.
// Needs its context current on the calling thread for its whole life.

#include "engine/render/Renderer.hpp"
#include "engine/render/SubmitSliceTuner.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class GLContext;

class GLRenderer : public Renderer {
  public:
    static constexpr std::size_t kMaxQuadsPerBatch = 16384;
    static constexpr std::size_t kMaxVerticesPerBatch = kMaxQuadsPerBatch * 4;
    static constexpr std::size_t kMaxIndicesPerBatch = kMaxQuadsPerBatch * 6;

    explicit GLRenderer(GLContext& context);
    ~GLRenderer() override;

    // Compiles the shaders and makes the buffers; false, with a log line, when GL refuses.
    bool init();

    void drawQuads(Texture2D* texture, const BlendFunc& blend, const V2F_C4B_T2F_Quad* quads,
                   std::size_t count) override;
    void drawTriangles(Texture2D* texture, const BlendFunc& blend, const V2F_C4B_T2F* vertices,
                       std::size_t vertexCount, const std::uint16_t* indices,
                       std::size_t indexCount) override;
    void flush() override;
    bool isLogicOnly() const override { return false; }

    void beginFrame(const Color4F& clearColor) override;
    void endFrame() override;
    void setDesignSize(const Size& size) override;

    void pushRenderTarget(const RenderTarget& target) override;
    void popRenderTarget() override;
    void clear(const Color4F& color, bool depthAndStencil = false) override;
    RefPtr<Image> readPixels(int x, int y, int width, int height) override;
    // The whole screen framebuffer as an image, rows top to bottom (call before the swap).
    RefPtr<Image> captureScreen();

    std::size_t getGLErrorCount() const override { return glErrors_; }

    // Quads per slice handed to GL with glFlush; 0 hands over only at frame end
    // and read-backs. Fixes the slicing: the tuner is off until setSubmitSliceTuned.
    void setSubmitSlice(std::size_t quads);
    // Cuts batches at `quads` and lets the tuner decide, frame by frame, whether each
    // slice is flushed. init() does this with 2048 on a software rasteriser and fixes
    // 0 elsewhere.
    void setSubmitSliceTuned(std::size_t quads);
    std::size_t getSubmitSlice() const { return submitSlice_; }
    // Whether slices are flushed in the frame now drawn.
    bool isFlushingSlices() const { return flushSlices_; }

  private:
    struct Program {
        unsigned id = 0;
        int projection = -1;
        std::uint64_t projectionVersion = 0;
    };

    bool buildProgram(Program& program, const char* fragmentSource);
    void bindVertexLayout();
    void applyTarget();
    void startBatch(Texture2D* texture, const BlendFunc& blend);
    // Draws the queued vertices and keeps the batch open for more of the same.
    void submitBatch();
    void useExplicitIndices();
    void checkGLErrors(const char* where);
    void invalidateState();

    GLContext& context_;
    Program textured_;       // texture x vertex colour
    Program texturedWhite_;  // texture alone, for batches whose vertex colours are all opaque white
    Program solid_;          // vertex colour alone
    unsigned vertexBuffer_ = 0;
    unsigned quadIndexBuffer_ = 0;
    unsigned indexBuffer_ = 0;

    std::unique_ptr<V2F_C4B_T2F[]> vertices_;
    std::size_t vertexCount_ = 0;
    std::vector<std::uint16_t> indices_;  // used only once the batch holds triangles
    bool explicitIndices_ = false;

    // The batch being filled: its texture is retained until the next flush.
    Texture2D* batchTexture_ = nullptr;
    BlendFunc batchBlend_;
    bool batchOpen_ = false;
    bool batchAllWhite_ = true;

    std::size_t batchVertexLimit_ = kMaxVerticesPerBatch;
    std::size_t submitSlice_ = 0;
    bool flushSlices_ = false;
    std::optional<SubmitSliceTuner> tuner_;
    std::chrono::steady_clock::time_point lastFrameStart_{};
    std::size_t unsubmittedVertices_ = 0;  // drawn since the last glFlush

    // GL state as last set, so that unchanged state is not sent again.
    const Program* currentProgram_ = nullptr;
    BlendFunc currentBlend_;
    bool blendKnown_ = false;
    bool elementBufferIsQuads_ = false;

    std::vector<RenderTarget> targets_;
    float projection_[4] = {1.0f, 1.0f, -1.0f, -1.0f};  // scale x, scale y, offset x, offset y
    std::uint64_t projectionVersion_ = 1;

    std::size_t glErrors_ = 0;
};

// The renderer for a context (made current first); nullptr, with a log line, when
// the shaders cannot be built. The director takes ownership.
std::unique_ptr<Renderer> createGLRenderer(GLContext& context);

}  // namespace engine
