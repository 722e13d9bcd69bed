/*
 * Holds what the writers share: a seeded string hash and its text form, number formatting, and the
 * framed, labelled picture coloured by a hash.
 */
#include "tools/placeholders/Placeholder.hpp"

#include "tools/placeholders/TextPainter.hpp"

#include <charconv>
#include <cstdio>

namespace assets {
namespace {

constexpr int kBorder = 2;
constexpr int kMargin = 2;
constexpr float kBorderShade = 0.6f;
constexpr float kLightTextAbove = 140.0f;  // below this background brightness the label is white

}  // namespace

std::uint64_t fnv1a(std::string_view text, std::uint64_t seed)
{
    std::uint64_t hash = seed;
    for (char c : text) {
        // Without the cast, bytes from 0x80 up would be sign-extended where char is signed and
        // give other hashes there.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string hashText(std::uint64_t hash)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string formatNumber(double v)
{
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

Canvas makePlaceholderImage(int width, int height, std::string_view label, std::uint64_t hash,
                            TextPainter& painter)
{
    const Rgba fill = colourFromHash(hash);
    Canvas canvas(width, height, fill);
    canvas.drawBorder(kBorder, fill.scaled(kBorderShade));
    const Rgba ink = fill.luminance() > kLightTextAbove ? Rgba{20, 20, 20, 255} : Rgba{250, 250, 250, 255};
    // The label keeps 4 pixels from each edge, so a width of 100 leaves 92. Tiny pictures give a
    // size of zero or less, which drawCentred turns down.
    const int inset = kBorder + kMargin;
    painter.drawCentred(canvas, label, inset, inset, width - 2 * inset, height - 2 * inset, ink);
    return canvas;
}

}  // namespace assets
