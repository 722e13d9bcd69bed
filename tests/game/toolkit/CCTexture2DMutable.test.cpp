/*
 * Exercises a texture whose pixels stay in main memory, where they can be read, written, filled
 * and copied one by one. makeTexture hands over a zeroed buffer, and bytesAt looks at the raw
 * bytes, so packing is checked apart from unpacking. Two sizes matter throughout: the pixel width
 * sets how far apart rows lie, while the content size limits which pixels may be reached. Access
 * outside either one reads transparent black and refuses writes.
 */
#include "game/toolkit/CCTexture2DMutable.hpp"

#include "CaseNames.hpp"

#include "engine/core/Ref.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using engine::Color4B;
using engine::PixelFormat;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

namespace {

using toolkittest::PrintTo;

// A texture of wide x high pixels of `format` on a zeroed malloc'd buffer.
RefPtr<CCTexture2DMutable> makeTexture(PixelFormat format, unsigned wide, unsigned high, Size content)
{
    const std::size_t length = wide * high * engine::bytesPerPixel(format);
    // calloc may return null for a zero size, so at least one byte is requested.
    void* data = std::calloc(length == 0 ? 1 : length, 1);
    // adopt takes over the reference that new created, so none is left over when the RefPtr goes
    // away.
    auto texture = RefPtr<CCTexture2DMutable>::adopt(new CCTexture2DMutable());
    EXPECT_TRUE(texture->initWithData(data, format, wide, high, content));
    return texture;
}

RefPtr<CCTexture2DMutable> makeTexture(PixelFormat format, unsigned wide, unsigned high)
{
    return makeTexture(format, wide, high, Size(static_cast<float>(wide), static_cast<float>(high)));
}

std::vector<std::uint8_t> bytesAt(const CCTexture2DMutable& texture, std::size_t offset, std::size_t n)
{
    // Nothing checks the range here; offset + n must stay inside the texture's buffer.
    const auto* p = static_cast<const std::uint8_t*>(texture.getTexData());
    return {p + offset, p + offset + n};
}

std::vector<std::uint8_t> wordBytes(std::uint16_t v)
{
    std::vector<std::uint8_t> bytes(2);
    // Copying the word's memory gives its bytes in the machine's own order, so the expected bytes
    // match a pixel stored as a native 16-bit value.
    std::memcpy(bytes.data(), &v, 2);
    return bytes;
}

struct FormatCase {
    const char* name;
    PixelFormat format;
    // "written" and "read" can differ, because the smaller formats drop low bits or whole
    // channels.
    Color4B written;
    std::vector<std::uint8_t> stored;  // the pixel's bytes in the buffer
    Color4B read;
};

class PixelFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PixelFormats, WritesPackAndReadsUnpack)
{
    const FormatCase& c = GetParam();
    auto texture = makeTexture(c.format, 3, 2);
    ASSERT_TRUE(texture->setPixelAt({2, 1}, c.written));
    const std::size_t bytes = c.stored.size();
    // The pixel's index is x + width * y, here 2 + 3 * 1 = 5, times the bytes per pixel. It is the
    // last pixel of the 3 x 2 buffer.
    EXPECT_EQ(bytesAt(*texture, (2 + 3 * 1) * bytes, bytes), c.stored);
    EXPECT_EQ(texture->pixelAt({2, 1}), c.read);
    // Its neighbours are untouched.
    EXPECT_EQ(bytesAt(*texture, (1 + 3 * 1) * bytes, bytes), std::vector<std::uint8_t>(bytes, 0));
}

