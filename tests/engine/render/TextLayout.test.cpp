/*
 * Lays out short texts in an installed font and checks line breaking, box sizes, shrinking,
 * alignment and the rasterised ink, then tests the UTF-8 decoder. The fixture loads the font
 * before each layout test, lay() runs one layout for a given style, and rasterize() turns the
 * result into an image whose alpha bytes show where ink is. Glyph sizes depend on the font, so
 * many checks are bounds or comparisons between two layouts instead of exact pixel values.
 */
#include "engine/render/TextLayout.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Utf8.hpp"
#include "engine/render/FontFace.hpp"
#include "engine/render/Image.hpp"

#include <gtest/gtest.h>

using engine::FontFace;
using engine::Size;
using engine::TextHAlignment;
using engine::TextLayout;
using engine::TextStyle;
using engine::TextVAlignment;

namespace {

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // An empty path means that no font file was found for the name. The test is then skipped,
        // not failed, because nothing can be measured without a font.
        const std::string file = FontFace::systemFontFile("Arial Rounded MT Bold", false);
        if (file.empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        font_ = FontFace::load(file);
        ASSERT_TRUE(font_);
    }
    TextLayout lay(const std::string& text, TextStyle style)
    {
        TextLayout layout;
        layout.layout(font_, text, style);
        return layout;
    }
    // The columns of the rasterised box that hold any ink: first and last.
    std::pair<int, int> inkColumns(const TextLayout& layout)
    {
        engine::RefPtr<engine::Image> image = layout.rasterize();
        int first = -1, last = -1;
        // Columns are the outer loop, so first is set once at the leftmost inked column and last
        // ends on the rightmost. Alpha is the fourth byte of a pixel: in a 200 wide image, pixel
        // (2, 1) has it at (1 * 200 + 2) * 4 + 3 = 811. A blank image gives -1, -1.
        for (int x = 0; x < image->getWidth(); ++x)
            for (int y = 0; y < image->getHeight(); ++y)
                if (image->getData()[(std::size_t(y) * std::size_t(image->getWidth()) + std::size_t(x)) * 4 +
                                     3]) {
                    if (first < 0) first = x;
                    last = x;
                }
        return {first, last};
    }

    std::shared_ptr<FontFace> font_;
};

TEST_F(TextLayoutTest, WithoutDimensionsTheBoxIsTheTextExtent)
{
    TextStyle style;
    style.fontSize = 40;
    const TextLayout one = lay("Privacy Policy", style);
    const TextLayout two = lay("Privacy\nPolicy", style);
    EXPECT_EQ(one.getLineCount(), 1u);
    EXPECT_EQ(two.getLineCount(), 2u);
    EXPECT_GT(one.getSize().width, 200.0f);
    EXPECT_LT(two.getSize().width, one.getSize().width);
    // The height is rounded up once for the whole text, not line by line. If a line were 46.4
    // high, two would give ceil(92.8) = 93, not 2 * 47 = 94.
    EXPECT_FLOAT_EQ(two.getSize().height, std::ceil(2 * one.getTextHeight()));
    EXPECT_GT(one.getSize().height, 40.0f);
}

TEST_F(TextLayoutTest, FixedWidthWrapsAtWordsAndBreaksOverlongWords)
{
    TextStyle style;
    style.fontSize = 20;
    // A height of 0 fixes only the width and leaves the number of lines free.
    style.dimensions = Size(120, 0);
    const TextLayout words = lay("one two three four five six", style);
    EXPECT_GT(words.getLineCount(), 1u);
    EXPECT_LE(words.getTextWidth(), 120.0f);
    // The box keeps the full width asked for, even when the longest line is narrower.
    EXPECT_FLOAT_EQ(words.getSize().width, 120.0f);
    // There is no space to wrap at here, so the word itself must be split to stay within the
    // width.
    const TextLayout longWord = lay("Supercalifragilisticexpialidocious", style);
    EXPECT_GT(longWord.getLineCount(), 1u);
    EXPECT_LE(longWord.getTextWidth(), 120.0f);
}

TEST_F(TextLayoutTest, ShrinkToFitBringsLongTextInsideItsBoxAndLeavesShortTextAlone)
{
    std::string story;
    // About 2000 characters, far more than an 800 x 400 box holds at size 40.
    for (int i = 0; i < 40; ++i)
        story += "The bride gets ready for her wedding day with care. ";
    TextStyle style;
    style.fontSize = 40;
    style.dimensions = Size(800, 400);
    style.shrinkToFit = true;
    const TextLayout shrunk = lay(story, style);
    EXPECT_LT(shrunk.getFontSize(), 40.0f);
    EXPECT_GE(shrunk.getFontSize(), 1.0f);
    EXPECT_LE(shrunk.getTextWidth(), 800.0f);
    EXPECT_LE(shrunk.getTextHeight(), 400.0f);
    EXPECT_EQ(shrunk.getSize(), Size(800, 400));

    // One quarter pixel larger would no longer fit.
    style.shrinkToFit = false;
    // Shrinking is off so that the size is taken as given. An overflow just a quarter above the
    // chosen size shows that the search stopped at the largest size that fits, not merely at one
    // that fits.
    style.fontSize = shrunk.getFontSize() + 0.25f;
    EXPECT_GT(lay(story, style).getTextHeight(), 400.0f);

    style.fontSize = 40;
    style.shrinkToFit = true;
    EXPECT_FLOAT_EQ(lay("Short story.", style).getFontSize(), 40.0f);
    style.shrinkToFit = false;
    EXPECT_GT(lay(story, style).getTextHeight(), 400.0f);  // without it the text overflows
}

