#pragma once
// A text node: UTF-8 text in a TrueType file or a system font, laid out with
// FreeType (see TextLayout) and shown as one textured quad.
//
// The content size is the box: the dimensions when set, else the text's extent;
// it is known at once, GL or not. The text is painted into its texture only when
// it is drawn with a GL context. Colour: the text colour (setTextColor) tinted by
// the node colour (setColor); opacity: the node's times the text colour's alpha.
// System font names map to DejaVu Sans. A font file that cannot be loaded logs one
// line and the label falls back to the system font.

#include "engine/core/Color.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextLayout.hpp"
#include "engine/scene/Node.hpp"

#include <memory>
#include <string>

namespace engine {

class FontFace;
class Texture2D;

class Label : public Node {
  public:
    // What a label does with text that does not fit its dimensions.
    enum class Overflow {
        NONE,           // the text runs past the box's bottom (clipped by the box)
        CLAMP,          // the same: the box clips
        SHRINK,         // the font size comes down until the text fits
        RESIZE_HEIGHT,  // the box grows to the text's height
    };

    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    Label();
    ~Label() override;
    using Node::init;
    bool init(const std::string& text, const std::string& fontFile, bool systemFont, float fontSize,
              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return style_.dimensions; }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return overflow_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return style_.hAlign; }
    TextVAlignment getVerticalAlignment() const { return style_.vAlign; }

    void setSystemFontSize(float size);
    void setTTFFontSize(float size) { setSystemFontSize(size); }
    float getFontSize() const { return style_.fontSize; }
    // The size the text is drawn at: smaller than getFontSize() when shrunk to fit.
    float getRenderingFontSize() const { return layout_.getFontSize(); }
    void enableBold();
    void disableBold();
    bool isBold() const { return style_.bold; }
    std::size_t getStringNumLines() const { return layout_.getLineCount(); }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    void relayout();

    std::string text_;
    std::shared_ptr<FontFace> font_;
    TextStyle style_;
    Overflow overflow_ = Overflow::NONE;
    TextLayout layout_;
    Color4B textColor_ = Color4B::WHITE;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    RefPtr<Texture2D> texture_;
    bool textureDirty_ = true;
};

}  // namespace engine
