/*
 * Keeps a texture's size, format and alpha flag on the CPU and copies its pixels to a GL texture
 * when a context is current. initWithImage() goes through initWithData(), which records the size
 * and format before uploadPixels() reads them; initWithSize() and initPending() record without
 * uploading. A GL name is stored together with the generation of the context that made it, and
 * uploading, updating and deleting compare the two before they trust the name.
 */
#include "engine/render/Texture2D.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/Image.hpp"

#include <GLES2/gl2.h>

namespace engine {
namespace {

struct GLPixelLayout {
    GLenum format;  // also the internal format, as ES 2 requires
    GLenum type;
};

GLPixelLayout glLayout(PixelFormat format)
{
    switch (format) {
    case PixelFormat::RGBA8888:
        return {GL_RGBA, GL_UNSIGNED_BYTE};
    case PixelFormat::RGB888:
        return {GL_RGB, GL_UNSIGNED_BYTE};
    case PixelFormat::RGB565:
        return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case PixelFormat::RGBA4444:
        return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case PixelFormat::RGB5A1:
        return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case PixelFormat::A8:
        return {GL_ALPHA, GL_UNSIGNED_BYTE};
    case PixelFormat::I8:
        return {GL_LUMINANCE, GL_UNSIGNED_BYTE};
    case PixelFormat::AI88:
        return {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
    }
    // Reached only by a value outside the enum; bytesPerPixel() falls back to 4 bytes to match.
    return {GL_RGBA, GL_UNSIGNED_BYTE};
}

// The largest row alignment GL may assume for rows of this many bytes.
GLint unpackAlignment(std::size_t rowBytes)
{
    // Rows are tightly packed, but GL rounds each row's start up to the alignment. Five RGB888
    // pixels take 15 bytes and need 1; under an alignment of 4, GL would step 16 bytes and skew
    // the picture.
    if (rowBytes % 8 == 0) return 8;
    if (rowBytes % 4 == 0) return 4;
    if (rowBytes % 2 == 0) return 2;
    return 1;
}

bool validSize(int w, int h)
{
    // Zero is a valid side, so an empty texture can be initialised.
    return w >= 0 && h >= 0 && w <= Image::kMaxDimension && h <= Image::kMaxDimension;
}

}  // namespace

std::size_t bytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::RGBA8888:
        return 4;
    case PixelFormat::RGB888:
        return 3;
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
    case PixelFormat::AI88:
        return 2;
    case PixelFormat::A8:
    case PixelFormat::I8:
        return 1;
    }
    return 4;
}

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() { releaseGLTexture(); }

bool Texture2D::initWithSize(int pixelsWide, int pixelsHigh, PixelFormat format)
{
    if (!validSize(pixelsWide, pixelsHigh)) return false;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    format_ = format;
    contentSize_ = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    return true;
}

bool Texture2D::initPending(int pixelsWide, int pixelsHigh, PixelFormat format, bool premultipliedAlpha)
{
    if (!initWithSize(pixelsWide, pixelsHigh, format)) return false;
    premultipliedAlpha_ = premultipliedAlpha;
    // The init methods do not clear this flag; it stays set until setLoadPending(false).
    loadPending_ = true;
    return true;
}

bool Texture2D::initWithData(const void* data, std::size_t length, PixelFormat format, int pixelsWide,
                             int pixelsHigh, const Size& contentSize)
{
    if (!validSize(pixelsWide, pixelsHigh)) return false;
    // Both sides are widened before multiplying, so the product is not computed in int. A 3 x 2
    // RGB888 texture needs 18 bytes.
    const auto needed =
        static_cast<std::size_t>(pixelsWide) * static_cast<std::size_t>(pixelsHigh) * bytesPerPixel(format);
    // Null data has no length to check: it asks for storage without content.
    if (data && length < needed) return false;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    format_ = format;
    contentSize_ = contentSize;
    premultipliedAlpha_ = false;
    // No context still counts as success, with the sizes recorded. If an upload fails, the new
    // size and format have already replaced the old ones.
    if (GLContext::getCurrent() && !uploadPixels(data)) return false;
    return true;
}

