/*
 * Gathers quads and triangle meshes in one CPU vertex array and draws a run sharing texture and
 * blend function with a single call. A change of either goes through startBatch, which flushes; a
 * full batch goes through submitBatch and stays open. Changes of target or design size, clears and
 * reads flush first, so that queued vertices are drawn under the state they were queued for. The
 * last program, blend function and index buffer are remembered to skip GL calls, so
 * invalidateState must follow outside changes to them. init has to succeed before anything is
 * drawn.
 */
#include "engine/render/GLRenderer.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/render/TextureCache.hpp"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cstddef>
#include <cstring>

namespace engine {
namespace {

// Quads a slice holds on a software rasteriser: large enough that a flush costs little, small
// enough that its threads start early in a frame of a few thousand sprites.
constexpr std::size_t kSoftwareSlice = 2048;

// Two floats, four colour bytes and two floats make 8 + 4 + 8 = 20 bytes. The next assertion lets
// drawQuads copy quads straight into the vertex array.
static_assert(sizeof(V2F_C4B_T2F) == 20, "the vertex layout below assumes packed 20-byte vertices");
static_assert(sizeof(V2F_C4B_T2F_Quad) == 4 * sizeof(V2F_C4B_T2F));

// These locations are bound by name before linking, so a single vertex layout serves all three
// programs.
enum Attribute : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

// u_projection holds the scale in xy and the offset in zw; applyTarget computes them.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kTexturedFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Leaves out the multiplication by the vertex colour, which changes nothing when that colour is
// opaque white. submitBatch picks this program only when the whole batch is white.
const char* const kTexturedWhiteFragmentShader = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

const char* const kSolidFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
void main()
{
    gl_FragColor = v_color;
}
)";

// Each quad's vertices are bl, br, tl, tr: two triangles bl-br-tl and tr-tl-br.
constexpr std::uint16_t kQuadPattern[6] = {0, 1, 2, 3, 2, 1};

// The bitwise AND is 255 only if all four bytes are 255; a single 254 already makes it 254.
bool isOpaqueWhite(Color4B c) { return (c.r & c.g & c.b & c.a) == 255; }

bool quadsAreOpaqueWhite(const V2F_C4B_T2F_Quad* quads, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const V2F_C4B_T2F_Quad& q = quads[i];
        if (!isOpaqueWhite(q.bl.colors) || !isOpaqueWhite(q.br.colors) || !isOpaqueWhite(q.tl.colors) ||
            !isOpaqueWhite(q.tr.colors))
            return false;
    }
    return true;
}

// Writes six indices per quad, offset to its first vertex. With firstVertex 8, the second quad
// gets 12, 13, 14, 15, 14, 13.
void appendQuadIndices(std::vector<std::uint16_t>& indices, std::size_t firstVertex, std::size_t quads)
{
    for (std::size_t q = 0; q < quads; ++q)
        for (std::uint16_t i : kQuadPattern)
            indices.push_back(static_cast<std::uint16_t>(firstVertex + q * 4 + i));
}

// Returns 0 after logging the compiler's message; buildProgram relies on 0 never being the name of
// a shader.
GLuint compileShader(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        logf(LogLevel::Error, "gl", "shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

const char* glErrorName(GLenum error)
{
    switch (error) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "unknown GL error";
    }
}

}  // namespace

GLRenderer::GLRenderer(GLContext& context)
    : context_(context), vertices_(new V2F_C4B_T2F[kMaxVerticesPerBatch])
{
    indices_.reserve(kMaxQuadsPerBatch * 6);
}

GLRenderer::~GLRenderer()
{
    // The batch holds its own reference to the texture, which has to be returned even when the GL
    // objects are already gone. Vertices still queued are dropped, not drawn.
    if (batchTexture_) batchTexture_->release();
    if (GLContext::getCurrent() != &context_) return;  // the context is gone with its objects
    const GLuint buffers[] = {vertexBuffer_, quadIndexBuffer_, indexBuffer_};
    glDeleteBuffers(3, buffers);
    for (const Program* program : {&textured_, &texturedWhite_, &solid_})
        if (program->id) glDeleteProgram(program->id);
}

