/*
 * Makes PNG bytes, quads and scratch directories for the render tests, and gives GL tests their
 * context and renderer. PNG data is built in a vector, which a test hands to ScratchDir::write
 * when it needs a real file. The GL context is shared by the whole process, while SetUp puts a new
 * renderer on it for each test and TearDown drops that renderer.
 */
#include "RenderTestSupport.hpp"

#include "engine/render/GLContext.hpp"
#include "engine/render/GLRenderer.hpp"

#include <atomic>
#include <cstring>
#include <memory>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

namespace rendertest {
namespace {

// The io pointer is the vector makePng registered, so it must outlive all writing.
void appendBytes(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// A null flush callback would make libpng fall back to its stdio flush, which takes the io pointer
// for a FILE*.
void flushNothing(png_structp) {}

int channelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

}  // namespace

std::vector<std::uint8_t> makePng(const PngFile& desc)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(desc.width), static_cast<png_uint_32>(desc.height),
                 desc.bitDepth, desc.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A trailing incomplete triple is dropped: 7 bytes give 2 entries.
    std::vector<png_color> palette;
    for (std::size_t i = 0; i + 2 < desc.palette.size(); i += 3)
        palette.push_back({desc.palette[i], desc.palette[i + 1], desc.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!desc.alphas.empty())
        png_set_tRNS(png, info, desc.alphas.data(), static_cast<int>(desc.alphas.size()), nullptr);
    png_write_info(png, info);
    // Bits per row, rounded up to whole bytes: 3 grey pixels at depth 1 give (3 + 7) / 8 = 1.
    const std::size_t rowBytes =
        (static_cast<std::size_t>(desc.width) * static_cast<std::size_t>(channelsOf(desc.colorType)) *
             static_cast<std::size_t>(desc.bitDepth) +
         7) /
        8;
    std::vector<std::uint8_t> pixels = desc.pixels;
    // Missing pixels become zeros, so an empty list gives a blank picture and every row has
    // rowBytes to read.
    pixels.resize(rowBytes * static_cast<std::size_t>(desc.height));
    for (int y = 0; y < desc.height; ++y)
        png_write_row(png, pixels.data() + rowBytes * static_cast<std::size_t>(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> forgePngSize(std::uint32_t width, std::uint32_t height)
{
    PngFile desc;
    desc.pixels = {1, 2, 3, 4};
    std::vector<std::uint8_t> bytes = makePng(desc);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        bytes[at] = static_cast<std::uint8_t>(v >> 24);
        bytes[at + 1] = static_cast<std::uint8_t>(v >> 16);
        bytes[at + 2] = static_cast<std::uint8_t>(v >> 8);
        bytes[at + 3] = static_cast<std::uint8_t>(v);
    };
    // IHDR data starts at byte 16, after the 8-byte signature, chunk length and type. Both sizes,
    // big-endian, must be in place before the CRC is taken over them.
    put32(16, width);
    put32(20, height);
    // The CRC covers the chunk type and data: bytes 12 to 29.
    put32(29, static_cast<std::uint32_t>(crc32(0, bytes.data() + 12, 17)));
    return bytes;
}

engine::Color4B pixelAt(const std::uint8_t* rgba, int width, int x, int y)
{
    const std::uint8_t* p =
        rgba +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

ScratchDir::ScratchDir()
{
    // The pid separates concurrent processes, the counter directories within one; remove_all
    // clears what an earlier process with the same pid left.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("render-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir()
{
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void ScratchDir::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    FILE* f = std::fopen(file(name).c_str(), "wb");
    // A failure here returns from write only; the calling test runs on.
    ASSERT_NE(f, nullptr);
    // An empty vector's data() may be null, which fwrite must not be given.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

engine::V2F_C4B_T2F_Quad makeQuad(const engine::Rect& r, engine::Color4B color)
{
    const float x0 = r.getMinX(), x1 = r.getMaxX(), y0 = r.getMinY(), y1 = r.getMaxY();
    return {{{x0, y0}, color, {0, 1}},
            {{x1, y0}, color, {1, 1}},
            {{x0, y1}, color, {0, 0}},
            {{x1, y1}, color, {1, 0}}};
}

engine::GLContext* GLTest::context()
{
    // Created on the first call; a null result is kept too, so later tests skip without trying
    // again.
    static std::unique_ptr<engine::GLContext> shared = engine::GLContext::createHeadless(kWidth, kHeight);
    return shared.get();
}

void GLTest::SetUp()
{
    // Only a missing context skips; later failures fail the test. Either way SetUp returns early,
    // so derived fixtures must check before using renderer_.
    if (!context()) GTEST_SKIP() << "EGL cannot give a headless GL context on this machine";
    ASSERT_TRUE(context()->makeCurrent());
    renderer_ = std::make_unique<engine::GLRenderer>(*context());
    ASSERT_TRUE(renderer_->init());
}

// Does nothing if a derived fixture has moved the renderer out.
void GLTest::TearDown() { renderer_.reset(); }

}  // namespace rendertest
