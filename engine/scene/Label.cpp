/*
 * Lays text out as soon as something that shapes it changes, but paints it only when it is next
 * drawn. init() and the shaping setters store their value and call relayout(), which updates the
 * content size and marks the texture stale. draw() repaints a stale texture once and then reuses
 * it for its quad. Colours and opacity go into the quad's vertices, so changing them needs neither
 * a new layout nor a repaint.
 */
#include "engine/scene/Label.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/FontFace.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture2D.hpp"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    return createAutoreleased<Label>(text, fontFile, false, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment)
{
    return createAutoreleased<Label>(text, fontName, true, fontSize, dimensions, hAlignment, vAlignment);
}

Label::Label() = default;
// Letting go of texture_ needs the full Texture2D type, which the header only forward-declares.
Label::~Label() = default;

bool Label::init(const std::string& text, const std::string& fontFile, bool systemFont, float fontSize,
                 const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    if (!systemFont) font_ = FontFace::load(fontFile);  // logs a missing file
    if (!font_) {
        // Reached for a system font, or when the font file did not load. In the second case the
        // file's name means nothing as a system font name, so an empty one is passed. Having no
        // font at all still lets init() succeed.
        const std::string fallback = FontFace::systemFontFile(systemFont ? fontFile : std::string(), false);
        if (!fallback.empty()) font_ = FontFace::load(fallback);
        if (!font_)
            logf(LogLevel::Warning, "label",
                 "no font for \"%s\" (DejaVu Sans is missing); the label is empty", fontFile.c_str());
    }
    text_ = text;
    style_.fontSize = fontSize;
    style_.dimensions = dimensions;
    style_.hAlign = hAlignment;
    style_.vAlign = vAlignment;
    relayout();
    return true;
}

void Label::relayout()
{
    // Overflow adjusts a copy, so style_ keeps what the caller asked for. Dimensions of 200x50 are
    // laid out as 200x0 under RESIZE_HEIGHT, and switching back to CLAMP finds the 50 again.
    TextStyle style = style_;
    style.shrinkToFit = overflow_ == Overflow::SHRINK;
    if (overflow_ == Overflow::RESIZE_HEIGHT) style.dimensions.height = 0.0f;
    layout_.layout(font_, text_, style);
    setContentSize(layout_.getSize());
    textureDirty_ = true;
}

void Label::setString(const std::string& text)
{
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setTextColor(const Color4B& color) { textColor_ = color; }

void Label::setDimensions(float width, float height)
{
    if (Size(width, height) == style_.dimensions) return;
    style_.dimensions = Size(width, height);
    relayout();
}

void Label::setOverflow(Overflow overflow)
{
    if (overflow == overflow_) return;
    overflow_ = overflow;
    relayout();
}

// Both single-axis setters pass the other axis through unchanged, so the comparison and the
// relayout stay in setAlignment().
void Label::setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, style_.vAlign); }

void Label::setVerticalAlignment(TextVAlignment alignment) { setAlignment(style_.hAlign, alignment); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (hAlignment == style_.hAlign && vAlignment == style_.vAlign) return;
    style_.hAlign = hAlignment;
    style_.vAlign = vAlignment;
    relayout();
}

void Label::setSystemFontSize(float size)
{
    if (size == style_.fontSize) return;
    style_.fontSize = size;
    relayout();
}

void Label::enableBold()
{
    if (style_.bold) return;
    style_.bold = true;
    relayout();
}

void Label::disableBold()
{
    if (!style_.bold) return;
    style_.bold = false;
    relayout();
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    // Returns before the dirty flag is touched, so text laid out without a GL context is still
    // painted at the first draw that has one.
    if (renderer.isLogicOnly() || !GLContext::getCurrent()) return;
    if (textureDirty_) {
        // Cleared before painting, so a failure is not retried every frame; the label stays blank
        // until the next relayout(). The old texture is dropped first, so outdated text is not
        // shown instead.
        textureDirty_ = false;
        texture_.reset();
        if (RefPtr<Image> image = layout_.rasterize()) {
            auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
            if (texture->initWithImage(image.get())) texture_ = std::move(texture);
        }
    }
    if (!texture_) return;
    const Color3B& tint = getColor();
    // Multiplies two channels as fractions of 255. Adding 127 rounds to nearest: 200 and 130 give
    // 26127 / 255 = 102, where plain division would give 101. A tint of 255 leaves the other value
    // unchanged.
    auto mix = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); };
    const Color4B color =
        premultipliedColor({mix(textColor_.r, tint.r), mix(textColor_.g, tint.g), mix(textColor_.b, tint.b)},
                           mix(getOpacity(), textColor_.a));
    // The texture is the box rounded up to whole pixels, hung from the box's top edge.
    const float w = static_cast<float>(texture_->getPixelsWide());
    const float top = getContentSize().height;
    // Can fall slightly below zero: a box 20.4 high with a texture of 21 rows gives -0.6.
    // Stretching the texture to the box instead would resample the text.
    const float bottom = top - static_cast<float>(texture_->getPixelsHigh());
    // Corners run bottom left, bottom right, top left, top right. The image's first row is its
    // top, so the top corners take v = 0.
    const V2F_C4B_T2F_Quad quad = {{nodeToWorld.apply(Vec2(0, bottom)), color, {0, 1}},
                                   {nodeToWorld.apply(Vec2(w, bottom)), color, {1, 1}},
                                   {nodeToWorld.apply(Vec2(0, top)), color, {0, 0}},
                                   {nodeToWorld.apply(Vec2(w, top)), color, {1, 0}}};
    renderer.drawQuads(texture_.get(), blend_, &quad, 1);
}

}  // namespace engine
