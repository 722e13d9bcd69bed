/*
 * Covers PNG loading and saving, the alpha conversions between them, and refusal of bad input.
 * Small PNGs are built or damaged in memory, decoded, and compared byte for byte with expected
 * pixels; file tests work mainly in scratch directories. Pixels with alpha are premultiplied in
 * memory but straight in the file, so saving and loading have to undo each other. Refusals are
 * judged by their log lines as well as the return value, which is why a LogCapture is set up
 * before the failing call.
 */
#include "engine/render/Image.hpp"

#include "RenderTestSupport.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/platform/FileUtils.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using engine::Color4B;
using engine::Image;
using engine::PixelFormat;
using engine::RefPtr;

namespace {

// Returns null when the bytes are refused, so callers assert on the pointer before using the
// pixels.
RefPtr<Image> decode(const std::vector<std::uint8_t>& bytes)
{
    auto image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithImageData(bytes.data(), bytes.size(), "test.png")) return nullptr;
    return image;
}

// One PNG kind and its expected result. The desc initialisers give width, height, PNG colour type,
// bit depth, raw pixel bytes, palette and palette alpha, in that order.
struct ExpansionCase {
    const char* name;
    rendertest::PngFile desc;
    PixelFormat format;
    Color4B first;  // pixel (0, 0) after load, premultiplied
    Color4B last;   // pixel (1, 0)
};

class ImageExpansion : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(ImageExpansion, EveryPngKindLoadsAsPremultipliedRgbaOrRgb)
{
    const ExpansionCase& c = GetParam();
    RefPtr<Image> image = decode(rendertest::makePng(c.desc));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 1);
    EXPECT_EQ(image->getPixelFormat(), c.format);
    EXPECT_EQ(image->hasPremultipliedAlpha(), c.format == PixelFormat::RGBA8888);
    const std::uint8_t* d = image->getData();
    const std::size_t bpp = engine::bytesPerPixel(c.format);
    // RGB images have no fourth byte, so 255 stands in for alpha and both formats compare as
    // Color4B.
    auto at = [&](std::size_t i) {
        return Color4B(d[i * bpp], d[i * bpp + 1], d[i * bpp + 2], bpp == 4 ? d[i * bpp + 3] : 255);
    };
    EXPECT_EQ(at(0), c.first);
    EXPECT_EQ(at(1), c.last);
}