bool Texture2D::initWithImage(Image* image)
{
    if (!image || image->getDataLen() == 0) return false;
    const int w = image->getWidth(), h = image->getHeight();
    if (!initWithData(image->getData(), image->getDataLen(), image->getPixelFormat(), w, h,
                      Size(static_cast<float>(w), static_cast<float>(h))))
        return false;
    // Must follow initWithData(), which resets the flag to straight alpha.
    premultipliedAlpha_ = image->hasPremultipliedAlpha();
    return true;
}

bool Texture2D::uploadPixels(const void* data)
{
    GLContext* context = GLContext::getCurrent();
    if (!context) return false;
    // The old name is forgotten, not deleted: in the new context the same number may belong to
    // another texture.
    if (name_ != 0 && generation_ != context->getGeneration()) name_ = 0;  // belonged to a lost context
    if (name_ == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        if (name == 0) {
            logf(LogLevel::Error, "textures", "glGenTextures failed for \"%s\"", path_.c_str());
            return false;
        }
        name_ = name;
        generation_ = context->getGeneration();
        // Wrapping and filtering are stored in the texture object, so setting them at creation is
        // enough. ES 2 needs clamping for sides that are not powers of two; with repeat, such a
        // texture would sample as black.
        glBindTexture(GL_TEXTURE_2D, name_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        applyFilter(linearFilter_);
    } else {
        glBindTexture(GL_TEXTURE_2D, name_);
    }
    const GLPixelLayout layout = glLayout(format_);
    glPixelStorei(GL_UNPACK_ALIGNMENT,
                  unpackAlignment(static_cast<std::size_t>(pixelsWide_) * bytesPerPixel(format_)));
    // Respecifies the whole image, so an existing name can take a new size or format. Null data
    // allocates storage alone.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(layout.format), pixelsWide_, pixelsHigh_, 0,
                 layout.format, layout.type, data);
    // Leaves no texture bound on the active unit, so a caller must bind again before it draws.
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

bool Texture2D::updateWithData(const void* data, int x, int y, int width, int height)
{
    // The block must be non-empty and lie wholly inside the texture; nothing is clipped to fit.
    if (!data || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > pixelsWide_ ||
        y + height > pixelsHigh_)
        return false;
    GLContext* context = GLContext::getCurrent();
    // Unlike uploadPixels(), this creates nothing: glTexSubImage2D needs storage that already
    // exists in the current context.
    if (!context || name_ == 0 || generation_ != context->getGeneration()) return false;
    const GLPixelLayout layout = glLayout(format_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // The alignment comes from the block's own row length, since data holds just the block and not
    // full texture rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT,
                  unpackAlignment(static_cast<std::size_t>(width) * bytesPerPixel(format_)));
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, layout.format, layout.type, data);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void Texture2D::setAntiAliasTexParameters() { setFilter(true); }

void Texture2D::setAliasTexParameters() { setFilter(false); }

void Texture2D::setFilter(bool linear)
{
    // Stored before the early return, so a choice made before any GL texture exists is applied
    // when uploadPixels() creates one.
    linearFilter_ = linear;
    if (name_ == 0) return;
    glBindTexture(GL_TEXTURE_2D, name_);
    applyFilter(linear);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Texture2D::applyFilter(bool linear)
{
    // Neither filter uses mipmaps, because only level 0 is uploaded; a mipmap filter would leave
    // the texture incomplete.
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::releaseGLTexture()
{
    GLContext* context = GLContext::getCurrent();
    // Deletes only within the generation that created the name; in a later one the same number
    // could be someone else's texture.
    if (name_ != 0 && context && context->getGeneration() == generation_) {
        const GLuint name = name_;
        glDeleteTextures(1, &name);
    }
    // Cleared even when nothing was deleted, so a later upload generates a fresh name.
    name_ = 0;
}

}  // namespace engine
