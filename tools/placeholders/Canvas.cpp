/*
 * Keeps a picture as one row-major list of RGBA pixels, draws on it and encodes it as PNG. The
 * drawing calls clip to the picture, so callers may pass positions that lie partly outside.
 * fillRect(), drawBorder() and blit() replace pixels, while blend() mixes by coverage and alpha.
 * encodePng() owns the libpng structs and leaves the steps that may fail to encodeInto().
 */
#include "tools/placeholders/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <png.h>
#include <zlib.h>

namespace assets {
namespace {

// Rounds before it clamps, so results slightly outside 0 to 255 do not wrap round.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    // The pointer is the vector that encodeInto() passes to png_set_write_fn().
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory needs no flush, but a null pointer would select libpng's default, which treats the I/O
// pointer as a FILE.
void flushNothing(png_structp) {}

}  // namespace

Rgba Rgba::scaled(float factor) const
{
    return {toByte(r * factor), toByte(g * factor), toByte(b * factor), a};
}

// The weights add up to 1, so white gives 255.
float Rgba::luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

// Converts hue, saturation and value to RGB. The strongest channel is 224 and the weakest 123.
// Hash 420 has hue 60 degrees, so case 1 applies with x equal to the chroma, giving (224, 224,
// 123).
Rgba colourFromHash(std::uint64_t hash)
{
    constexpr float saturation = 0.45f;
    constexpr float value = 0.88f;
    const float hue = static_cast<float>(hash % 360) / 60.0f;
    const float chroma = value * saturation;
    const float x = chroma * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f));
    const float m = value - chroma;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
    case 0:
        r = chroma, g = x;
        break;
    case 1:
        r = x, g = chroma;
        break;
    case 2:
        g = chroma, b = x;
        break;
    case 3:
        g = x, b = chroma;
        break;
    case 4:
        r = x, b = chroma;
        break;
    default:
        r = chroma, b = x;
        break;
    }
    return {toByte((r + m) * 255.0f), toByte((g + m) * 255.0f), toByte((b + m) * 255.0f), 255};
}

// Negative sides become 0. The pixel count reads width_ and height_, which works because they are
// declared before pixels_.
Canvas::Canvas(int width, int height, Rgba fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill)
{
}

Rgba Canvas::pixel(int x, int y) const
{
    // Outside the picture the answer is transparent black, not an error.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba colour)
{
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    for (int py = y0; py < y1; ++py) {
        auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(py) * width_;
        // With x = -10 and w = 5 the clipped end is -5; the max turns that into an empty range
        // instead of a backward one.
        std::fill(row + x0, row + std::max(x0, x1), colour);
    }
}

// The strips overlap in the corners, which does no harm because fillRect() replaces pixels. A
// thickness beyond the picture's size is clipped and fills it.
void Canvas::drawBorder(int thickness, Rgba colour)
{
    fillRect(0, 0, width_, thickness, colour);
    fillRect(0, height_ - thickness, width_, thickness, colour);
    fillRect(0, 0, thickness, height_, colour);
    fillRect(width_ - thickness, 0, thickness, height_, colour);
}

void Canvas::blend(int x, int y, Rgba colour, std::uint8_t coverage)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage == 0) return;
    Rgba& dst =
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    // Coverage and alpha are both scaled to 0..1 and multiplied: coverage 128 with alpha 255 gives
    // 0.502, which moves a channel from 0 towards 200 to 100.
    const float t = static_cast<float>(coverage) * static_cast<float>(colour.a) / (255.0f * 255.0f);
    const auto mix = [t](std::uint8_t d, std::uint8_t s) { return toByte(d + (s - d) * t); };
    dst = {mix(dst.r, colour.r), mix(dst.g, colour.g), mix(dst.b, colour.b),
           toByte(dst.a + (255.0f - dst.a) * t)};
}

void Canvas::blit(const Canvas& source, int x, int y)
{
    for (int sy = 0; sy < source.height_; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= height_) continue;
        for (int sx = 0; sx < source.width_; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= width_) continue;
            // Copies alpha as well, so transparent source pixels erase what was there.
            pixels_[static_cast<std::size_t>(dy) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(dx)] = source.pixel(sx, sy);
        }
    }
}

std::vector<std::uint8_t> Canvas::encodePng() const
{
    std::vector<std::uint8_t> out;
    // libpng refuses a picture with a zero side, so it is not asked.
    if (width_ == 0 || height_ == 0) return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = png && info && encodeInto(png, info, &out);
    // Runs after success and failure alike; libpng accepts structs that are null here.
    png_destroy_write_struct(&png, &info);
    // A failure midway has already appended bytes, and a cut-off file must not be returned.
    if (!ok) out.clear();
    return out;
}

// libpng reports errors by longjmp, so this function keeps no state of its own that
// changes after setjmp.
bool Canvas::encodeInto(png_struct_def* png, png_info_def* info, std::vector<std::uint8_t>* out) const
{
    // Has to precede the other libpng calls here, since an error in them jumps back to this line.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, appendBytes, flushNothing);
    // Flat colour and text compress well even at the fastest level; the pack stays small.
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The header fields must be set before this call, and the rows must follow it.
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y) {
        const Rgba* row = &pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
        png_write_row(png, reinterpret_cast<png_const_bytep>(row));
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace assets