// Writing keeps a channel's top bits and reading shifts them back, so five-bit white gives 31 * 8
// = 248 and six-bit white 63 * 4 = 252. Four-bit channels are widened by 17 instead: 128 becomes 8
// and reads as 8 * 17 = 136. A format without alpha reads as 255, A8 reads its missing colour as
// white, and in RGB5A1 an alpha of 1 is already enough to set the bit.
INSTANTIATE_TEST_SUITE_P(
    Table, PixelFormats,
    ::testing::Values(
        FormatCase{"RGBA8888", PixelFormat::RGBA8888, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        FormatCase{"RGB565White",
                   PixelFormat::RGB565,
                   {255, 255, 255, 255},
                   wordBytes(0xFFFF),
                   {248, 252, 248, 255}},
        FormatCase{"RGB565Mixed",
                   PixelFormat::RGB565,
                   {8, 4, 16, 0},
                   wordBytes(1 << 11 | 1 << 5 | 2),
                   {8, 4, 16, 255}},
        FormatCase{"A8", PixelFormat::A8, {1, 2, 3, 77}, {77}, {255, 255, 255, 77}},
        FormatCase{
            "RGBA4444", PixelFormat::RGBA4444, {255, 128, 0, 255}, wordBytes(0xF80F), {255, 136, 0, 255}},
        FormatCase{"RGB5A1AlphaOne",
                   PixelFormat::RGB5A1,
                   {255, 255, 255, 1},
                   wordBytes(0xFFFF),
                   {248, 248, 248, 255}},
        FormatCase{"RGB5A1AlphaZero",
                   PixelFormat::RGB5A1,
                   {8, 16, 24, 0},
                   wordBytes(1 << 11 | 2 << 6 | 3 << 1),
                   {8, 16, 24, 0}}),
    [](const auto& c) { return std::string(c.param.name); });

struct BoundsCase {
    const char* name;
    Vec2 point;
    bool inside;
};

class PixelBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(PixelBounds, OutsideReadsTransparentBlackAndRefusesWrites)
{
    const BoundsCase& c = GetParam();
    auto texture = makeTexture(PixelFormat::RGBA8888, 4, 3);
    const Color4B red(255, 0, 0, 255);
    EXPECT_EQ(texture->setPixelAt(c.point, red), c.inside);
    // An outside point reads transparent black, which also differs from the red that was just
    // offered.
    EXPECT_EQ(texture->pixelAt(c.point), c.inside ? red : Color4B(0, 0, 0, 0));
}

// Comparisons with NaN are false, so a test for "below zero or past the edge" alone would let it
// through.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// 3.99 and 2.99 truncate to the last column and row and are inside. -0.1 would truncate to 0, so
// the sign has to be checked before the conversion.
INSTANTIATE_TEST_SUITE_P(
    Table, PixelBounds,
    ::testing::Values(BoundsCase{"Origin", {0, 0}, true}, BoundsCase{"LastPixel", {3.99f, 2.99f}, true},
                      BoundsCase{"AtWidth", {4, 0}, false}, BoundsCase{"AtHeight", {0, 3}, false},
                      BoundsCase{"NegativeX", {-0.1f, 0}, false}, BoundsCase{"NegativeY", {0, -1}, false},
                      BoundsCase{"NaN", {kNaN, 0}, false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(CCTexture2DMutable, FractionsTruncateToTheirPixel)
{
    auto texture = makeTexture(PixelFormat::A8, 2, 2);
    ASSERT_TRUE(texture->setPixelAt({0.9f, 0.9f}, {0, 0, 0, 99}));
    EXPECT_EQ(bytesAt(*texture, 0, 4), (std::vector<std::uint8_t>{99, 0, 0, 0}));
    EXPECT_EQ(texture->pixelAt({0, 0}).a, 99);
}

TEST(CCTexture2DMutable, SmallerContentLimitsAccessButRowsSpanTheFullWidth)
{
    auto texture = makeTexture(PixelFormat::A8, 4, 3, {2, 2});
    EXPECT_FALSE(texture->setPixelAt({2, 0}, {0, 0, 0, 1}));
    EXPECT_FALSE(texture->setPixelAt({0, 2}, {0, 0, 0, 1}));
    ASSERT_TRUE(texture->setPixelAt({1, 1}, {0, 0, 0, 7}));
    // Row 1 starts at byte 4, the full width, not at 2, the content width; the pixel is therefore
    // at 1 + 4 = 5.
    EXPECT_EQ(bytesAt(*texture, 1 + 4 * 1, 1), std::vector<std::uint8_t>{7});
}

TEST(CCTexture2DMutable, LargerContentNeverIndexesPastTheBuffer)
{
    // The content claims 8 x 8 but the buffer holds only 2 x 2, so the pixel size has to limit
    // access as well. Without that, (2, 0) would land on pixel (0, 1), and (0, 5) at index 10 of a
    // four-pixel buffer.
    auto texture = makeTexture(PixelFormat::RGBA8888, 2, 2, {8, 8});
    EXPECT_TRUE(texture->setPixelAt({1, 1}, Color4B::WHITE));
    EXPECT_FALSE(texture->setPixelAt({2, 0}, Color4B::WHITE));
    EXPECT_FALSE(texture->setPixelAt({0, 5}, Color4B::WHITE));
    EXPECT_EQ(texture->pixelAt({7, 7}), Color4B(0, 0, 0, 0));
}

TEST(CCTexture2DMutable, UnsupportedFormatReadsNothingAndRefusesWrites)
{
    auto texture = makeTexture(PixelFormat::RGB888, 2, 2);
    // 12 bytes are 2 * 2 pixels of three bytes. Filling them with 0xFF makes a stray read show up
    // as white and a stray black write as zeros.
    std::memset(texture->getTexData(), 0xFF, 12);
    EXPECT_EQ(texture->pixelAt({0, 0}), Color4B(0, 0, 0, 0));
    EXPECT_FALSE(texture->setPixelAt({0, 0}, Color4B::BLACK));
    EXPECT_EQ(bytesAt(*texture, 0, 3), std::vector<std::uint8_t>(3, 0xFF));
    texture->apply();  // sends nothing
}

TEST(CCTexture2DMutable, WithoutPixelsEverythingIsOutside)
{
    // Never initialised, so it has no buffer; each call has to cope with that, and copyMutable
    // returns null.
    CCTexture2DMutable texture;
    EXPECT_EQ(texture.pixelAt({0, 0}), Color4B(0, 0, 0, 0));
    EXPECT_FALSE(texture.setPixelAt({0, 0}, Color4B::WHITE));
    texture.apply();
    EXPECT_EQ(texture.copyMutable(true), nullptr);
}

TEST(CCTexture2DMutable, FailedInitKeepsNothing)
{
    std::vector<std::uint8_t> caller(16, 0);
    CCTexture2DMutable texture;
    // The width of 1,048,576 pixels describes about 4 MB, while the vector holds 16 bytes, so init
    // has to refuse before it reads them. The vector still owns and frees its memory, so the
    // failed texture must not hold on to the pointer.
    EXPECT_FALSE(texture.initWithData(caller.data(), PixelFormat::RGBA8888, 1u << 20, 1, {1, 1}));
    EXPECT_EQ(texture.getTexData(), nullptr);
}

TEST(CCTexture2DMutable, FillCoversTheContentSizeOnly)
{
    auto texture = makeTexture(PixelFormat::A8, 3, 2, {2, 2});
    texture->fill({0, 0, 0, 5});
    // The third byte of each row lies outside the content width of 2 and keeps its zero.
    EXPECT_EQ(bytesAt(*texture, 0, 6), (std::vector<std::uint8_t>{5, 5, 0, 5, 5, 0}));
}

TEST(CCTexture2DMutable, CopyShiftsBySourceOffsetAndDropsWhatFallsOutside)
{
    auto source = makeTexture(PixelFormat::A8, 2, 2);
    // Numbers the source pixels 1 to 4 straight in the buffer, so each byte in the target shows
    // where it came from.
    for (int i = 0; i < 4; ++i)
        static_cast<std::uint8_t*>(source->getTexData())[i] = static_cast<std::uint8_t>(i + 1);
    auto target = makeTexture(PixelFormat::A8, 3, 2);
    target->copy(source.get(), {1, 0});
    // Target x = 0 receives nothing; x = 1, 2 take source x = 0, 1; source x = 2 reads transparent
    // and lands outside.
    EXPECT_EQ(bytesAt(*target, 0, 6), (std::vector<std::uint8_t>{0, 1, 2, 0, 3, 4}));
}

TEST(CCTexture2DMutable, CopyMutableCopiesTheBufferOrWrapsIt)
{
    auto texture = makeTexture(PixelFormat::RGBA4444, 2, 1, {2, 1});
    texture->setPixelAt({1, 0}, {255, 128, 0, 255});

    auto* editable = dynamic_cast<CCTexture2DMutable*>(texture->copy());
    ASSERT_NE(editable, nullptr);
    // Different buffers are the point: the black written to the copy below must not show in the
    // original.
    EXPECT_NE(editable->getTexData(), texture->getTexData());
    EXPECT_EQ(editable->pixelAt({1, 0}), Color4B(255, 136, 0, 255));
    editable->setPixelAt({1, 0}, Color4B::BLACK);
    EXPECT_EQ(texture->pixelAt({1, 0}), Color4B(255, 136, 0, 255));

    // With false the result is an ordinary texture of the same size and format, without pixel
    // access.
    engine::Texture2D* plain = texture->copyMutable(false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<CCTexture2DMutable*>(plain), nullptr);
    EXPECT_EQ(plain->getPixelsWide(), 2);
    EXPECT_EQ(plain->getPixelFormat(), PixelFormat::RGBA4444);
    // There is no fixture here to empty the pool, so the test does it for the copies it received.
    engine::AutoreleasePool::current().drain();
}

TEST(CCTexture2DMutable, KeepDataHandsTheCallerACopy)
{
    const std::uint8_t bytes[3] = {1, 2, 3};
    void* kept = CCTexture2DMutable::keepData(bytes, 3);
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, static_cast<const void*>(bytes));
    EXPECT_EQ(std::memcmp(kept, bytes, 3), 0);
    // The copy belongs to the caller and is given back with std::free.
    std::free(kept);
}

}  // namespace