bool GLRenderer::buildProgram(Program& program, const char* fragmentSource)
{
    const GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        // One of the two may have compiled; it is of no use alone.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Attribute locations take effect at the next link, so they have to be bound before
    // glLinkProgram.
    glBindAttribLocation(id, kPosition, "a_position");
    glBindAttribLocation(id, kColor, "a_color");
    glBindAttribLocation(id, kTexCoord, "a_texCoord");
    glLinkProgram(id);
    // GL keeps an attached shader until its program is deleted, so both can be given up now,
    // whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[512] = {};
        glGetProgramInfoLog(id, sizeof info, nullptr, info);
        logf(LogLevel::Error, "gl", "shader program does not link: %s", info);
        glDeleteProgram(id);
        return false;
    }
    program.id = id;
    program.projection = glGetUniformLocation(id, "u_projection");
    return true;
}

bool GLRenderer::init()
{
    if (!buildProgram(textured_, kTexturedFragmentShader) ||
        !buildProgram(texturedWhite_, kTexturedWhiteFragmentShader) ||
        !buildProgram(solid_, kSolidFragmentShader))
        return false;
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software =
        rendererName && (std::strstr(rendererName, "llvmpipe") || std::strstr(rendererName, "softpipe"));
    // On a software rasteriser the work is handed over in slices and the tuner decides frame by
    // frame whether that continues; otherwise batches fill up completely.
    if (software)
        setSubmitSliceTuned(kSoftwareSlice);
    else
        setSubmitSlice(0);
    GLuint buffers[3] = {};
    glGenBuffers(3, buffers);
    vertexBuffer_ = buffers[0];
    quadIndexBuffer_ = buffers[1];
    indexBuffer_ = buffers[2];

    std::vector<std::uint16_t> quadIndices;
    quadIndices.reserve(kMaxQuadsPerBatch * 6);
    // The indices of a batch made only of quads depend on nothing but the number of quads. One
    // buffer for the largest batch therefore serves smaller ones too, which draw just its
    // beginning.
    appendQuadIndices(quadIndices, 0, kMaxQuadsPerBatch);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(std::uint16_t)),
                 quadIndices.data(), GL_STATIC_DRAW);
    elementBufferIsQuads_ = true;
    // Storage for the largest batch, made once: each flush then only copies into it.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxVerticesPerBatch * sizeof(V2F_C4B_T2F)),
                 nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(kMaxIndicesPerBatch * sizeof(std::uint16_t)), nullptr,
                 GL_DYNAMIC_DRAW);

    invalidateState();
    applyTarget();
    checkGLErrors("renderer set-up");
    return glErrors_ == 0;
}

// Puts GL into the state that submitBatch assumes and forgets the remembered program and blend
// function, so the next batch sets them again. It does not draw what is queued.
void GLRenderer::invalidateState()
{
    currentProgram_ = nullptr;
    blendKnown_ = false;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    bindVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    elementBufferIsQuads_ = true;
}

void GLRenderer::bindVertexLayout()
{
    // glVertexAttribPointer records the buffer bound at the time of the call, so the vertex buffer
    // has to be bound first.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(V2F_C4B_T2F));
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, vertices)));
    // GL_TRUE scales the colour bytes to the range 0 to 1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, colors)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, texCoords)));
}

void GLRenderer::startBatch(Texture2D* texture, const BlendFunc& blend)
{
    // The flush has to come before the new texture and blend function are stored, since the queued
    // vertices still need the old ones.
    flush();
    // Keeps the texture alive until flush, because the caller may let go of it before the batch is
    // drawn.
    if (texture) texture->retain();
    batchTexture_ = texture;
    batchBlend_ = blend;
    batchOpen_ = true;
    batchAllWhite_ = true;
}

// Sets after how many quads a batch is submitted and GL is told to start on it. A value of 2048
// gives a limit of 8192 vertices, provided a batch can hold that many; 0 turns slicing off. A
// tuner set earlier is dropped.
void GLRenderer::setSubmitSlice(std::size_t quads)
{
    flush();
    tuner_.reset();
    submitSlice_ = std::min(quads, kMaxQuadsPerBatch);
    flushSlices_ = submitSlice_ != 0;
    batchVertexLimit_ = submitSlice_ ? submitSlice_ * 4 : kMaxVerticesPerBatch;
}

void GLRenderer::setSubmitSliceTuned(std::size_t quads)
{
    setSubmitSlice(quads);
    if (submitSlice_ == 0) return;
    // Has to follow setSubmitSlice, which resets the tuner and caps the slice size. Clearing the
    // start time makes the next frame count as one without a predecessor.
    tuner_.emplace(submitSlice_);
    lastFrameStart_ = {};
}

// Switches the batch from the shared quad indices to a list of its own, first writing out the
// indices of the quads already queued. It must run before new mesh vertices are counted, as it
// takes vertexCount_ / 4 to be the number of quads.
void GLRenderer::useExplicitIndices()
{
    if (explicitIndices_) return;
    explicitIndices_ = true;
    indices_.clear();
    appendQuadIndices(indices_, 0, vertexCount_ / 4);
}

