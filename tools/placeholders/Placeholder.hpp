#pragma once
// What every placeholder picture shares: a colour from the hash of its name, a 2-px
// darker border and the name drawn in.

#include "tools/placeholders/Canvas.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace assets {

class TextPainter;

// 64-bit FNV-1a: stable across runs and platforms, so colours and pitches never change.
std::uint64_t fnv1a(std::string_view text, std::uint64_t seed = 14695981039346656037ULL);

// The hash as 16 lower-case hex digits.
std::string hashText(std::uint64_t hash);
// The shortest decimal text that reads back as `v` ("1.5", "-1", "0.25").
std::string formatNumber(double v);

// A `width` x `height` opaque picture in the colour of `hash`, framed, with `label` drawn
// as large as fits (nothing when the picture is too small for legible text).
Canvas makePlaceholderImage(int width, int height, std::string_view label, std::uint64_t hash,
                            TextPainter& painter);

}  // namespace assets
