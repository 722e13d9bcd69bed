#include "engine/render/Texture2D.hpp"

namespace engine {

std::size_t bytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::RGBA8888: return 4;
    case PixelFormat::RGB888: return 3;
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
    case PixelFormat::AI88: return 2;
    case PixelFormat::A8:
    case PixelFormat::I8: return 1;
    }
    return 4;
}

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() { releaseGLTexture(); }

bool Texture2D::initWithSize(int pixelsWide, int pixelsHigh, PixelFormat format)
{
    if (pixelsWide < 0 || pixelsHigh < 0) return false;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    format_ = format;
    contentSize_ = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    return true;
}

bool Texture2D::initWithData(const void* data, std::size_t length, PixelFormat format, int pixelsWide,
                             int pixelsHigh, const Size& contentSize)
{
    (void)data;
    if (pixelsWide < 0 || pixelsHigh < 0) return false;
    const auto needed = static_cast<std::size_t>(pixelsWide) * static_cast<std::size_t>(pixelsHigh) * bytesPerPixel(format);
    if (length < needed) return false;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    format_ = format;
    contentSize_ = contentSize;
    return true;
}

bool Texture2D::initWithImage(Image* image)
{
    (void)image;
    return false;
}

void Texture2D::releaseGLTexture() { name_ = 0; }

}  // namespace engine
