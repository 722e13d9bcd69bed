/*
 * Keeps a texture's pixels in a CPU buffer and converts single pixels between their packed format
 * and four 8-bit channels. indexOf turns a point into a pixel index or rejects it; pixelAt and
 * setPixelAt scale that index by the pixel size and hand the address to unpack or pack. fill and
 * the two-argument copy are loops over these. Edits stay on the CPU until apply uploads the whole
 * buffer, so many writes can share one upload.
 */
#include "game/toolkit/CCTexture2DMutable.hpp"

#include "engine/core/Log.hpp"

#include <cstdlib>
#include <cstring>

using engine::Color4B;
using engine::PixelFormat;

namespace {

// Bytes of one pixel in the formats that can be edited; 0 for the others.
int editableBytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::RGBA8888:
        return 4;
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
        return 2;
    case PixelFormat::A8:
        return 1;
    default:
        return 0;
    }
}

// Copies the bytes instead of casting the pointer, because a byte address need not be aligned for
// a 16-bit read and the cast would break the aliasing rules.
std::uint16_t loadWord(const std::uint8_t* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void storeWord(std::uint8_t* p, unsigned v)
{
    const auto w = static_cast<std::uint16_t>(v);
    std::memcpy(p, &w, sizeof w);
}

std::uint8_t byteOf(unsigned v) { return static_cast<std::uint8_t>(v & 0xFFu); }

// 5- and 6-bit channels are shifted up without replicating their top bits; 4-bit ones are
// multiplied by 17.
Color4B unpack(PixelFormat format, const std::uint8_t* p)
{
    switch (format) {
    case PixelFormat::RGBA8888:
        return {p[0], p[1], p[2], p[3]};
    case PixelFormat::RGB565: {
        const unsigned v = loadWord(p);
        // Each shift puts the field's top bit at bit 7 and the mask drops the neighbouring fields.
        // 0xFFFF gives (248, 252, 248), so white does not read back as 255.
        return {byteOf((v >> 8) & 0xF8u), byteOf((v >> 3) & 0xFCu), byteOf((v << 3) & 0xF8u), 255};
    }
    case PixelFormat::A8:
        // Only alpha is stored in this format, so the colour reads as white whatever was passed to
        // pack.
        return {255, 255, 255, p[0]};
    case PixelFormat::RGBA4444: {
        const unsigned v = loadWord(p);
        // Multiplying by 17 spreads 0 to 15 evenly over 0 to 255: 8 gives 136 and 15 gives 255.
        // Red needs no mask, since v holds only 16 bits.
        return {byteOf((v >> 12) * 17u), byteOf(((v >> 8) & 15u) * 17u), byteOf(((v >> 4) & 15u) * 17u),
                byteOf((v & 15u) * 17u)};
    }
    case PixelFormat::RGB5A1: {
        const unsigned v = loadWord(p);
        // Red is in bits 11 to 15, green in 6 to 10, blue in 1 to 5 and alpha in bit 0, hence the
        // left shift of only 2 for blue.
        return {byteOf((v >> 8) & 0xF8u), byteOf((v >> 3) & 0xF8u), byteOf((v << 2) & 0xF8u),
                static_cast<std::uint8_t>((v & 1u) ? 255 : 0)};
    }
    default:
        return {0, 0, 0, 0};
    }
}

// False for a format that cannot be written.
bool pack(PixelFormat format, std::uint8_t* p, Color4B c)
{
    const unsigned r = c.r, g = c.g, b = c.b, a = c.a;
    switch (format) {
    case PixelFormat::RGBA8888:
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
        return true;
    case PixelFormat::RGB565:
        // Low bits are cut, not rounded: (255, 128, 7) is stored as 31, 32, 0 and reads back as
        // (248, 128, 0).
        storeWord(p, (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
        return true;
    case PixelFormat::A8:
        p[0] = c.a;
        return true;
    case PixelFormat::RGBA4444:
        // Keeps the top four bits of each channel: 200 is stored as 12 and reads back as 12 * 17 =
        // 204.
        storeWord(p, (r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | (a >> 4));
        return true;
    case PixelFormat::RGB5A1:
        // Every alpha above 0 becomes opaque.
        storeWord(p, (r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | (a != 0 ? 1u : 0u));
        return true;
    default:
        return false;
    }
}

}  // namespace

CCTexture2DMutable::~CCTexture2DMutable() { std::free(texData); }

bool CCTexture2DMutable::initWithData(const void* data, PixelFormat format, unsigned int width,
                                      unsigned int height, const engine::Size& contentSize)
{
    // The factors are widened before multiplying; in 32 bits, 65536 x 65536 would wrap to 0.
    const std::size_t length =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * engine::bytesPerPixel(format);
    if (!Texture2D::initWithData(data, length, format, static_cast<int>(width), static_cast<int>(height),
                                 contentSize))
        return false;
    // The old buffer is freed only once the base has accepted the new data, so a failed call
    // leaves the previous pixels in place.
    std::free(texData);
    texData = static_cast<std::uint8_t*>(const_cast<void*>(data));
    texSize = contentSize;
    texFormat = format;
    Reset_PixelFormat();
    return true;
}

void CCTexture2DMutable::Reset_PixelFormat()
{
    // An unsupported format leaves the old value in place.
    if (const int bytes = editableBytesPerPixel(texFormat); bytes != 0) bytesPerPixel = bytes;
}

long CCTexture2DMutable::indexOf(const engine::Vec2& point) const
{
    if (!texData) return -1;
    const engine::Size content = getContentSize();
    // Written so that NaN is outside too. The pixel size bounds the point as well as the
    // content size, so a content size larger than the buffer never indexes past it.
    const bool inside = point.x >= 0.0f && point.y >= 0.0f && point.x < content.width &&
                        point.y < content.height && point.x < static_cast<float>(pixelsWide_) &&
                        point.y < static_cast<float>(pixelsHigh_);
    if (!inside) return -1;
    // Truncation comes after the range test, so -0.5 is rejected instead of becoming pixel 0.
    const auto x = static_cast<long>(point.x);
    const auto y = static_cast<long>(point.y);
    // Rows are the full pixel width apart even when the content is narrower: in a texture 8 pixels
    // wide, (3, 2) is at 3 + 8 * 2 = 19.
    return x + static_cast<long>(pixelsWide_) * y;
}

// Uses the engine's pixel size, not the editable one, so the length also holds for formats that
// cannot be edited.
std::size_t CCTexture2DMutable::bufferLength() const
{
    return static_cast<std::size_t>(pixelsWide_) * static_cast<std::size_t>(pixelsHigh_) *
           engine::bytesPerPixel(format_);
}

Color4B CCTexture2DMutable::pixelAt(const engine::Vec2& point) const
{
    const long index = indexOf(point);
    const int bytes = editableBytesPerPixel(format_);
    // A transparent black pixel gives this same result, so callers cannot tell a rejected point by
    // the colour.
    if (index < 0 || bytes == 0) return {0, 0, 0, 0};
    return unpack(format_, texData + static_cast<std::size_t>(index) * static_cast<std::size_t>(bytes));
}

bool CCTexture2DMutable::setPixelAt(const engine::Vec2& point, Color4B colour)
{
    const long index = indexOf(point);
    if (index < 0) return false;
    const int bytes = editableBytesPerPixel(format_);
    dirty =
        bytes != 0 &&
        pack(format_, texData + static_cast<std::size_t>(index) * static_cast<std::size_t>(bytes), colour);
    return dirty;
}

void CCTexture2DMutable::apply()
{
    if (!texData) return;
    // The base binds the texture, sends the whole buffer with glTexImage2D in the format's
    // own layout and binds texture 0 again.
    if (editableBytesPerPixel(format_) != 0) uploadPixels(texData);
    dirty = false;
}

void CCTexture2DMutable::fill(Color4B colour)
{
    const engine::Size content = getContentSize();
    // The counters are compared as floats, so a content width of 2.5 visits x = 0, 1 and 2.
    // Content beyond the pixel size is dropped by setPixelAt.
    for (int y = 0; static_cast<float>(y) < content.height; ++y)
        for (int x = 0; static_cast<float>(x) < content.width; ++x)
            setPixelAt({static_cast<float>(x), static_cast<float>(y)}, colour);
}

void CCTexture2DMutable::copy(CCTexture2DMutable* source, const engine::Vec2& offset)
{
    if (!source) return;
    const engine::Size content = getContentSize();
    for (int y = 0; static_cast<float>(y) < content.height; ++y)
        for (int x = 0; static_cast<float>(x) < content.width; ++x) {
            // Each pixel is unpacked and packed again, so the two textures may differ in format.
            // Points outside the source read as transparent black, and that is written too. With a
            // content width of 4 and an x offset of 1, columns 0 to 2 land on 1 to 3 and column 3
            // is dropped.
            const engine::Vec2 point{static_cast<float>(x), static_cast<float>(y)};
            setPixelAt({point.x + offset.x, point.y + offset.y}, source->pixelAt(point));
        }
}

engine::Texture2D* CCTexture2DMutable::copyMutable(bool editable)
{
    if (!texData) {
        engine::logf(engine::LogLevel::Warning, "textures",
                     "copyMutable: the editable texture holds no pixels");
        return nullptr;
    }
    const auto wide = static_cast<unsigned>(pixelsWide_), high = static_cast<unsigned>(pixelsHigh_);
    if (editable) {
        const std::size_t length = bufferLength();
        // malloc(0) may return null, which would look like a failed allocation, so at least one
        // byte is requested.
        void* buffer = std::malloc(length == 0 ? 1 : length);
        if (!buffer) return nullptr;
        std::memcpy(buffer, texData, length);
        auto* texture = new CCTexture2DMutable();
        // Success hands the buffer to the new texture, whose destructor frees it; after a failure
        // it still belongs to this method and must be freed here.
        if (!texture->initWithData(buffer, format_, wide, high, getContentSize())) {
            std::free(buffer);
            texture->release();
            return nullptr;
        }
        texture->autorelease();
        return texture;
    }
    auto* texture = new engine::Texture2D();
    if (!texture->initWithData(texData, bufferLength(), format_, pixelsWide_, pixelsHigh_,
                               getContentSize())) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

engine::Texture2D* CCTexture2DMutable::copy() { return copyMutable(true); }

// Uses malloc so that the result can be given to initWithData. Null data leaves the bytes unset,
// and a failed allocation returns null.
void* CCTexture2DMutable::keepData(const void* data, unsigned int length)
{
    void* buffer = std::malloc(length == 0 ? 1 : length);
    if (buffer && data && length != 0) std::memcpy(buffer, data, length);
    return buffer;
}
