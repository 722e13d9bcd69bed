#pragma once
// The renderer that node kinds draw through. Vertices arrive in design (world)
// space; consecutive calls that share texture and blend become one draw call.
// Without a GL context the renderer is logic-only and every draw returns at once.
//
// The alpha rule, once for the whole engine:
// - Pictures are premultiplied: PNG files are premultiplied when they load, and a
//   read-back holds what the framebuffer holds, which is premultiplied as well.
//   Images saved as PNG are turned back into straight alpha.
// - A node on a premultiplied texture (and a solid colour) blends with
//   ALPHA_PREMULTIPLIED (ONE, ONE_MINUS_SRC_ALPHA) and premultiplies its vertex
//   colour by its opacity: (r*a, g*a, b*a, a); see premultipliedColor().
// - A node on a straight-alpha texture (raw data, see Texture2D) blends with
//   ALPHA_NON_PREMULTIPLIED and passes its colour and opacity unchanged.
// - The fragment is texture colour x vertex colour; a solid draw is the vertex colour.
//
// Targets: drawing goes to the screen (the design space stretched over the
// framebuffer) unless a render target is pushed; a target maps its own pixels
// one to one, origin bottom left. Pushing and popping flush what is queued.

#include "engine/core/Color.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"

#include <cstddef>
#include <cstdint>

namespace engine {

class Image;
class Texture2D;

// GL blend factors as plain integers, so callers need no GL header.
struct BlendFunc {
    std::uint32_t src = 1;       // GL_ONE
    std::uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc&) const = default;

    // The GL factors, for blends the constants below do not cover.
    static constexpr std::uint32_t ZERO = 0;
    static constexpr std::uint32_t ONE = 1;
    static constexpr std::uint32_t SRC_COLOR = 0x0300;
    static constexpr std::uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
    static constexpr std::uint32_t SRC_ALPHA = 0x0302;
    static constexpr std::uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
    static constexpr std::uint32_t DST_ALPHA = 0x0304;
    static constexpr std::uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
    static constexpr std::uint32_t DST_COLOR = 0x0306;
    static constexpr std::uint32_t ONE_MINUS_DST_COLOR = 0x0307;

    static const BlendFunc DISABLE;                  // ONE, ZERO
    static const BlendFunc ALPHA_PREMULTIPLIED;      // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                 // SRC_ALPHA, ONE
};

struct Tex2F {
    float u = 0.0f, v = 0.0f;
};

struct V2F_C4B_T2F {
    Vec2 vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V2F_C4B_T2F_Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

// The vertex colour of a node under the alpha rule above.
Color4B premultipliedColor(Color3B color, std::uint8_t opacity);

// An off-screen framebuffer to draw into (see FrameBuffer).
struct RenderTarget {
    unsigned framebuffer = 0;  // GL framebuffer name
    int pixelsWide = 0;
    int pixelsHigh = 0;
};

class Renderer {
  public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // texture == nullptr draws solid colour.
    virtual void drawQuads(Texture2D* texture, const BlendFunc& blend, const V2F_C4B_T2F_Quad* quads,
                           std::size_t count);
    virtual void drawTriangles(Texture2D* texture, const BlendFunc& blend, const V2F_C4B_T2F* vertices,
                               std::size_t vertexCount, const std::uint16_t* indices, std::size_t indexCount);
    // Draws what is queued now ("render at once").
    virtual void flush();
    virtual bool isLogicOnly() const { return true; }

    // A frame on the screen: beginFrame clears it, endFrame draws what is queued.
    virtual void beginFrame(const Color4F& clearColor);
    virtual void endFrame();
    // The design space that the screen shows, stretched over the whole framebuffer.
    virtual void setDesignSize(const Size& size) { designSize_ = size; }
    const Size& getDesignSize() const { return designSize_; }

    // Draws into `target` until the matching pop. Targets nest.
    virtual void pushRenderTarget(const RenderTarget& target);
    virtual void popRenderTarget();
    // Clears the current target (colour, and depth and stencil when asked).
    virtual void clear(const Color4F& color, bool depthAndStencil = false);
    // The current target's pixels in the rectangle (pixels, origin bottom left) as
    // an RGBA image with rows top to bottom, premultiplied. Logic-only: a
    // transparent image of that size. nullptr for an empty or oversized rectangle.
    virtual RefPtr<Image> readPixels(int x, int y, int width, int height);

    // GL errors seen so far (checked after every batch in builds with assertions,
    // after every frame otherwise); each is logged once as it is found.
    virtual std::size_t getGLErrorCount() const { return 0; }

    // Quads and triangles submitted since the last reset (logic-only runs count too);
    // GL draw calls issued since the last reset (0 when logic-only).
    std::size_t getSubmittedQuads() const { return submittedQuads_; }
    std::size_t getDrawCalls() const { return drawCalls_; }
    void resetCounters()
    {
        submittedQuads_ = 0;
        drawCalls_ = 0;
    }

  protected:
    std::size_t submittedQuads_ = 0;
    std::size_t drawCalls_ = 0;
    Size designSize_{1024.0f, 768.0f};
};

}  // namespace engine