// In rgba8, red 255 at alpha 128 is premultiplied to 128. The grey1 byte 0x40 is 01 in its top two
// bits, the leftmost pixel first: black, then white. In greyAlpha, grey 200 at alpha 0 becomes all
// zero. Palette entry 0 is white with alpha 51, hence 51 in every channel. The 16-bit samples
// shrink to 8 bits: 0x8000 gives 128 and 0x1234 gives 18.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ImageExpansion,
    ::testing::Values(
        ExpansionCase{"rgba8",
                      {2, 1, 6, 8, {255, 0, 0, 128, 10, 20, 30, 255}, {}, {}},
                      PixelFormat::RGBA8888,
                      {128, 0, 0, 128},
                      {10, 20, 30, 255}},
        ExpansionCase{"rgb8",
                      {2, 1, 2, 8, {1, 2, 3, 250, 251, 252}, {}, {}},
                      PixelFormat::RGB888,
                      {1, 2, 3, 255},
                      {250, 251, 252, 255}},
        ExpansionCase{"grey8",
                      {2, 1, 0, 8, {7, 200}, {}, {}},
                      PixelFormat::RGB888,
                      {7, 7, 7, 255},
                      {200, 200, 200, 255}},
        ExpansionCase{
            "grey1", {2, 1, 0, 1, {0x40}, {}, {}}, PixelFormat::RGB888, {0, 0, 0, 255}, {255, 255, 255, 255}},
        ExpansionCase{"greyAlpha",
                      {2, 1, 4, 8, {200, 0, 100, 255}, {}, {}},
                      PixelFormat::RGBA8888,
                      {0, 0, 0, 0},
                      {100, 100, 100, 255}},
        ExpansionCase{"paletteWithTrns",
                      {2, 1, 3, 8, {0, 1}, {255, 255, 255, 0, 0, 255}, {51, 255}},
                      PixelFormat::RGBA8888,
                      {51, 51, 51, 51},
                      {0, 0, 255, 255}},
        ExpansionCase{"rgb16",
                      {2, 1, 2, 16, {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x12, 0x34, 0, 0, 0, 0}, {}, {}},
                      PixelFormat::RGB888,
                      {255, 128, 0, 255},
                      {18, 0, 0, 255}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Image, SavedPngLoadsBackExactlyWithAndWithoutAlpha)
{
    rendertest::ScratchDir dir;
    // Premultiplied pixels (every channel at most its alpha), as read-backs give them.
    const std::vector<std::uint8_t> rgba = {0,   0,   0,   0,   10, 20, 30, 40,  90, 0, 45, 90,
                                            255, 255, 255, 255, 1,  2,  3,  200, 7,  7, 7,  7};
    Image original;
    // The round trip goes through straight colour. Channel 10 at alpha 40 becomes 10 * 255/40,
    // about 64, in the file, and 64 * 40/255 rounds back to 10.
    ASSERT_TRUE(original.initWithRawData(rgba.data(), rgba.size(), 3, 2, PixelFormat::RGBA8888, true));
    ASSERT_TRUE(original.saveToFile(dir.file("alpha.png"), true));
    Image withAlpha;
    ASSERT_TRUE(withAlpha.initWithImageFile(dir.file("alpha.png")));
    EXPECT_EQ(withAlpha.getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(std::vector<std::uint8_t>(withAlpha.getData(), withAlpha.getData() + withAlpha.getDataLen()),
              rgba);

    // Rows of 6 bytes are not a multiple of four, so padding added to rows on either side would
    // show up in the comparison.
    const std::vector<std::uint8_t> rgb = {0, 1, 2, 253, 254, 255, 128, 64, 32, 9, 99, 199};
    Image opaque;
    ASSERT_TRUE(opaque.initWithRawData(rgb.data(), rgb.size(), 2, 2, PixelFormat::RGB888));
    ASSERT_TRUE(opaque.saveToFile(dir.file("rgb.png"), false));
    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(dir.file("rgb.png")));
    EXPECT_EQ(loaded.getPixelFormat(), PixelFormat::RGB888);
    EXPECT_EQ(std::vector<std::uint8_t>(loaded.getData(), loaded.getData() + loaded.getDataLen()), rgb);
}

TEST(Image, SavingWithoutAlphaKeepsTheStraightColour)
{
    rendertest::ScratchDir dir;
    // Premultiplied (128, 64, 0) at half alpha, then two opaque pixels.
    const std::vector<std::uint8_t> rgba = {64, 32, 0, 128, 255, 254, 253, 255, 10, 20, 30, 255};
    Image image;
    ASSERT_TRUE(image.initWithRawData(rgba.data(), rgba.size(), 3, 1, PixelFormat::RGBA8888, true));
    // Dropping alpha must divide it out first: 64 * 255/128 rounds to 128 and 32 * 255/128 to 64.
    // Saving the stored bytes as they are would darken the half-transparent pixel. Opaque pixels
    // are unchanged.
    ASSERT_TRUE(image.saveToFile(dir.file("photo.png"), false));
    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(dir.file("photo.png")));
    ASSERT_EQ(loaded.getPixelFormat(), PixelFormat::RGB888);
    EXPECT_EQ(Color4B(loaded.getData()[0], loaded.getData()[1], loaded.getData()[2], 255),
              Color4B(128, 64, 0, 255));
    const std::vector<std::uint8_t> rgb = {128, 64, 0, 255, 254, 253, 10, 20, 30};
    EXPECT_EQ(std::vector<std::uint8_t>(loaded.getData(), loaded.getData() + loaded.getDataLen()), rgb);
}

