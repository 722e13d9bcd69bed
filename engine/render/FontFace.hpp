#pragma once
// A TrueType (or OpenType) face loaded with FreeType, shared by every label that
// uses the same file. Glyph metrics work without GL, so text has its size in
// logic-only runs too. Engine thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GlyphBitmap {
    int width = 0;
    int rows = 0;
    int left = 0;                        // pen to the bitmap's left edge, pixels
    int top = 0;                         // baseline to the bitmap's top row, pixels, up
    std::vector<std::uint8_t> coverage;  // rows top to bottom
};

class FontFace {
  public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The face of a font file (name looked up through FileUtils, or a full path),
    // loaded once; nullptr, with one log line naming the file, when it is missing
    // or not a font.
    static std::shared_ptr<FontFace> load(const std::string& fileOrPath);
    // The installed file standing in for a system font name: DejaVu Sans (bold
    // when asked, or when the name says "Bold"); "" when it is not installed.
    static std::string systemFontFile(const std::string& fontName, bool bold);

    const std::string& getPath() const { return path_; }

    // Selects the pixel size for the calls below.
    void setPixelSize(float size);
    // Line metrics at the selected size, pixels.
    float getAscender() const;
    float getDescender() const;  // negative: below the baseline
    float getLineHeight() const;
    // Horizontal advance of a code point, with the kerning after `previous` (0: none).
    float getAdvance(char32_t codePoint, char32_t previous = 0, bool bold = false);
    // The glyph's coverage at the selected size; `bold` thickens its outline.
    bool renderGlyph(char32_t codePoint, bool bold, GlyphBitmap& out);

  private:
    FontFace() = default;
    unsigned glyphIndex(char32_t codePoint) const;

    void* face_ = nullptr;  // FT_Face
    std::string path_;
    std::vector<std::uint8_t> bytes_;  // FreeType reads the face from this memory
    float pixelSize_ = 0.0f;
};

}  // namespace engine
