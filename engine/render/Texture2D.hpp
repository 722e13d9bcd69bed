#pragma once
// A 2D texture: its pixel size and format are known on the CPU side before (and
// without) any GL upload, so logic-only runs lay nodes out exactly as drawn runs do.
//
// Pixel rows are stored top to bottom: row 0 is the top of the picture, at texture
// coordinate v = 0, and an unflipped sprite shows it along its top edge. (A render
// texture's rows come out bottom-up, which is why its sprite is flipped.)
// Alpha: a texture made from an Image takes the image's premultiplied flag (PNG
// files and read-backs are premultiplied); raw data given to initWithData is taken
// as straight alpha unless setPremultipliedAlpha(true) says otherwise.
// The GL texture is deleted with the object, when its context is still current.

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"

#include <cstddef>
#include <cstdint>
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

    // `data` holds pixelsWide x pixelsHigh pixels of `format`, rows top to bottom.
    // Uploads when a GL context is current; otherwise only the sizes are kept.
    // The data is not kept: the caller still owns it. Null data gives GL storage of
    // undefined content (a drawing target fills it).
    bool initWithData(const void* data, std::size_t length, PixelFormat format, int pixelsWide,
                      int pixelsHigh, const Size& contentSize);
    bool initWithImage(Image* image);
    // Size only, no pixels (logic-only mode, and images known from their header alone).
    bool initWithSize(int pixelsWide, int pixelsHigh, PixelFormat format = PixelFormat::RGBA8888);
    // A picture still being decoded (the texture cache's batched loads): its size, format and
    // alpha are known from the file's header and its pixels follow by initWithImage. Until then
    // isLoadPending() is true and a draw asks the cache to finish it first.
    bool initPending(int pixelsWide, int pixelsHigh, PixelFormat format, bool premultipliedAlpha);
    bool isLoadPending() const { return loadPending_; }
    void setLoadPending(bool pending) { loadPending_ = pending; }

    // Replaces a width x height block at (x, y) (rows top to bottom, same format).
    bool updateWithData(const void* data, int x, int y, int width, int height);

    // Linear filtering (the default) or nearest-pixel sampling.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    Size getContentSize() const { return contentSize_; }
    Size getContentSizeInPixels() const { return contentSize_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    // GL texture name; 0 in logic-only mode.
    unsigned getName() const { return name_; }
    PixelFormat getPixelFormat() const { return format_; }
    bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
    void setPremultipliedAlpha(bool premultiplied) { premultipliedAlpha_ = premultiplied; }
    const std::string& getPath() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

  protected:
    // Uploads a whole buffer of pixelsWide x pixelsHigh pixels in the texture's
    // format (glTexImage2D), creating the GL texture if needed. False without a
    // GL context. For textures that keep their pixels on the CPU and edit them.
    bool uploadPixels(const void* data);
    void releaseGLTexture();

    unsigned name_ = 0;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    Size contentSize_;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool premultipliedAlpha_ = true;
    std::string path_;

  private:
    void setFilter(bool linear);
    void applyFilter(bool linear);  // on the bound texture

    std::uint32_t generation_ = 0;  // the GL context generation that owns name_
    bool linearFilter_ = true;
    bool loadPending_ = false;
};

}  // namespace engine
