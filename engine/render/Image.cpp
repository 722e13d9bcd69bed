/*
 * Decodes PNG bytes into tightly packed 8-bit RGB or RGBA pixels, encodes such pixels back to PNG,
 * and answers size and alpha questions from the header chunks without decoding. A file load checks
 * the file, reads its bytes and hands them to decodeWithoutLog, which tests the header, runs
 * decodePng and fills the Image's fields last, after everything that can fail. libpng reports
 * errors by jumping, so decodePng and encodePngInto each catch the jump, free libpng's structs and
 * return false, while buffers and error text live in structs owned by their callers. Pixels with
 * alpha are held premultiplied after a decode; encodePng undoes that on a copy.
 */
#include "engine/render/Image.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/FileUtils.hpp"

#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <png.h>
#include <system_error>

namespace engine {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Both sides are tested before the product, so the multiplication works on values of at most 8192.
// The side limit alone is not enough: 8192 x 8192 with 3 channels is 201,326,592 bytes, above the
// 134,217,728 of kMaxBytes, while 8192 x 4096 with 4 channels is exactly the limit and passes.
bool sizeWithinCaps(std::uint32_t width, std::uint32_t height, std::size_t channels)
{
    if (width == 0 || height == 0) return false;
    if (width > static_cast<std::uint32_t>(Image::kMaxDimension)) return false;
    if (height > static_cast<std::uint32_t>(Image::kMaxDimension)) return false;
    return std::size_t{width} * std::size_t{height} * channels <= Image::kMaxBytes;
}

// Declared ahead because decodePng calls it above its definition.
void premultiplyRow(std::uint8_t* rgba, std::size_t pixelCount);

struct PngHeader {
    std::uint32_t width = 0, height = 0;
};

// The signature and the IHDR chunk: length (4), type (4), width (4), height (4), ...
bool parseHeader(const std::uint8_t* data, std::size_t length, PngHeader& header)
{
    // The length test comes first, so that the reads below, and readPngInfo's read of byte 25,
    // stay inside the buffer. 33 bytes are the 8 of the signature plus a whole IHDR chunk: 4
    // length, 4 type, 13 data and 4 CRC.
    if (!data || length < Image::kPngHeaderBytes ||
        std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0)
        return false;
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    // PNG stores integers with the high byte first, whatever the machine's own order: the bytes 00
    // 00 04 00 give 1024.
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
               (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
    };
    header.width = be32(16);
    header.height = be32(20);
    return true;
}

// libpng state kept outside the frame that calls setjmp, so nothing with a
// destructor lives between setjmp and a longjmp out of libpng.
struct PngInput {
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
    // Stays at or below length, so the subtraction in readFromMemory cannot wrap around.
    std::size_t offset = 0;
    // Empty until recordError fills it; decodeWithoutLog uses a general text when it is still
    // empty.
    char error[128] = {};
};

struct PngOutput {
    std::vector<std::uint8_t> bytes;
};

// libpng's read callback. It must deliver exactly count bytes or not return: png_error ends in the
// jump of recordError, so the copy below is not reached when too few bytes remain.
void readFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (count > in->length - in->offset) png_error(png, "file is truncated");
    std::memcpy(out, in->data + in->offset, count);
    in->offset += count;
}

void writeToMemory(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    out->bytes.insert(out->bytes.end(), data, data + count);
}

// libpng replaces a null flush callback with its own stdio one, which would take the PngOutput for
// a FILE, so an empty function is passed instead.
void flushNothing(png_structp) {}

