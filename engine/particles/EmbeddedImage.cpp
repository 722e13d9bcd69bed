/*
 * Turns the image text or bytes of a particle description into plain image bytes. Text goes
 * through a 256-entry lookup table that classes each character as a digit, skippable, padding or
 * invalid, and four digits at a time become three bytes. The result then passes a header check:
 * gzip and zlib streams are inflated in small chunks against a byte limit, anything else is copied
 * under the same limit. No state is kept between calls except the constant table, and each
 * function clears its output before filling it.
 */
#include "engine/particles/EmbeddedImage.hpp"

#include <algorithm>
#include <array>
#include <zlib.h>

namespace engine {
namespace {

// The three markers lie above 63, the highest base64 digit, so one table byte can hold either a
// digit's value or a marker.
constexpr std::uint8_t INVALID = 0xff;
constexpr std::uint8_t SKIP = 0xfe;
constexpr std::uint8_t PAD = 0xfd;

// Runs at compile time. Every entry starts as INVALID, so a character counts as bad unless it is
// listed below.
constexpr std::array<std::uint8_t, 256> makeBase64Table()
{
    std::array<std::uint8_t, 256> table{};
    for (auto& v : table)
        v = INVALID;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<std::uint8_t>(alphabet[i])] = i;
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'})
        table[static_cast<std::uint8_t>(c)] = SKIP;
    table[static_cast<std::uint8_t>('=')] = PAD;
    return table;
}

constexpr std::array<std::uint8_t, 256> BASE64 = makeBase64Table();

bool isGzip(const std::uint8_t* d, std::size_t n) { return n >= 2 && d[0] == 0x1f && d[1] == 0x8b; }

// A zlib header: deflate method, a window of at most 32 KiB and a valid check value.
bool isZlib(const std::uint8_t* d, std::size_t n)
{
    // Example: the bytes 0x78 0x9c pass, since the low half of 0x78 is 8, the high half is 7, and
    // 0x789c = 30876 = 31 * 996.
    return n >= 2 && (d[0] & 0x0f) == 8 && (d[0] >> 4) <= 7 && ((d[0] << 8) | d[1]) % 31 == 0;
}

}  // namespace

bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out)
{
    out.clear();
    // Four symbols give three bytes; whitespace in the text only makes this reserve larger than
    // needed.
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int count = 0;
    int padding = 0;
    for (char ch : text) {
        // The cast keeps characters above 0x7f from becoming negative indexes where char is
        // signed.
        const std::uint8_t v = BASE64[static_cast<std::uint8_t>(ch)];
        if (v == SKIP) continue;
        if (v == INVALID) return false;
        if (v == PAD) {
            ++padding;
            continue;
        }
        if (padding > 0) return false;  // data after the padding
        // Each symbol adds six bits at the low end, so a full group holds 24 bits and leaves as
        // three bytes, highest first.
        bits = (bits << 6) | v;
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(bits >> 16));
            out.push_back(static_cast<std::uint8_t>(bits >> 8));
            out.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A final group of 2 or 3 symbols carries 1 or 2 bytes; 1 symbol is truncated.
    if (count == 1 || padding > 2) return false;
    // Two symbols hold 12 bits, of which the low 4 are filler: "TQ==" is 19 and 16, so bits is
    // 1232 and 1232 >> 4 is 77, the letter M.
    if (count == 2) out.push_back(static_cast<std::uint8_t>(bits >> 4));
    // Three symbols hold 18 bits with 2 filler bits at the end, so the bytes sit at shifts 10 and
    // 2.
    if (count == 3) {
        out.push_back(static_cast<std::uint8_t>(bits >> 10));
        out.push_back(static_cast<std::uint8_t>(bits >> 2));
    }
    return true;
}

bool inflateIfCompressed(const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
                         std::vector<std::uint8_t>& out, std::string& error)
{
    out.clear();
    // Input shorter than two bytes fails both header checks and is copied, so empty input succeeds
    // with empty output.
    if (!isGzip(data, size) && !isZlib(data, size)) {
        if (size > maxBytes) {
            error = "image data larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        out.assign(data, data + size);
        return true;
    }
    // The zeroed struct selects zlib's default allocators and starts with avail_in at 0, which
    // makes the first pass of the loop load input.
    z_stream stream{};
    // 15 + 32: the largest window, and gzip or zlib told apart by the header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        error = "cannot start the inflater";
        return false;
    }
    std::array<std::uint8_t, 16384> chunk{};
    // zlib counts input in 32-bit units; larger input is fed a gigabyte at a time.
    std::size_t remaining = size;
    const std::uint8_t* next = data;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0 && remaining > 0) {
            const std::size_t slice = std::min<std::size_t>(remaining, 1u << 30);
            // The cast only satisfies zlib's non-const pointer type; inflate reads the input and
            // does not write to it.
            stream.next_in = const_cast<Bytef*>(next);
            stream.avail_in = static_cast<uInt>(slice);
            next += slice;
            remaining -= slice;
        }
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const std::size_t produced = chunk.size() - stream.avail_out;
        // Checked before the append, so out never grows past maxBytes, however strongly the data
        // is compressed; the excess stays within the 16 KiB chunk.
        if (out.size() + produced > maxBytes) {
            inflateEnd(&stream);
            out.clear();
            error = "image data inflates to more than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        out.insert(out.end(), chunk.data(), chunk.data() + produced);
        // No input left and no progress: the stream is truncated.
        if (status == Z_OK && stream.avail_in == 0 && remaining == 0 && produced == 0) {
            status = Z_BUF_ERROR;
            break;
        }
    }
    inflateEnd(&stream);
    // Bytes inflated before the error are dropped, so a caller gets the whole image or nothing.
    if (status != Z_STREAM_END) {
        out.clear();
        error = "compressed image data is corrupt or truncated";
        return false;
    }
    return true;
}

bool decodeEmbeddedImage(std::string_view base64, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                         std::string& error)
{
    std::vector<std::uint8_t> packed;
    // decodeBase64 fills packed rather than out, so out still holds the caller's old content on
    // failure and has to be cleared here.
    if (!decodeBase64(base64, packed)) {
        error = "image data is not valid base64";
        out.clear();
        return false;
    }
    return inflateIfCompressed(packed.data(), packed.size(), maxBytes, out, error);
}

}  // namespace engine