void GLRenderer::drawQuads(Texture2D* texture, const BlendFunc& blend, const V2F_C4B_T2F_Quad* quads,
                           std::size_t count)
{
    submittedQuads_ += count;
    if (count == 0 || !quads) return;
    // A pending load is finished before the name is tested, since the load may be what gives the
    // texture its name.
    if (texture && texture->isLoadPending()) TextureCache::getInstance()->finishLoad(texture);
    if (texture && texture->getName() == 0) return;  // no pixels to show (never uploaded)
    if (!batchOpen_ || texture != batchTexture_ || !(blend == batchBlend_)) startBatch(texture, blend);
    const bool white = texture && quadsAreOpaqueWhite(quads, count);
    while (count > 0) {
        // A mesh can take the batch past its limit, and the unsigned subtraction would then wrap
        // to a huge number, hence the comparison first. The division rounds down: with 10 vertices
        // free there is room for 2 quads.
        std::size_t room = vertexCount_ >= batchVertexLimit_ ? 0 : (batchVertexLimit_ - vertexCount_) / 4;
        if (explicitIndices_) room = std::min(room, (kMaxIndicesPerBatch - indices_.size()) / 6);
        // Submitting empties the batch but keeps its texture and blend function, so the loop
        // carries on with the remaining quads.
        if (room == 0) {
            submitBatch();
            continue;
        }
        const std::size_t take = std::min(count, room);
        std::memcpy(static_cast<void*>(&vertices_[vertexCount_]), quads, take * sizeof(V2F_C4B_T2F_Quad));
        if (explicitIndices_) appendQuadIndices(indices_, vertexCount_, take);
        vertexCount_ += take * 4;
        batchAllWhite_ = batchAllWhite_ && white;
        quads += take;
        count -= take;
    }
}

void GLRenderer::drawTriangles(Texture2D* texture, const BlendFunc& blend, const V2F_C4B_T2F* vertices,
                               std::size_t vertexCount, const std::uint16_t* indices, std::size_t indexCount)
{
    submittedQuads_ += indexCount / 6;
    if (vertexCount == 0 || indexCount == 0 || !vertices || !indices) return;
    if (texture && texture->isLoadPending()) TextureCache::getInstance()->finishLoad(texture);
    if (texture && texture->getName() == 0) return;
    if (vertexCount > kMaxVerticesPerBatch || indexCount > kMaxIndicesPerBatch) {
        logf(LogLevel::Error, "gl",
             "a mesh of %zu vertices and %zu indices is more than one batch holds; not drawn", vertexCount,
             indexCount);
        return;
    }
    // All indices are checked before the batch is touched, so a rejected mesh leaves nothing half
    // queued. An index out of range would otherwise point at vertices of other drawings in the
    // batch.
    for (std::size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            logf(LogLevel::Error, "gl", "mesh index %u is outside its %zu vertices; not drawn",
                 unsigned{indices[i]}, vertexCount);
            return;
        }
    }
    if (!batchOpen_ || texture != batchTexture_ || !(blend == batchBlend_)) startBatch(texture, blend);
    // Counts the indices the batch will have once it is explicit: 8 queued quad vertices stand for
    // 12 indices.
    const std::size_t batchIndices = explicitIndices_ ? indices_.size() : vertexCount_ / 4 * 6;
    // A mesh larger than the slice limit is still accepted on its own. With a limit of 400, a mesh
    // of 500 vertices fits an empty batch, as 500 is not above max(400, 500), but 4 queued
    // vertices make it 504 and are submitted first.
    if (vertexCount_ + vertexCount > std::max(batchVertexLimit_, vertexCount) ||
        batchIndices + indexCount > kMaxIndicesPerBatch)
        submitBatch();
    useExplicitIndices();
    for (std::size_t i = 0; i < vertexCount && batchAllWhite_; ++i)
        batchAllWhite_ = isOpaqueWhite(vertices[i].colors);
    std::memcpy(static_cast<void*>(&vertices_[vertexCount_]), vertices, vertexCount * sizeof(V2F_C4B_T2F));
    // Mesh indices count from the mesh's own first vertex. With 100 vertices queued before it,
    // index 2 becomes 102, so vertexCount_ may only grow afterwards.
    for (std::size_t i = 0; i < indexCount; ++i)
        indices_.push_back(static_cast<std::uint16_t>(vertexCount_ + indices[i]));
    vertexCount_ += vertexCount;
}

