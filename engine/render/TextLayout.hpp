#pragma once
// Lays UTF-8 text out in lines with a FreeType face and paints it into an image.
//
// Lines break at '\n' and, when the box has a width, before the word that would
// cross it (a word wider than the box breaks between characters). Lines stack
// one line height apart. The box is the given dimensions, or where a side is 0
// the text's own extent on that side. With shrink-to-fit the font size comes down
// until the text fits the box (never below 1 px), so it is never clipped.
// Works without GL: sizes come from the font's metrics alone.

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontFace;
class Image;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TextStyle {
    float fontSize = 12.0f;
    Size dimensions;  // 0 on a side: as large as the text on that side
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    bool bold = false;
    bool shrinkToFit = false;
};

class TextLayout {
  public:
    TextLayout();
    ~TextLayout();

    // Lays out `text` in `font` (null: an empty layout of the given dimensions).
    void layout(const std::shared_ptr<FontFace>& font, const std::string& text, const TextStyle& style);

    // The box, in pixels (== points).
    const Size& getSize() const { return size_; }
    // The font size used, after any shrinking.
    float getFontSize() const { return fontSize_; }
    std::size_t getLineCount() const { return lines_.size(); }
    // The widest line's width.
    float getTextWidth() const { return textWidth_; }
    float getTextHeight() const;

    // The text's coverage as white, premultiplied RGBA (a, a, a, a), rows top to
    // bottom, the box's size rounded up; nullptr for an empty box.
    RefPtr<Image> rasterize() const;

  private:
    struct Line {
        std::u32string text;
        float width = 0.0f;
    };
    // Breaks the text into lines at `fontSize`; the widest line's width.
    float breakLines(const std::u32string& text, float fontSize, float maxWidth,
                     std::vector<Line>& lines) const;

    std::shared_ptr<FontFace> font_;
    TextStyle style_;
    std::vector<Line> lines_;
    Size size_;
    float fontSize_ = 0.0f;
    float textWidth_ = 0.0f;
    float lineHeight_ = 0.0f;
    float ascender_ = 0.0f;
};

}  // namespace engine