// Shared by reading and writing: both pass a PngInput as the error pointer, and the encoder uses
// it for its error text alone. libpng requires that an error handler does not return, hence the
// jump back to the setjmp of decodePng or encodePngInto.
void recordError(png_structp png, png_const_charp message)
{
    auto* in = static_cast<PngInput*>(png_get_error_ptr(png));
    if (in) std::snprintf(in->error, sizeof in->error, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

struct DecodeResult {
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    // Set before the size check, so a refusal can still report the dimensions.
    png_uint_32 width = 0, height = 0;
    bool hasAlpha = false;
    // Tells a refused size from a libpng error; decodePng returns false for both.
    bool tooLarge = false;
};

// Decodes into `result`; false on any libpng error or a size above the caps.
bool decodePng(PngInput& input, DecodeResult& result)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, recordError, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Zero on the first pass; a libpng error from here on comes back with 1. The two pointers are
    // not changed between this point and a jump, so they still hold valid values for the cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, static_cast<png_uint_32>(Image::kMaxDimension),
                        static_cast<png_uint_32>(Image::kMaxDimension));
#ifdef PNG_IGNORE_ADLER32
    // The zlib stream's own checksum costs a quarter of a decode; every chunk's CRC still
    // guards the bytes, so a corrupt file is refused all the same (browsers decode so too).
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_set_chunk_malloc_max(png, Image::kMaxBytes);
    png_set_read_fn(png, &input, readFromMemory);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // png_read_info has read the chunks up to the first IDAT, so a tRNS chunk is already known
    // here.
    const bool alpha =
        (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Counts the channels after the conversions below, not those in the file: a palette picture
    // has one value per pixel on disk but 3 or 4 here.
    const std::size_t channels = alpha ? 4 : 3;
    result.width = width;
    result.height = height;
    // The header check in decodeWithoutLog assumed 3 channels, before alpha was known. A 6000 x
    // 6000 picture needs 108,000,000 bytes as RGB and passes both, but 144,000,000 as RGBA and is
    // refused here.
    if (!sizeWithinCaps(width, height, channels)) {
        result.tooLarge = true;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    png_set_expand(png);  // palette -> RGB, grey < 8 bits -> 8, tRNS -> alpha
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    // Applies the conversions requested above to the info struct; the row size queried next would
    // otherwise describe the file's own layout.
    png_read_update_info(png, info);
    // libpng writes rows of its own computed size into a buffer sized from channels, so a mismatch
    // must stop the decode before the first row is written.
    if (png_get_rowbytes(png, info) != std::size_t{width} * channels) png_error(png, "unexpected row layout");

    result.hasAlpha = alpha;
    // The buffer gets its final size before any row pointer is taken; a later resize could leave
    // those pointers dangling.
    result.pixels.resize(std::size_t{width} * height * channels);
    const std::size_t rowBytes = std::size_t{width} * channels;
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
        // Row by row, each premultiplied while it is still in the cache: one pass over the pixels.
        for (png_uint_32 y = 0; y < height; ++y) {
            png_bytep row = result.pixels.data() + std::size_t{y} * rowBytes;
            png_read_row(png, row, nullptr);
            if (alpha) premultiplyRow(row, width);
        }
    } else {
        // Interlaced rows are filled over seven passes: premultiply once they are all in.
        result.rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            result.rows[y] = result.pixels.data() + std::size_t{y} * rowBytes;
        png_read_image(png, result.rows.data());
        // Rows lie back to back without padding, so the whole picture can be treated as one long
        // row.
        if (alpha) premultiplyRow(result.pixels.data(), std::size_t{width} * height);
    }
    // Reads the chunks after the pixels too; an error in them still fails the decode through the
    // setjmp above.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Each entry of rows must point at width times 3 or 4 bytes, matching withAlpha, in straight alpha
// as PNG defines it. On failure output may hold part of a file, which encodePng discards.
bool encodePngInto(PngOutput& output, PngInput& errors, const std::vector<png_bytep>& rows, int width,
                   int height, bool withAlpha)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, recordError, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, writeToMemory, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // One filter for every row and a quick deflate: a picture the game saves (a 1024 x 768
    // snapshot) encodes about five times faster than with the adaptive filters at level 6.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Rounds c * a / 255 to the nearest integer without a division.
inline std::uint8_t mulDiv255(unsigned c, unsigned a)
{
    // Adding 128 rounds to nearest, and adding t >> 8 corrects dividing by 256 instead of 255. For
    // c = 200 and a = 128, t is 25728, t >> 8 is 100, and 25828 >> 8 gives 100 (exactly 100.39).
    // With a = 255 the result is c itself.
    const unsigned t = c * a + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

void premultiplyPixel(std::uint8_t* rgba)
{
    const unsigned a = rgba[3];
    rgba[0] = mulDiv255(rgba[0], a);
    rgba[1] = mulDiv255(rgba[1], a);
    rgba[2] = mulDiv255(rgba[2], a);
}

// Opaque runs are the common case: eight pixels at a time are tested for alpha 255 with one
// AND of their words and skipped together; only runs with some transparency are multiplied.
void premultiplyRow(std::uint8_t* rgba, std::size_t pixelCount)
{
    constexpr std::size_t kRun = 8;
    std::size_t i = 0;
    // The step also advances rgba when an opaque run is skipped by continue. A row of 10 pixels
    // takes one run here and leaves two for the loop below.
    for (; i + kRun <= pixelCount; i += kRun, rgba += 4 * kRun) {
        std::uint32_t all = 0xFFFFFFFFu;
        for (std::size_t k = 0; k < kRun; ++k) {
            std::uint32_t word = 0;
            std::memcpy(&word, rgba + 4 * k, 4);
            all &= word;
        }
        // Copying the word back to bytes finds alpha at index 3 on either byte order. It is 255
        // only if all eight alphas are; opaque pixels in a mixed run pass through the
        // multiplication unchanged.
        std::uint8_t alphas[4];
        std::memcpy(alphas, &all, 4);
        if (alphas[3] == 255) continue;
        for (std::size_t k = 0; k < kRun; ++k)
            premultiplyPixel(rgba + 4 * k);
    }
    for (; i < pixelCount; ++i, rgba += 4)
        premultiplyPixel(rgba);
}

}  // namespace

void premultiplyAlpha(std::uint8_t* rgba, std::size_t pixelCount) { premultiplyRow(rgba, pixelCount); }

// Inverse of premultiplyAlpha up to rounding: a colour of 200 at alpha 128 is stored as 100 and
// comes back as (25500 + 64) / 128 = 199. The lower the alpha, the more precision is lost.
void unpremultiplyAlpha(std::uint8_t* rgba, std::size_t pixelCount)
{
    for (std::size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        const unsigned a = rgba[3];
        // Opaque pixels need no change, and alpha 0 would divide by zero; its colour cannot be
        // recovered.
        if (a == 255 || a == 0) continue;
        for (int c = 0; c < 3; ++c) {
            const unsigned v = (rgba[c] * 255u + a / 2) / a;
            // A colour above its alpha is not valid premultiplied data but can occur in raw input:
            // 200 at alpha 100 gives 510, which would wrap without the clamp.
            rgba[c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
        }
    }
}

Image::Image() = default;
Image::~Image() = default;

bool Image::checkFileSize(const std::string& path, const std::string& what)
{
    if (const std::string problem = checkRegularFile(path, FileKind::Picture); !problem.empty()) {
        logf(LogLevel::Warning, "image", "%s", problem.c_str());
        return false;
    }
    std::error_code ec;
    // A failed size query does not count as empty; the function then returns true and leaves the
    // outcome to the read that follows.
    if (std::filesystem::file_size(path, ec) == 0 && !ec) {
        logf(LogLevel::Warning, "image", "image file is empty: \"%s\"", what.c_str());
        return false;
    }
    return true;
}

// The resolved path is used for checking and reading, while the decode messages carry the name the
// caller gave.
bool Image::initWithImageFile(const std::string& fileOrPath)
{
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fileOrPath);
    if (path.empty()) {
        logf(LogLevel::Warning, "image", "image not found: \"%s\"", fileOrPath.c_str());
        return false;
    }
    if (!checkFileSize(path, fileOrPath)) return false;
    const std::vector<std::uint8_t> bytes =
        FileUtils::getInstance()->getDataFromFile(path, FileKind::Picture);
    if (bytes.empty()) return false;  // FileUtils has logged it
    return initWithImageData(bytes.data(), bytes.size(), fileOrPath);
}

bool Image::initWithImageData(const std::uint8_t* data, std::size_t length, const std::string& what)
{
    const std::string problem = decodeWithoutLog(data, length, what);
    if (problem.empty()) return true;
    logf(LogLevel::Warning, "image", "%s", problem.c_str());
    return false;
}

// Touches no field until the decode has succeeded, so a failure leaves the previous picture as it
// was. An empty string means success, so every failure branch must return some text.
std::string Image::decodeWithoutLog(const std::uint8_t* data, std::size_t length, const std::string& what)
{
    // snprintf cuts a longer message to fit and still terminates it, so a very long name shortens
    // the text.
    char line[512];
    PngHeader header;
    if (!parseHeader(data, length, header)) {
        std::snprintf(line, sizeof line, "not a PNG image: \"%s\"", what.c_str());
        return line;
    }
    // The declared size is checked before libpng allocates anything for it.
    if (!sizeWithinCaps(header.width, header.height, 3)) {
        std::snprintf(line, sizeof line, "PNG too large (%ux%u; at most %d per side and %zu bytes): \"%s\"",
                      static_cast<unsigned>(header.width), static_cast<unsigned>(header.height),
                      kMaxDimension, kMaxBytes, what.c_str());
        return line;
    }
    PngInput input;
    input.data = data;
    input.length = length;
    DecodeResult result;
    if (!decodePng(input, result)) {
        if (result.tooLarge)
            std::snprintf(line, sizeof line, "PNG too large (%ux%u, limit %d per side, %zu bytes): \"%s\"",
                          static_cast<unsigned>(result.width), static_cast<unsigned>(result.height),
                          kMaxDimension, kMaxBytes, what.c_str());
        else
            std::snprintf(line, sizeof line, "cannot decode PNG \"%s\": %s", what.c_str(),
                          input.error[0] ? input.error : "libpng failed");
        return line;
    }
    data_ = std::move(result.pixels);
    width_ = static_cast<int>(result.width);
    height_ = static_cast<int>(result.height);
    format_ = result.hasAlpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    // Must match decodePng, which premultiplies exactly when the picture has alpha.
    premultiplied_ = result.hasAlpha;
    return {};
}

// Walks the chunk headers without decoding or checking CRCs. The size is held to the caps with 3
// channels, so a picture with alpha can be Known here and still be refused by a decode.
Image::PngInfo Image::readPngInfo(const std::uint8_t* data, std::size_t length)
{
    PngInfo info;
    PngHeader header;
    if (!parseHeader(data, length, header)) return info;
    if (!sizeWithinCaps(header.width, header.height, 3)) return info;
    info.width = static_cast<int>(header.width);
    info.height = static_cast<int>(header.height);
    // Colour type follows the width, height and bit depth in IHDR: 16 + 4 + 4 + 1 = 25.
    const std::uint8_t colorType = data[25];
    info.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    // A tRNS chunk (transparency of palette or grey pictures) comes before the first IDAT.
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
               (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
    };
    std::size_t at = kPngHeaderBytes;
    // Needs just a chunk's length and type, 8 bytes, so a tRNS chunk counts even when its data
    // lies past the end of the buffer.
    while (at + 8 <= length) {
        const std::uint32_t chunkLength = be32(at);
        const std::uint8_t* type = data + at + 4;
        if (std::memcmp(type, "tRNS", 4) == 0) info.hasAlpha = true;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) {
            info.status = PngInfo::Status::Known;
            return info;
        }
        // A chunk is its data plus 12 bytes of length, type and CRC: a 768-byte palette starting
        // at 33 puts the next chunk at 813.
        at += std::size_t{12} + chunkLength;
    }
    // The size is final at this point, but hasAlpha may still turn from false to true once more
    // bytes are given.
    info.status = PngInfo::Status::NeedMoreBytes;
    return info;
}

// Expects rows without padding and ignores bytes past the needed size. Every check comes before
// the first assignment, so a refused call leaves the image unchanged.
bool Image::initWithRawData(const void* data, std::size_t length, int width, int height, PixelFormat format,
                            bool premultiplied)
{
    if (format != PixelFormat::RGBA8888 && format != PixelFormat::RGB888) return false;
    if (!data || width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) return false;
    const std::size_t needed = std::size_t(width) * std::size_t(height) * bytesPerPixel(format);
    if (needed > kMaxBytes || length < needed) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    data_.assign(bytes, bytes + needed);
    width_ = width;
    height_ = height;
    format_ = format;
    // RGB888 has no alpha to multiply by, so the flag is dropped for it.
    premultiplied_ = premultiplied && format == PixelFormat::RGBA8888;
    return true;
}

std::vector<std::uint8_t> Image::takeData()
{
    // Format and premultiplied flag are kept, so a caller can still ask how to read the buffer it
    // took.
    width_ = height_ = 0;
    return std::exchange(data_, {});
}

std::vector<std::uint8_t> Image::encodePng(bool withAlpha) const
{
    if (data_.empty()) return {};
    const std::size_t pixels = std::size_t(width_) * std::size_t(height_);
    const std::size_t outChannels = withAlpha ? 4 : 3;
    // Straight-alpha copy in the channel layout of the file, made in one buffer.
    std::vector<std::uint8_t> straight;
    if (format_ == PixelFormat::RGBA8888) {
        straight = data_;
        // Works on the copy, since the image itself stays premultiplied and this method is const.
        // It must run before alpha is dropped below, as the division needs it.
        if (premultiplied_) unpremultiplyAlpha(straight.data(), pixels);
        // The packing can start at pixel 1 because pixel 0 is already in place. Pixel 1 moves from
        // bytes 4-6 to 3-5, which overlap, hence memmove; going upwards, no pixel is overwritten
        // before it is read.
        if (!withAlpha) {
            // Packs RGBA down to RGB in place: each pixel moves to or before where it was.
            for (std::size_t i = 1; i < pixels; ++i)
                std::memmove(&straight[i * 3], &straight[i * 4], 3);
            straight.resize(pixels * 3);
        }
    } else {
        straight.resize(pixels * outChannels);
        for (std::size_t i = 0; i < pixels; ++i) {
            std::memcpy(&straight[i * outChannels], &data_[i * 3], 3);
            if (withAlpha) straight[i * 4 + 3] = 255;
        }
    }
    // Pointers are taken after straight has its final size, and it must outlive the encodePngInto
    // call.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height_));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = straight.data() + y * std::size_t(width_) * outChannels;
    PngOutput output;
    PngInput errors;
    if (!encodePngInto(output, errors, rows, width_, height_, withAlpha)) {
        logf(LogLevel::Error, "image", "cannot encode PNG: %s", errors.error);
        return {};
    }
    // A member of a local is not moved on return by itself, so the explicit move avoids copying
    // the whole file.
    return std::move(output.bytes);
}

bool Image::saveToFile(const std::string& path, bool withAlpha) const
{
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->isAbsolutePath(path) ? path : files->getWritablePath() + path;
    // Tested here because encodePng returns nothing for an empty image without logging it.
    if (data_.empty()) {
        logf(LogLevel::Error, "image", "cannot save an empty image to \"%s\"", fullPath.c_str());
        return false;
    }
    const std::vector<std::uint8_t> png = encodePng(withAlpha);
    // With pixels present, an empty result means libpng failed, and encodePng has already logged
    // that.
    if (png.empty()) return false;
    return files->writeDataToFile(png, fullPath);
}

// Leaves width and height untouched when it returns false.
bool Image::readPngSize(const std::uint8_t* data, std::size_t length, int& width, int& height)
{
    PngHeader header;
    if (!parseHeader(data, length, header) || !sizeWithinCaps(header.width, header.height, 3)) return false;
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    return true;
}

}  // namespace engine
