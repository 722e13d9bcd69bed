/*
 * Breaks decoded text into measured lines, settles the font size and paints the glyphs' coverage
 * into an image. layout() comes first: it stores the font, style, lines and metrics that
 * rasterize() reads. Trial sizes and the final size go through the same breakLines(), so a size
 * that passed the fit test breaks the same way in the end. The font face is shared and holds one
 * current pixel size, so breakLines() and rasterize() each set it before they measure.
 */
#include "engine/render/TextLayout.hpp"

#include "engine/platform/Utf8.hpp"
#include "engine/render/FontFace.hpp"
#include "engine/render/Image.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

TextLayout::TextLayout() = default;
TextLayout::~TextLayout() = default;

// Fills lines greedily, one word at a time, and writes to the caller's vector so that a trial size
// can be measured without touching lines_. A maxWidth of 0 or less turns wrapping off, leaving
// '\n' as the one cause of a break.
float TextLayout::breakLines(const std::u32string& text, float fontSize, float maxWidth,
                             std::vector<Line>& lines) const
{
    lines.clear();
    font_->setPixelSize(fontSize);
    const bool wrap = maxWidth > 0.0f;
    float widest = 0.0f;
    Line line;
    auto finishLine = [&] {
        widest = std::max(widest, line.width);
        lines.push_back(std::move(line));
        line = Line{};
    };
    std::size_t i = 0;
    // Runs one step past the last character so that the final line is stored too: an empty text
    // gives one empty line, and "a\n" gives two lines.
    while (i <= text.size()) {
        if (i == text.size()) {
            finishLine();
            break;
        }
        if (text[i] == U'\n') {
            finishLine();
            ++i;
            continue;
        }
        // The next word with the spaces before it.
        std::size_t end = i;
        // Spaces travel with the word after them: "ab  cd" splits into "ab" and "  cd". That lets
        // a break drop the spaces together with the move to a new line.
        while (end < text.size() && text[end] == U' ')
            ++end;
        while (end < text.size() && text[end] != U' ' && text[end] != U'\n')
            ++end;
        float wordWidth = 0.0f;
        // Kerning depends on the pair of characters, so measuring starts from the last one already
        // on the line, or 0 at a line start.
        char32_t previous = line.text.empty() ? 0 : line.text.back();
        for (std::size_t k = i; k < end; ++k) {
            wordWidth += font_->getAdvance(text[k], previous, style_.bold);
            previous = text[k];
        }
        // An empty line takes the word whatever its width. Without that case a word wider than the
        // box would finish empty lines forever, as i would not advance.
        if (!wrap || line.text.empty() || line.width + wordWidth <= maxWidth) {
            line.text.append(text, i, end - i);
            line.width += wordWidth;
            // True only for a word just put on an empty line, since otherwise the fit test above
            // has passed. Taking the word back therefore leaves the line empty again.
            if (wrap && line.width > maxWidth) {
                // A word wider than the box: put back what does not fit, character by character.
                line.text.erase(line.text.size() - (end - i));
                line.width -= wordWidth;
                previous = line.text.empty() ? 0 : line.text.back();
                for (std::size_t k = i; k < end; ++k) {
                    const float advance = font_->getAdvance(text[k], previous, style_.bold);
                    // The empty check puts at least one character on each line, even in a box
                    // narrower than a glyph. With maxWidth 25 and advances of 10, "abcdef" becomes
                    // "ab", "cd", "ef".
                    if (!line.text.empty() && line.width + advance > maxWidth) {
                        finishLine();
                        previous = 0;
                        // A space at the break is dropped; the line stays empty and previous stays
                        // 0, so the next character is measured without kerning.
                        if (text[k] == U' ') continue;
                        line.text.push_back(text[k]);
                        line.width = font_->getAdvance(text[k], 0, style_.bold);
                    } else {
                        line.text.push_back(text[k]);
                        line.width += advance;
                    }
                    previous = text[k];
                }
            }
            i = end;
            continue;
        }
        // The word starts a new line; the spaces before it are dropped.
        finishLine();
        // i stops at the word's first letter, and the next pass measures the word afresh without
        // its spaces or the old line's kerning.
        while (i < end && text[i] == U' ')
            ++i;
    }
    return widest;
}

float TextLayout::getTextHeight() const { return lineHeight_ * static_cast<float>(lines_.size()); }