TEST(Image, SaveIntoTheWritableDirectoryIsTracedAndRelativeNamesGoThere)
{
    rendertest::ScratchDir dir;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // FileUtils is shared by the whole process, so the old path is kept and put back at the end;
    // otherwise later tests would write to this scratch directory.
    const std::string savedWritable = files->getWritablePath();
    // The path carries its own trailing slash, because file names are appended to it directly, as
    // in the second save below.
    files->setWritablePath(dir.path().string() + "/");
    const std::vector<std::uint8_t> rgba = {1, 2, 3, 255};
    Image image;
    ASSERT_TRUE(image.initWithRawData(rgba.data(), rgba.size(), 1, 1));
    engine::TraceCapture trace;
    EXPECT_TRUE(image.saveToFile("lipIMG.png"));
    EXPECT_TRUE(image.saveToFile(files->getWritablePath() + "PhotoSave_Save.png", false));
    const auto events = trace.events("file");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].fieldText("path"), "lipIMG.png");
    // The full path was passed, yet the trace shows it relative to the writable directory, so it
    // does not depend on where that directory is.
    EXPECT_EQ(events[1].fieldText("path"), "PhotoSave_Save.png");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "lipIMG.png"));
    files->setWritablePath(savedWritable);
}

TEST(Image, SaveFailsCleanlyWhereTheFileCannotBeWritten)
{
    engine::LogCapture log;
    const std::vector<std::uint8_t> rgba = {1, 2, 3, 255};
    Image image;
    ASSERT_TRUE(image.initWithRawData(rgba.data(), rgba.size(), 1, 1));
    EXPECT_FALSE(image.saveToFile("/nonexistent-dir/for/sure/x.png"));
    EXPECT_EQ(log.count("x.png"), 1u);
    Image empty;
    // An image that was never initialised has no pixels to write, so saving is refused.
    EXPECT_FALSE(empty.saveToFile("/tmp/never.png"));
}

struct ForgedCase {
    const char* name;
    std::uint32_t width, height;
};

class ImageSizeCap : public ::testing::TestWithParam<ForgedCase> {};

TEST_P(ImageSizeCap, HugeDeclaredSizeIsRefusedWithOneLineBeforeAllocating)
{
    const ForgedCase& c = GetParam();
    // Only the declared size is huge; the byte vector stays small, so the refusal has to come from
    // the header.
    const std::vector<std::uint8_t> bytes = rendertest::forgePngSize(c.width, c.height);
    engine::LogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size(), "forged.png"));
    EXPECT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.count("too large"), 1u);
    EXPECT_EQ(log.count("forged.png"), 1u);
    EXPECT_EQ(image.getDataLen(), 0u);
    int w = 0, h = 0;
    // The header probe applies the same limit, so callers cannot obtain a size that loading would
    // refuse.
    EXPECT_FALSE(Image::readPngSize(bytes.data(), bytes.size(), w, h));
}

// The giant sides overflow 32-bit arithmetic when multiplied. 8193 x 1 needs only about 32 KiB at
// four bytes a pixel, so it must fail on its width alone. 8192 x 8192 at four bytes a pixel would
// be 256 MiB.
INSTANTIATE_TEST_SUITE_P(Forged, ImageSizeCap,
                         ::testing::Values(ForgedCase{"giant", 0x7FFFFFFF, 0x7FFFFFFF},
                                           ForgedCase{"tooWide", 8193, 1}, ForgedCase{"tooTall", 1, 100000},
                                           ForgedCase{"tooManyBytes", 8192, 8192}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(Image, CorruptOrForeignBytesAreRefusedWithOneLine)
{
    std::vector<std::uint8_t> truncated =
        rendertest::makePng({4, 4, 6, 8, std::vector<std::uint8_t>(64, 9), {}, {}});
    // The closing IEND chunk takes 12 bytes, so removing 20 also cuts into the chunk before it.
    truncated.resize(truncated.size() - 20);
    std::vector<std::uint8_t> badCrc = rendertest::makePng({1, 1, 6, 8, {1, 2, 3, 4}, {}, {}});
    // Signature, chunk length, type and the 13 header bytes fill offsets 0 to 28, which puts the
    // checksum at 29 to 32.
    badCrc[30] ^= 1;  // the IHDR checksum no longer matches
    // The last three inputs are another format's signature, no bytes at all, and a run that
    // matches only the first byte of the PNG signature.
    const std::vector<std::vector<std::uint8_t>> inputs = {
        truncated, badCrc, {'G', 'I', 'F', '8', '9', 'a'}, {}, std::vector<std::uint8_t>(40, 0x89)};
    for (const auto& bytes : inputs) {
        engine::LogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size(), "broken.png"));
        EXPECT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.count("broken.png"), 1u);
    }
}