void GLRenderer::flush()
{
    submitBatch();
    // The batch lets go of its texture, so nothing outlives its frame because of it.
    if (batchTexture_) batchTexture_->release();
    batchTexture_ = nullptr;
    batchOpen_ = false;
}

void GLRenderer::submitBatch()
{
    if (vertexCount_ == 0) return;
    // No texture means the solid program, whatever the vertex colours are.
    Program& program = !batchTexture_ ? solid_ : batchAllWhite_ ? texturedWhite_ : textured_;
    if (currentProgram_ != &program) {
        glUseProgram(program.id);
        currentProgram_ = &program;
    }
    // Uniform values belong to a program, so each one notes which projection version it last
    // received and gets a new upload only when it falls behind.
    if (program.projectionVersion != projectionVersion_) {
        glUniform4fv(program.projection, 1, projection_);
        program.projectionVersion = projectionVersion_;
    }
    // Unlike the program and the blend function, the binding is not remembered: an upload between
    // two batches has to bind its own texture.
    if (batchTexture_) glBindTexture(GL_TEXTURE_2D, batchTexture_->getName());
    if (!blendKnown_ || !(currentBlend_ == batchBlend_)) {
        if (batchBlend_ == BlendFunc::DISABLE) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(batchBlend_.src, batchBlend_.dst);
        }
        currentBlend_ = batchBlend_;
        blendKnown_ = true;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexCount_ * sizeof(V2F_C4B_T2F)),
                    vertices_.get());
    GLsizei indexCount = 0;
    if (explicitIndices_) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint16_t)), indices_.data());
        elementBufferIsQuads_ = false;
        indexCount = static_cast<GLsizei>(indices_.size());
    } else {
        if (!elementBufferIsQuads_) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
            elementBufferIsQuads_ = true;
        }
        indexCount = static_cast<GLsizei>(vertexCount_ / 4 * 6);
    }
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    unsubmittedVertices_ += vertexCount_;
    // Small batches add up until a slice is reached. With submitSlice_ at 2048, glFlush comes once
    // 8192 or more vertices have been drawn since the last one.
    if (flushSlices_ && unsubmittedVertices_ >= submitSlice_ * 4) {
        glFlush();
        unsubmittedVertices_ = 0;
    }
    // Makes the batch empty again, back on the shared quad indices; texture, blend function and
    // batchOpen_ are left for flush to reset.
    vertexCount_ = 0;
    batchAllWhite_ = true;
    indices_.clear();
    explicitIndices_ = false;
#ifndef NDEBUG
    checkGLErrors("draw batch");
#endif
}

void GLRenderer::applyTarget()
{
    float width = designSize_.width, height = designSize_.height;
    if (targets_.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, context_.getWidth(), context_.getHeight());
    } else {
        const RenderTarget& target = targets_.back();
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, target.pixelsWide, target.pixelsHigh);
        width = static_cast<float>(target.pixelsWide);
        height = static_cast<float>(target.pixelsHigh);
    }
    // Maps pixels to GL's range of -1 to 1. For a width of 800 the scale is 0.0025, so x = 0 lands
    // at -1 and x = 800 at 1. The lower bound of 1 avoids a division by zero.
    const float projection[4] = {2.0f / std::max(width, 1.0f), 2.0f / std::max(height, 1.0f), -1.0f, -1.0f};
    // The version rises only on a real change, so returning to a target of the same size costs no
    // uniform upload.
    if (std::memcmp(projection, projection_, sizeof projection) != 0) {
        std::memcpy(projection_, projection, sizeof projection);
        ++projectionVersion_;
    }
}

void GLRenderer::setDesignSize(const Size& size)
{
    if (size == designSize_ || size.width <= 0.0f || size.height <= 0.0f) return;
    flush();
    designSize_ = size;
    // With a render target open the projection follows that target, and the new design size takes
    // effect when the last one is popped.
    if (targets_.empty()) applyTarget();
}

void GLRenderer::beginFrame(const Color4F& clearColor)
{
    if (tuner_) {
        // The period since the last frame's start holds that frame's rasterising too.
        const auto now = std::chrono::steady_clock::now();
        // A start time that was never set gives -1, which tells the tuner that there is no period
        // to measure yet.
        const double previous = lastFrameStart_ == std::chrono::steady_clock::time_point{}
                                    ? -1.0
                                    : std::chrono::duration<double>(now - lastFrameStart_).count();
        lastFrameStart_ = now;
        // Only the glFlush calls are switched here; the batch size limit stays as setSubmitSlice
        // left it.
        flushSlices_ = tuner_->nextFrame(previous) != 0;
    }
    if (!targets_.empty()) {
        logf(LogLevel::Error, "gl", "%zu render target(s) still open at the start of a frame; closed",
             targets_.size());
        targets_.clear();
    }
    invalidateState();
    applyTarget();
    clear(clearColor, true);
}