void TextLayout::layout(const std::shared_ptr<FontFace>& font, const std::string& text,
                        const TextStyle& style)
{
    font_ = font;
    style_ = style;
    lines_.clear();
    textWidth_ = lineHeight_ = ascender_ = 0.0f;
    fontSize_ = style.fontSize;
    // lines_ stays empty here, so a box with positive sides later rasterizes to a fully
    // transparent image.
    if (!font_ || style.fontSize <= 0.0f) {
        size_ = Size(std::max(0.0f, style.dimensions.width), std::max(0.0f, style.dimensions.height));
        return;
    }
    const std::u32string codePoints = decodeUtf8(text);
    const Size box = style.dimensions;
    // breakLines() must run first: it sets the face to this size, and the line height is read from
    // the face afterwards. A box side of 0 or less sets no limit.
    auto fits = [&](float size, std::vector<Line>& lines) {
        const float widest = breakLines(codePoints, size, box.width, lines);
        const float height = font_->getLineHeight() * static_cast<float>(lines.size());
        return (box.width <= 0.0f || widest <= box.width) && (box.height <= 0.0f || height <= box.height);
    };
    if (style.shrinkToFit && (box.width > 0.0f || box.height > 0.0f) && !fits(fontSize_, lines_)) {
        // The largest size in quarter pixels that fits, found by bisection.
        float low = 1.0f, high = fontSize_;
        std::vector<Line> trial;
        for (int step = 0; step < 16 && high - low > 0.25f; ++step) {
            // The midpoint rounded down to a quarter: low 1 and high 20 give floor(42) / 4 = 10.5.
            // When high is not a quarter multiple, rounding can land on low again, and the break
            // below ends the search.
            const float mid = std::floor((low + high) * 2.0f) / 4.0f;
            if (mid <= low) break;
            if (fits(mid, trial))
                low = mid;
            else
                high = mid;
        }
        // low is the largest size that passed, or the starting 1 when no trial did.
        fontSize_ = low;
    }
    // Needed even after the search, since the last trial may have been a size that failed: this
    // sets the face and lines_ back to fontSize_ before the metrics are read.
    textWidth_ = breakLines(codePoints, fontSize_, box.width, lines_);
    lineHeight_ = font_->getLineHeight();
    ascender_ = font_->getAscender();
    size_ = Size(box.width > 0.0f ? box.width : std::ceil(textWidth_),
                 box.height > 0.0f ? box.height : std::ceil(getTextHeight()));
}

RefPtr<Image> TextLayout::rasterize() const
{
    const int width = static_cast<int>(std::ceil(size_.width));
    const int height = static_cast<int>(std::ceil(size_.height));
    if (width <= 0 || height <= 0 || width > Image::kMaxDimension || height > Image::kMaxDimension)
        return nullptr;
    std::vector<std::uint8_t> coverage(std::size_t(width) * std::size_t(height), 0);
    if (font_) {
        // Another user of the shared face may have changed its size since layout().
        font_->setPixelSize(fontSize_);
        const float textHeight = getTextHeight();
        // Text taller than its box gives a negative top when centred or bottom-aligned: height 70
        // in a box of 50, centred, starts at -10. The pixel checks below clip it.
        float top = 0.0f;  // from the box's top edge, down
        if (style_.vAlign == TextVAlignment::CENTER)
            top = (size_.height - textHeight) * 0.5f;
        else if (style_.vAlign == TextVAlignment::BOTTOM)
            top = size_.height - textHeight;
        GlyphBitmap glyph;
        for (std::size_t n = 0; n < lines_.size(); ++n) {
            const Line& line = lines_[n];
            float pen = 0.0f;
            if (style_.hAlign == TextHAlignment::CENTER)
                pen = (size_.width - line.width) * 0.5f;
            else if (style_.hAlign == TextHAlignment::RIGHT)
                pen = size_.width - line.width;
            const float baseline = top + lineHeight_ * static_cast<float>(n) + ascender_;
            char32_t previous = 0;
            for (char32_t cp : line.text) {
                const float advance = font_->getAdvance(cp, previous, style_.bold);
                // Recovers the kerning contained in advance. With a plain advance of 10 and
                // kerning of -2, the glyph is drawn at pen - 2 and the pen then moves by 8,
                // matching the widths breakLines() summed.
                const float kerning = advance - font_->getAdvance(cp, 0, style_.bold);
                previous = cp;
                if (cp != U' ' && font_->renderGlyph(cp, style_.bold, glyph)) {
                    const int x0 = static_cast<int>(std::lround(pen + kerning)) + glyph.left;
                    // glyph.top counts upwards from the baseline while image rows count downwards:
                    // baseline 20 and top 9 start the glyph at row 11.
                    const int y0 = static_cast<int>(std::lround(baseline)) - glyph.top;
                    for (int gy = 0; gy < glyph.rows; ++gy) {
                        const int y = y0 + gy;
                        if (y < 0 || y >= height) continue;
                        for (int gx = 0; gx < glyph.width; ++gx) {
                            const int x = x0 + gx;
                            if (x < 0 || x >= width) continue;
                            std::uint8_t& dst =
                                coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                            // Adding 127 rounds the product: 128 over 128 gives 256 - 64 = 192.
                            // The result stays within 255, so the cast loses nothing.
                            const unsigned src =
                                glyph.coverage[std::size_t(gy) * std::size_t(glyph.width) + std::size_t(gx)];
                            // Overlapping glyph edges combine as coverage does: a + b - ab.
                            dst = static_cast<std::uint8_t>(dst + src - (dst * src + 127) / 255);
                        }
                    }
                }
                pen += advance;
            }
        }
    }
    std::vector<std::uint8_t> rgba(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        const std::uint8_t a = coverage[i];
        // White premultiplied by its coverage has the same value in all four channels; the last
        // argument of initWithRawData below marks the image accordingly.
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = a;
    }
    auto image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithRawData(rgba.data(), rgba.size(), width, height, PixelFormat::RGBA8888, true))
        return nullptr;
    return image;
}

}  // namespace engine
