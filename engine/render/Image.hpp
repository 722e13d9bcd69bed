#pragma once
// A picture in memory: 8-bit RGBA or RGB pixels, rows from top to bottom.
//
// PNG files decode through libpng: 16-bit channels, palettes, grey and tRNS are
// expanded to RGB(A) 8888, and pixels with an alpha channel are premultiplied
// (the renderer's one alpha rule, see Renderer.hpp). Saving writes a PNG with
// straight alpha again. A PNG that declares a size above the caps below is
// refused before any pixel memory is allocated.

#include "engine/core/Ref.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Texture2D.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image : public Ref {
  public:
    // Largest width or height accepted, and largest decoded size in bytes.
    static constexpr int kMaxDimension = 8192;
    static constexpr std::size_t kMaxBytes = std::size_t{128} << 20;
    // The largest image file read at all (far above any picture the game loads): a bigger file is
    // refused before a byte of it is read, so a small PNG padded to gigabytes costs nothing.
    static constexpr std::uintmax_t kMaxFileBytes = maxReadBytes(FileKind::Picture);
    // False, with one log line naming the file, when the file at `path` is missing, not a
    // regular file, empty or larger than kMaxFileBytes; nothing of it is read.
    static bool checkFileSize(const std::string& path, const std::string& what);

    Image();
    ~Image() override;

    // Decodes a PNG file (name looked up through FileUtils, or an absolute path).
    // False, with one log line naming the file, when it is missing or cannot be decoded.
    bool initWithImageFile(const std::string& fileOrPath);
    // Decodes PNG bytes; `what` names the source in the log line of a failure.
    bool initWithImageData(const std::uint8_t* data, std::size_t length,
                           const std::string& what = "PNG data");
    // Decodes as initWithImageData does, but returns the log line of a failure ("" on success)
    // instead of writing it: for decoding on a worker thread, where the engine thread logs.
    std::string decodeWithoutLog(const std::uint8_t* data, std::size_t length, const std::string& what);
    // Copies `width` x `height` pixels of `format` (RGBA8888 or RGB888), rows top to bottom.
    bool initWithRawData(const void* data, std::size_t length, int width, int height,
                         PixelFormat format = PixelFormat::RGBA8888, bool premultiplied = false);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    PixelFormat getPixelFormat() const { return format_; }
    bool hasAlpha() const { return format_ == PixelFormat::RGBA8888; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    const std::uint8_t* getData() const { return data_.data(); }
    std::uint8_t* getData() { return data_.data(); }
    std::size_t getDataLen() const { return data_.size(); }
    // Hands the pixel buffer over (the image is empty afterwards).
    std::vector<std::uint8_t> takeData();

    // Writes the image as a PNG, with its alpha channel or as plain RGB, atomically
    // (temp file, then rename) through FileUtils, so writes into the writable
    // directory report the "file" trace event. A relative path is taken inside the
    // writable directory. False (and one log line) when encoding or writing fails.
    bool saveToFile(const std::string& path, bool withAlpha = true) const;
    // The PNG bytes of the image (empty on failure).
    std::vector<std::uint8_t> encodePng(bool withAlpha) const;

    // Width and height from a PNG header alone (its first kPngHeaderBytes), without
    // decoding; false when the bytes are not a PNG or the size is outside the caps.
    static constexpr std::size_t kPngHeaderBytes = 33;
    static bool readPngSize(const std::uint8_t* data, std::size_t length, int& width, int& height);
    // What a decode will give, from the chunks before the pixel data: the size and whether the
    // picture has alpha (its colour type, or a transparency chunk). NeedMoreBytes when the bytes
    // end before the first pixel data; Unknown when they are not a PNG within the caps.
    struct PngInfo {
        enum class Status { Unknown, Known, NeedMoreBytes };
        Status status = Status::Unknown;
        int width = 0;
        int height = 0;
        bool hasAlpha = false;
    };
    static PngInfo readPngInfo(const std::uint8_t* data, std::size_t length);

  private:
    std::vector<std::uint8_t> data_;
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool premultiplied_ = false;
};

// Premultiplied <-> straight alpha, in place, for RGBA8888 rows.
void premultiplyAlpha(std::uint8_t* rgba, std::size_t pixelCount);
void unpremultiplyAlpha(std::uint8_t* rgba, std::size_t pixelCount);

}  // namespace engine