TEST(Image, HeaderProbeGivesTheSizeWithoutDecoding)
{
    const std::vector<std::uint8_t> bytes = rendertest::makePng({26, 37, 2, 8, {}, {}, {}});
    int w = 0, h = 0;
    // 33 bytes are the 8-byte signature plus the 25-byte IHDR chunk. With 20 bytes the data ends
    // just after the width, before the height.
    ASSERT_TRUE(Image::readPngSize(bytes.data(), 33, w, h));  // the header alone is enough
    EXPECT_EQ(w, 26);
    EXPECT_EQ(h, 37);
    EXPECT_FALSE(Image::readPngSize(bytes.data(), 20, w, h));
}

TEST(Image, MissingFileIsOneLogLineNamingIt)
{
    engine::LogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageFile("no-such-picture.png"));
    EXPECT_EQ(log.count("no-such-picture.png"), 1u);
    EXPECT_EQ(log.records().size(), 1u);
}

// A file past the cap is refused by its size before it is read (a small PNG padded, sparsely,
// to just over 64 MiB here), and an empty file says so; each with one line naming the file.
TEST(Image, EmptyOrOversizedFileIsRefusedWithOneLineBeforeReading)
{
    rendertest::ScratchDir dir;
    dir.write("padded.png", rendertest::makePng({4, 4, 6, 8, {}, {}, {}}));
    // One byte over the cap is the smallest size refused. The at-cap file has exactly the cap and
    // must load, so the limit is inclusive.
    std::filesystem::resize_file(dir.file("padded.png"), Image::kMaxFileBytes + 1);
    dir.write("empty.png", {});
    dir.write("at-cap.png", rendertest::makePng({4, 4, 6, 8, {}, {}, {}}));
    std::filesystem::resize_file(dir.file("at-cap.png"), Image::kMaxFileBytes);
    const struct {
        const char* name;
        const char* line;
    } cases[] = {{"padded.png", "image file too large"}, {"empty.png", "image file is empty"}};
    for (const auto& c : cases) {
        engine::LogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithImageFile(dir.file(c.name))) << c.name;
        ASSERT_EQ(log.records().size(), 1u) << c.name;
        EXPECT_EQ(log.count(c.line), 1u) << c.name;
        EXPECT_EQ(log.count(c.name), 1u) << c.name;
    }
    // At the cap the file is read, and the padding after the image end is no obstacle.
    Image atCap;
    EXPECT_TRUE(atCap.initWithImageFile(dir.file("at-cap.png")));
}

TEST(Image, PremultiplyAndBackRoundTripsEveryPremultipliedValue)
{
    for (unsigned a = 0; a <= 255; ++a) {
        // A premultiplied channel cannot exceed its alpha, so p stops at a; alpha 0 leaves only p
        // = 0.
        for (unsigned p = 0; p <= a; ++p) {
            std::uint8_t px[4] = {static_cast<std::uint8_t>(p), 0, static_cast<std::uint8_t>(a / 2),
                                  static_cast<std::uint8_t>(a)};
            // Straight colour has at least as many levels as any alpha, so rounding to it loses
            // nothing: 1 at alpha 3 becomes 85, and 85 * 3/255 is 1 again.
            engine::unpremultiplyAlpha(px, 1);
            engine::premultiplyAlpha(px, 1);
            ASSERT_EQ(px[0], a == 0 ? 0 : p) << "alpha " << a;
        }
    }
}

TEST(Image, FuzzSeedsAndFoundCrashersDecodeOrAreRefused)
{
    engine::LogCapture quiet;
    std::size_t replayed = 0, decoded = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(IMAGE_FUZZ_DIR) / folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>()};
            Image image;
            // Either result is acceptable here, since the files include past crashers. A decoded
            // image must still hold exactly width * height * 4 bytes, or 3 without alpha.
            if (image.initWithImageData(bytes.data(), bytes.size(), entry.path().filename().string())) {
                ++decoded;
                EXPECT_EQ(image.getDataLen(), std::size_t(image.getWidth()) * std::size_t(image.getHeight()) *
                                                  (image.hasAlpha() ? 4u : 3u));
            }
            ++replayed;
        }
    }
    // The lower bounds keep the test from passing when the folders are empty.
    EXPECT_GE(replayed, 8u);
    EXPECT_GE(decoded, 6u);  // every seed decodes
}

}  // namespace
