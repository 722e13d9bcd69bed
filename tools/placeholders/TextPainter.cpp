/*
 * Draws a label centred in a box, at the largest of a series of sizes at which it fits.
 * drawCentred decodes the text, then sets one size after another on the font and has Face wrap and
 * measure the text at each. Pixels are touched only once a layout fits, so a failed call leaves
 * the canvas as it was. Measuring and drawing both depend on the font's current size and overwrite
 * its one glyph slot, so the size must be set first and a painter must not be used by two threads
 * at once.
 */
#include "tools/placeholders/TextPainter.hpp"

#include <algorithm>
#include <ft2build.h>
#include <string>
#include FT_FREETYPE_H

namespace assets {
namespace {

constexpr int kLargestSize = 48;
constexpr int kSmallestSize = 7;

// Code points of UTF-8 text; a malformed byte stands for itself.
std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow, and the mask on the next line strips its
        // length bits. For C3 A9, one byte follows: C3 leaves 3, and 3 * 64 + 0x29 is 0xE9. A
        // stray continuation byte counts as a single character.
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = static_cast<char32_t>(extra == 0 ? c : c & (0x3F >> extra));
        // A sequence cut short by the end of the text counts as malformed; this check also keeps
        // the loop below from reading past the end.
        bool ok = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is used up, so the bytes after it are decoded afresh.
            out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

struct TextPainter::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    int advance(char32_t c)
    {
        // A character that cannot be loaded has no width, in step with drawLine, which skips it.
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0) return 0;
        // FreeType gives advances in 64ths of a pixel, so 640 means 10 pixels.
        return static_cast<int>(face->glyph->advance.x >> 6);
    }

    int width(const std::u32string& s)
    {
        int w = 0;
        for (char32_t c : s)
            w += advance(c);
        return w;
    }

    // Greedy wrap at spaces. A word wider than a line is cut between characters when
    // `cutWords` is set; otherwise the wrap fails (an empty result).
    std::vector<std::u32string> wrap(const std::u32string& text, int maxWidth, bool cutWords)
    {
        std::vector<std::u32string> lines;
        std::u32string line;
        const auto flush = [&] {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        };
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find(U' ', pos);
            if (end == std::u32string::npos) end = text.size();
            std::u32string word = text.substr(pos, end - pos);
            pos = end + 1;
            if (word.empty()) continue;
            const std::u32string joined = line.empty() ? word : line + U' ' + word;
            if (width(joined) <= maxWidth) {
                line = joined;
                continue;
            }
            flush();
            if (!cutWords && width(word) > maxWidth) return {};
            // Each round cuts off at least one character, so the loop ends. At 10 pixels a
            // character and a width of 35, "abcdefgh" gives "abc" and "def", and "gh" stays open
            // for the next word to join. A single character that is too wide is kept, and
            // drawCentred rejects that layout by its width.
            while (width(word) > maxWidth && word.size() > 1) {
                std::size_t fit = 1;
                while (fit < word.size() && width(word.substr(0, fit + 1)) <= maxWidth)
                    ++fit;
                lines.push_back(word.substr(0, fit));
                word.erase(0, fit);
            }
            line = word;
        }
        flush();
        return lines;
    }

    void drawLine(Canvas& canvas, const std::u32string& line, int penX, int baseline, Rgba colour)
    {
        for (char32_t c : line) {
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
            // The slot is reused by the next load, so the bitmap must be drawn before moving on.
            // Its rows are pitch bytes apart, which can be more than its width. bitmap_top counts
            // upwards from the baseline while y on the canvas grows downwards, hence the
            // subtraction.
            const FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& bm = g->bitmap;
            for (unsigned row = 0; row < bm.rows; ++row) {
                for (unsigned col = 0; col < bm.width; ++col) {
                    const std::uint8_t coverage =
                        bm.buffer[static_cast<int>(row) * bm.pitch + static_cast<int>(col)];
                    canvas.blend(penX + g->bitmap_left + static_cast<int>(col),
                                 baseline - g->bitmap_top + static_cast<int>(row), colour, coverage);
                }
            }
            penX += static_cast<int>(g->advance.x >> 6);
        }
    }
};

// FreeType reads from the font's bytes without copying them, so `font` must outlive the painter.
// After a failure the object can still be used, but ready() is false and drawCentred draws
// nothing.
TextPainter::TextPainter(const std::vector<std::uint8_t>& font) : face_(std::make_unique<Face>())
{
    if (font.empty() || FT_Init_FreeType(&face_->library) != 0) return;
    if (FT_New_Memory_Face(face_->library, font.data(), static_cast<FT_Long>(font.size()), 0, &face_->face) !=
        0) {
        face_->face = nullptr;
    }
}

TextPainter::~TextPainter()
{
    // The face goes first, because closing the library also frees the faces it still owns. Either
    // may be null when the constructor stopped early.
    if (face_->face) FT_Done_Face(face_->face);
    if (face_->library) FT_Done_FreeType(face_->library);
}

bool TextPainter::ready() const { return face_->face != nullptr; }

bool TextPainter::drawCentred(Canvas& canvas, std::string_view text, int x, int y, int w, int h, Rgba colour)
{
    if (!ready() || w < kSmallestSize || h < kSmallestSize) return false;
    const std::u32string decoded = decodeUtf8(text);
    // Whole words at any size first; only text that fits no other way has words cut.
    for (const bool cutWords : {false, true}) {
        // Each step takes off about an eighth: 48, 42, 36, 31 and so on down to 8 and 7. Rounding
        // down makes sure that the size keeps shrinking.
        for (int size = std::min(kLargestSize, h); size >= kSmallestSize; size = size * 7 / 8) {
            FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(size));
            const int lineHeight = static_cast<int>(face_->face->size->metrics.height >> 6);
            const int ascender = static_cast<int>(face_->face->size->metrics.ascender >> 6);
            const std::vector<std::u32string> lines = face_->wrap(decoded, w, cutWords);
            const int blockHeight = lineHeight * static_cast<int>(lines.size());
            // Empty text, or a wrap that failed, has no lines and so does not fit. The width test
            // catches a single character wider than the box.
            const bool fits = !lines.empty() && blockHeight <= h &&
                              std::all_of(lines.begin(), lines.end(),
                                          [&](const std::u32string& l) { return face_->width(l) <= w; });
            if (!fits) continue;
            // Two lines of 20 in a box of 100 start 30 below its top; the ascender then leads from
            // the top of the first line to its baseline.
            int baseline = y + (h - blockHeight) / 2 + ascender;
            for (const std::u32string& line : lines) {
                face_->drawLine(canvas, line, x + (w - face_->width(line)) / 2, baseline, colour);
                baseline += lineHeight;
            }
            return true;
        }
    }
    return false;
}

}  // namespace assets