void GLRenderer::endFrame()
{
    // Comes before leftover targets are closed, so that queued vertices still land in the target
    // they were meant for.
    flush();
    if (!targets_.empty()) {
        logf(LogLevel::Error, "gl", "%zu render target(s) left open at the end of a frame; closed",
             targets_.size());
        targets_.clear();
        applyTarget();
    }
    checkGLErrors("frame");
}

void GLRenderer::pushRenderTarget(const RenderTarget& target)
{
    flush();
    targets_.push_back(target);
    applyTarget();
}

// Goes back to the target below on the stack, or to the default framebuffer and the design size
// once the stack is empty.
void GLRenderer::popRenderTarget()
{
    flush();
    if (targets_.empty()) {
        logf(LogLevel::Error, "gl", "render target popped that was never pushed");
        return;
    }
    targets_.pop_back();
    applyTarget();
}

void GLRenderer::clear(const Color4F& color, bool depthAndStencil)
{
    // Keeps the order of calls: what was queued earlier is drawn first and then wiped, instead of
    // appearing on top of the cleared target.
    flush();
    glClearColor(color.r, color.g, color.b, color.a);
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (depthAndStencil) {
        glClearDepthf(1.0f);
        glClearStencil(0);
        mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
}

// Reads from the innermost open target, or from the screen if none is open. The position counts
// from the bottom-left corner, while the image returned has its top row first. For a height of 5,
// rows 0 and 4 and rows 1 and 3 change places and row 2 stays.
RefPtr<Image> GLRenderer::readPixels(int x, int y, int width, int height)
{
    flush();
    const int targetWidth = targets_.empty() ? context_.getWidth() : targets_.back().pixelsWide;
    const int targetHeight = targets_.empty() ? context_.getHeight() : targets_.back().pixelsHigh;
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > targetWidth || y + height > targetHeight) {
        logf(LogLevel::Error, "gl", "cannot read %dx%d pixels at (%d, %d) from a %dx%d target", width, height,
             x, y, targetWidth, targetHeight);
        return nullptr;
    }
    const std::size_t rowBytes = std::size_t(width) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * std::size_t(height));
    // Rows of 4-byte pixels are multiples of 4 already, so GL adds no padding and rowBytes is
    // exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top; turned over in place.
    for (std::size_t top = 0, bottom = std::size_t(height) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + std::ptrdiff_t(top * rowBytes),
                         pixels.begin() + std::ptrdiff_t((top + 1) * rowBytes),
                         pixels.begin() + std::ptrdiff_t(bottom * rowBytes));
    auto image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithRawData(pixels.data(), pixels.size(), width, height, PixelFormat::RGBA8888, true))
        return nullptr;
    return image;
}

RefPtr<Image> GLRenderer::captureScreen()
{
    // readPixels would take its pixels from the open target and not from the screen, so the
    // request is refused.
    if (!targets_.empty()) {
        logf(LogLevel::Error, "gl", "screen capture asked while a render target is open");
        return nullptr;
    }
    return readPixels(0, 0, context_.getWidth(), context_.getHeight());
}

void GLRenderer::checkGLErrors(const char* where)
{
    // GL can hold several error flags and returns one per call, so it is asked until none is left.
    // The first 20 errors are logged one by one, the 21st brings a single notice, and later ones
    // only raise the count.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        ++glErrors_;
        if (glErrors_ <= 20)
            logf(LogLevel::Error, "gl", "%s (0x%04x) after %s", glErrorName(error), error, where);
        else if (glErrors_ == 21)
            logf(LogLevel::Error, "gl", "more GL errors follow; only counted from now on");
    }
}

std::unique_ptr<Renderer> createGLRenderer(GLContext& context)
{
    // init issues GL calls, which go to whichever context is current, so this one has to be
    // current first.
    if (GLContext::getCurrent() != &context && !context.makeCurrent()) return nullptr;
    auto renderer = std::make_unique<GLRenderer>(context);
    if (!renderer->init()) {
        logf(LogLevel::Error, "gl", "the GL renderer cannot start; running logic-only");
        return nullptr;
    }
    return renderer;
}

}  // namespace engine
