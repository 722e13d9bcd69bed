#pragma once
// The renderer that node kinds draw through. Vertices arrive in design (world)
// space; consecutive calls that share texture and blend become one draw call.
// Without a GL context the renderer is logic-only and every draw returns at once.

#include "engine/core/Color.hpp"
#include "engine/core/Geometry.hpp"

#include <cstddef>
#include <cstdint>

namespace engine {

class Texture2D;

// GL blend factors as plain integers, so callers need no GL header.
struct BlendFunc {
    std::uint32_t src = 1;       // GL_ONE
    std::uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc&) const = default;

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
    virtual void flush();
    virtual bool isLogicOnly() const { return true; }

    // Quads and triangles submitted since the last reset (logic-only runs count too).
    std::size_t getSubmittedQuads() const { return submittedQuads_; }
    void resetCounters() { submittedQuads_ = 0; }

protected:
    std::size_t submittedQuads_ = 0;
};

}  // namespace engine
