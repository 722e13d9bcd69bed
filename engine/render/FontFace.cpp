#include "engine/render/FontFace.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/FileUtils.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstring>
#include <map>

namespace engine {
namespace {

FT_Library library()
{
    // Initialised on the first call only. A failure is kept as well: it is logged once, and later
    // calls return the same null.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            logf(LogLevel::Error, "fonts", "FreeType cannot start; labels will be empty");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }

// 26.6 fixed point to pixels.
float fromFixed(FT_Pos v) { return static_cast<float>(v) / 64.0f; }

// Synthetic bold: the outline grows by this fraction of the pixel size.
constexpr float kBoldStrength = 1.0f / 24.0f;

}  // namespace

// The face is released in the destructor body, before the members are destroyed, because FreeType
// reads from bytes_ until then.
FontFace::~FontFace()
{
    if (face_) FT_Done_Face(asFace(face_));
}

std::shared_ptr<FontFace> FontFace::load(const std::string& fileOrPath)
{
    static std::map<std::string, std::weak_ptr<FontFace>> faces;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fileOrPath);
    if (path.empty()) {
        logf(LogLevel::Warning, "fonts", "font not found: \"%s\"", fileOrPath.c_str());
        return nullptr;
    }
    if (auto it = faces.find(path); it != faces.end())
        if (std::shared_ptr<FontFace> shared = it->second.lock()) return shared;
    if (!library()) return nullptr;
    std::shared_ptr<FontFace> font(new FontFace());
    font->path_ = path;
    if (const std::string problem = readFile(path, FileKind::Font, font->bytes_); !problem.empty()) {
        logf(LogLevel::Warning, "fonts", "%s", problem.c_str());
        return nullptr;
    }
    FT_Face face = nullptr;
    if (font->bytes_.empty() ||
        FT_New_Memory_Face(library(), font->bytes_.data(), static_cast<FT_Long>(font->bytes_.size()), 0,
                           &face) != 0 ||
        !FT_IS_SCALABLE(face)) {
        if (face) FT_Done_Face(face);
        logf(LogLevel::Warning, "fonts", "not a usable font file: \"%s\"", fileOrPath.c_str());
        return nullptr;
    }
    font->face_ = face;
    faces[path] = font;
    return font;
}

std::string FontFace::systemFontFile(const std::string& fontName, bool bold)
{
    const bool wantsBold = bold || fontName.find("Bold") != std::string::npos;
    const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") +
                             (wantsBold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    return FileUtils::getInstance()->isFileExist(path) ? path : std::string();
}

void FontFace::setPixelSize(float size)
{
    if (size == pixelSize_) return;
    pixelSize_ = size;
    // FreeType takes the size in 1/64 points, and at 72 dpi a point equals a pixel: 12.5 becomes
    // 800. Sizes below 1 are raised to 1.
    const auto fixed = static_cast<FT_F26Dot6>(std::lround(std::fmax(size, 1.0f) * 64.0f));
    FT_Set_Char_Size(asFace(face_), 0, fixed, 72, 72);
}

float FontFace::getAscender() const { return fromFixed(asFace(face_)->size->metrics.ascender); }
float FontFace::getDescender() const { return fromFixed(asFace(face_)->size->metrics.descender); }
float FontFace::getLineHeight() const { return fromFixed(asFace(face_)->size->metrics.height); }

unsigned FontFace::glyphIndex(char32_t codePoint) const
{
    // FreeType returns index 0 for a character the font lacks, which selects the font's
    // missing-glyph shape rather than an error.
    return FT_Get_Char_Index(asFace(face_), static_cast<FT_ULong>(codePoint));
}

float FontFace::getAdvance(char32_t codePoint, char32_t previous, bool bold)
{
    FT_Face face = asFace(face_);
    const unsigned index = glyphIndex(codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return 0.0f;
    float advance = fromFixed(face->glyph->advance.x);
    // Widens the advance to match the thickened outline in renderGlyph: at 24 pixels, bold adds
    // one pixel.
    if (bold) advance += pixelSize_ * kBoldStrength;
    if (previous && FT_HAS_KERNING(face)) {
        FT_Vector kerning{};
        // Kerning belongs to the pair and is usually negative, pulling this glyph towards the
        // previous one. If the lookup fails, the plain advance stands.
        if (FT_Get_Kerning(face, glyphIndex(previous), index, FT_KERNING_DEFAULT, &kerning) == 0)
            advance += fromFixed(kerning.x);
    }
    return advance;
}

bool FontFace::renderGlyph(char32_t codePoint, bool bold, GlyphBitmap& out)
{
    FT_Face face = asFace(face_);
    if (FT_Load_Glyph(face, glyphIndex(codePoint), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    // The outline must be thickened before rendering, which replaces it with a bitmap. The
    // strength is in 1/64 pixels, so at size 24 it is about 64, one pixel. The next glyph load
    // discards the change.
    if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(pixelSize_ * kBoldStrength * 64.0f));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.resize(std::size_t(out.width) * std::size_t(out.rows));
    for (int y = 0; y < out.rows; ++y) {
        // Rows in FreeType's buffer are pitch bytes apart, which can exceed the width, so they are
        // copied one by one into tightly packed coverage. The copy is needed because the next
        // glyph load reuses the slot. A blank glyph such as a space has no rows and leaves
        // coverage empty.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::memcpy(&out.coverage[std::size_t(y) * std::size_t(out.width)], row, std::size_t(out.width));
    }
    return true;
}

}  // namespace engine
