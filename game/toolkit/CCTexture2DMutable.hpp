#pragma once
// A texture that keeps its pixels in memory as well as on the GPU, so that code can read
// and write single pixels on the CPU and send the whole buffer up again with apply().
//
// Pixels live in `texData`, row-major with rows of the full width in pixels: pixel (x, y)
// is at index x + pixelsWide * y. Five formats can be read and written (RGBA8888, RGB565,
// A8, RGBA4444, RGB5A1; 16-bit words in the machine's byte order); any other format keeps
// its buffer but reads as transparent black and refuses writes.
//
// A point is inside when x and y are not negative and less than both the content size and
// the size in pixels; it is truncated to whole pixels. Outside, reads give (0, 0, 0, 0) and
// writes return false.
//
// Ownership: initWithData takes the buffer, which must come from malloc; the destructor
// frees it with free(). Engine thread only; apply() needs a current GL context (without one
// the buffer stays on the CPU).

#include "engine/core/Color.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/render/Texture2D.hpp"

class CCTexture2DMutable : public engine::Texture2D {
  public:
    CCTexture2DMutable() = default;
    ~CCTexture2DMutable() override;

    // Initialises the texture from `data` (width x height pixels of `format`, uploading it
    // when a GL context is current). On success the texture owns `data`; on failure it keeps
    // nothing and the caller still owns it.
    bool initWithData(const void* data, engine::PixelFormat format, unsigned int width, unsigned int height,
                      const engine::Size& contentSize);

    engine::Color4B pixelAt(const engine::Vec2& point) const;
    // Packs and stores one pixel; false outside or in a format that cannot be written.
    bool setPixelAt(const engine::Vec2& point, engine::Color4B colour);
    // Uploads the whole buffer to the GL texture.
    void apply();

    // Every pixel inside the content size takes `colour`; not uploaded.
    void fill(engine::Color4B colour);
    // Each pixel (x, y) inside this texture's content size takes source's pixel (x, y),
    // written at (x, y) + offset; writes that fall outside are dropped.
    void copy(CCTexture2DMutable* source, const engine::Vec2& offset);
    // An autoreleased copy: editable, a new CCTexture2DMutable on a copy of the buffer;
    // otherwise a plain texture made from the buffer (which is not kept). Null on failure.
    engine::Texture2D* copyMutable(bool editable);
    engine::Texture2D* copy();

    void* getTexData() const { return texData; }
    // Replaces the buffer; the old one is not freed.
    void setTexData(void* data) { texData = static_cast<std::uint8_t*>(data); }
    // A malloc'd copy of `length` bytes of `data`, owned by the caller.
    static void* keepData(const void* data, unsigned int length);

    void Reset_PixelFormat();
    void restore() {}
    void releaseData(void*) {}
    void Reset_Size() {}

  private:
    // The pixel's index in texData, or -1 when the point is outside.
    long indexOf(const engine::Vec2& point) const;
    // Bytes texData holds: width x height in pixels x the format's own pixel size.
    std::size_t bufferLength() const;

    std::uint8_t* texData = nullptr;
    engine::Size texSize;
    engine::PixelFormat texFormat = engine::PixelFormat::RGBA8888;
    int bytesPerPixel = 0;
    bool dirty = false;
};