TEST_F(TextLayoutTest, HorizontalAlignmentPlacesTheInk)
{
    TextStyle style;
    style.fontSize = 20;
    style.dimensions = Size(200, 30);
    // The bounds assume that "HI" at size 20 is at most 40 pixels wide: it then lies in 0 to 40 at
    // the left, within 20 of the middle column 100, or in 160 to 199 at the right, 199 being the
    // last column of the box.
    const struct {
        TextHAlignment align;
        int minFirst, maxLast;
    } cases[] = {
        {TextHAlignment::LEFT, 0, 40}, {TextHAlignment::CENTER, 80, 120}, {TextHAlignment::RIGHT, 160, 199}};
    for (const auto& c : cases) {
        style.hAlign = c.align;
        const auto [first, last] = inkColumns(lay("HI", style));
        EXPECT_GE(first, c.minFirst) << static_cast<int>(c.align);
        EXPECT_LE(last, c.maxLast) << static_cast<int>(c.align);
    }
}

TEST_F(TextLayoutTest, VerticalAlignmentPlacesTheLines)
{
    TextStyle style;
    style.fontSize = 20;
    style.dimensions = Size(100, 200);
    auto firstInkRow = [&](TextVAlignment align) {
        style.vAlign = align;
        engine::RefPtr<engine::Image> image = lay("H", style).rasterize();
        // Rows are the outer loop, so the first hit is the topmost ink. The stride of 100 in the
        // index is the box width set above, and the two must change together.
        for (int y = 0; y < image->getHeight(); ++y)
            for (int x = 0; x < image->getWidth(); ++x)
                if (image->getData()[(std::size_t(y) * 100 + std::size_t(x)) * 4 + 3]) return y;
        return -1;
    };
    const int top = firstInkRow(TextVAlignment::TOP);
    const int centre = firstInkRow(TextVAlignment::CENTER);
    const int bottom = firstInkRow(TextVAlignment::BOTTOM);
    EXPECT_GE(top, 0);
    EXPECT_LT(top, 20);
    // A line about 24 high leaves 200 - 24 = 176 free rows, and centring moves it down by half of
    // them, 88. Comparing with the top position cancels the gap between the line's top and its
    // ink.
    EXPECT_NEAR(centre - top, 100 - 12, 3);  // half of (box - line height)
    EXPECT_GT(bottom, 170);
}

TEST_F(TextLayoutTest, RasterIsPremultipliedWhiteAndBoldIsWider)
{
    TextStyle style;
    style.fontSize = 30;
    engine::RefPtr<engine::Image> image = lay("W", style).rasterize();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    bool ink = false;
    for (std::size_t i = 0; i < image->getDataLen(); i += 4) {
        const std::uint8_t* p = image->getData() + i;
        // White multiplied by its alpha is the alpha itself, so all four bytes of a pixel must be
        // equal. The ink flag also asks for one fully covered pixel, since a blank image would
        // pass this check.
        ASSERT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]);
        ink = ink || p[3] == 255;
    }
    EXPECT_TRUE(ink);
    const float regular = lay("Loading...", style).getTextWidth();
    style.bold = true;
    EXPECT_GT(lay("Loading...", style).getTextWidth(), regular);
}

TEST_F(TextLayoutTest, EmptyTextAndMissingFontGiveEmptyBoxes)
{
    TextStyle style;
    style.fontSize = 40;
    style.dimensions = Size(800, 400);
    const TextLayout empty = lay("", style);
    // With no text the box still has the dimensions asked for.
    EXPECT_EQ(empty.getSize(), Size(800, 400));
    engine::LogCapture log;
    EXPECT_EQ(FontFace::load("bubble_sharp_missing.ttf"), nullptr);
    EXPECT_EQ(log.count("bubble_sharp_missing.ttf"), 1u);
    TextLayout none;
    // Without a font even real text gives a zero box, and rasterize() returns null instead of an
    // empty image.
    none.layout(nullptr, "text", TextStyle{});
    EXPECT_EQ(none.getSize(), Size(0, 0));
    EXPECT_FALSE(none.rasterize());
}

TEST(Utf8, DecodesValidTextAndReplacesMalformedBytes)
{
    // Well-formed sequences become one code point each: C3 A9 is (3 << 6) | 0x29 = U+00E9. In the
    // overlong and surrogate rows each byte is replaced separately, so C0 AF gives two U+FFFD and
    // ED A0 80 gives three.
    const struct {
        std::string bytes;
        std::u32string expected;
    } cases[] = {{"abc", U"abc"},
                 {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
                 {"\xE0\xA4\xB5\xE0\xA4\xA7\xE0\xA5\x82", U"\u0935\u0927\u0942"},  // Devanagari
                 {"\xF0\x9F\x92\x8D", U"\U0001F48D"},
                 {"\xFF", U"\uFFFD"},
                 {"\xC3", U"\uFFFD"},                       // cut short
                 {"\xC0\xAF", U"\uFFFD\uFFFD"},             // overlong
                 {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}};  // surrogate
    for (const auto& c : cases)
        EXPECT_EQ(engine::decodeUtf8(c.bytes), c.expected) << c.bytes;
}

}  // namespace
