#pragma once
// The image a particle description may carry inside itself: base64 text of the
// image file, usually gzip- (or zlib-) compressed; uncompressed bytes pass through.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard base64 (A-Z a-z 0-9 + /, '=' padding); whitespace is skipped.
// False on any other character or a truncated group.
bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out);

// Inflates gzip or zlib data; other data is copied as it is. Refuses (false, with a
// reason in `error`) output above maxBytes and corrupt or truncated streams.
bool inflateIfCompressed(const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
                         std::vector<std::uint8_t>& out, std::string& error);

// Both steps: the image file's bytes from the description's text.
bool decodeEmbeddedImage(std::string_view base64, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                         std::string& error);

}  // namespace engine
