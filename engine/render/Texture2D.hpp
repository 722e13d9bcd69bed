#pragma once
// A 2D texture: its pixel size and format are known on the CPU side before (and
// without) any GL upload, so logic-only runs lay nodes out exactly as drawn runs do.

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"

#include <cstddef>
#include <string>

namespace engine {

class Image;

enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444, RGB5A1, A8, I8, AI88 };

// Bytes per pixel of a format.
std::size_t bytesPerPixel(PixelFormat format);

class Texture2D : public Ref {
public:
    Texture2D();
    ~Texture2D() override;

    // `data` holds pixelsWide x pixelsHigh pixels of `format`, rows bottom-up as GL reads them.
    // Uploads when a GL context is current; otherwise only the sizes are kept.
    bool initWithData(const void* data, std::size_t length, PixelFormat format, int pixelsWide,
                      int pixelsHigh, const Size& contentSize);
    bool initWithImage(Image* image);
    // Size only, no pixels (logic-only mode, and images known from their header alone).
    bool initWithSize(int pixelsWide, int pixelsHigh, PixelFormat format = PixelFormat::RGBA8888);

    Size getContentSize() const { return contentSize_; }
    Size getContentSizeInPixels() const { return contentSize_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    unsigned getName() const { return name_; }
    PixelFormat getPixelFormat() const { return format_; }
    bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
    void setPremultipliedAlpha(bool premultiplied) { premultipliedAlpha_ = premultiplied; }
    const std::string& getPath() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

protected:
    void releaseGLTexture();

    unsigned name_ = 0;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    Size contentSize_;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool premultipliedAlpha_ = true;
    std::string path_;
};

}  // namespace engine
