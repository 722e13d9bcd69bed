#pragma once
// An RGBA8 picture in memory, top row first, with the few drawing operations a
// placeholder needs and PNG encoding (libpng).

#include <cstdint>
#include <vector>

struct png_struct_def;
struct png_info_def;

namespace assets {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    // The same colour with r, g and b scaled by `factor` (0..1); alpha kept.
    Rgba scaled(float factor) const;
    // Perceived brightness, 0..255.
    float luminance() const;
};

// A flat, readable colour picked from a hash: the hue comes from the hash, saturation
// and value are fixed so every placeholder is mid-bright and its label stays legible.
Rgba colourFromHash(std::uint64_t hash);

static_assert(sizeof(Rgba) == 4, "pixels are handed to libpng as RGBA bytes");

class Canvas {
  public:
    Canvas(int width, int height, Rgba fill);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba pixel(int x, int y) const;

    // Rectangles are clipped to the canvas.
    void fillRect(int x, int y, int w, int h, Rgba colour);
    // A frame `thickness` pixels wide along the inside of the edges.
    void drawBorder(int thickness, Rgba colour);
    // Blends `colour` over the pixel with coverage 0..255 (source-over).
    void blend(int x, int y, Rgba colour, std::uint8_t coverage);
    // Copies `source` with its top-left corner at (x, y).
    void blit(const Canvas& source, int x, int y);

    // The picture as an 8-bit RGBA PNG file; empty when libpng fails.
    std::vector<std::uint8_t> encodePng() const;

  private:
    bool encodeInto(png_struct_def* png, png_info_def* info, std::vector<std::uint8_t>* out) const;

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

}  // namespace assets
