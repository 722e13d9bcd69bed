#pragma once
// Draws a label into a Canvas with FreeType: the largest size at which the text fits
// its box, wrapped at spaces (and inside words too long for a line).
// One painter per thread: FreeType faces are not shared between threads. The font bytes
// are shared and must outlive every painter made on them.

#include "tools/placeholders/Canvas.hpp"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace assets {

class TextPainter {
  public:
    // `font` holds a TrueType file; an empty or unreadable one gives a painter that draws nothing.
    explicit TextPainter(const std::vector<std::uint8_t>& font);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool ready() const;

    // Draws `text` centred in the box (x, y, w, h) in `colour`. Returns false when it
    // cannot fit even at the smallest readable size, and then draws nothing.
    bool drawCentred(Canvas& canvas, std::string_view text, int x, int y, int w, int h, Rgba colour);

  private:
    struct Face;
    std::unique_ptr<Face> face_;
};

}  // namespace assets
