/*
 * Test data is built in layers. The PNG writer assembles chunks in memory, the compressor and the
 * base64 encoder turn the result into text, and that text becomes the value of a row. The rows are
 * joined into a complete XML plist, which a test can parse directly or write to disk. The two
 * ready-made row sets return a fresh list each time, so a test can append its own rows without
 * affecting others.
 */
#pragma once
// Small fixtures for the particle tests: a PNG made in memory, gzip and base64 to
// embed it, and a plist writer for a description given as key/value rows.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

namespace particles_test {

using Bytes = std::vector<std::uint8_t>;

// Most significant byte first, as PNG requires: 3 is written as 00 00 00 03.
inline void putBE32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data. A 13-byte
// IHDR therefore stores 13 but has its checksum taken over 17 bytes. The type must have at least
// four characters.
inline void putChunk(Bytes& out, const char* type, const Bytes& data)
{
    putBE32(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBE32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// An opaque white RGBA PNG of the given size.
inline Bytes makePng(std::uint32_t width, std::uint32_t height)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    putBE32(header, width);
    putBE32(header, height);
    // Eight bits a channel, colour type 6 for RGBA, then the standard compression and filter
    // methods and no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    putChunk(out, "IHDR", header);
    Bytes raw;
    // Every row starts with its filter byte, followed by four bytes a pixel. A 16 by 16 image
    // gives 16 * (1 + 64) = 1040 bytes before compression.
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), std::size_t{width} * 4, 0xff);
    }
    // Starts as the worst-case size of the buffer, and compress then overwrites it with the size
    // used. The resize below depends on that, or unused bytes would end up in the chunk.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

// gzip (windowBits 31) or zlib (15) compression of `data`.
inline Bytes deflateBytes(const Bytes& data, int windowBits = 31)
{
    // The zeroed struct leaves the allocator pointers null, which makes zlib use its own.
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after the stream is set up, because it depends on the chosen format.
    // A buffer this large lets a single call with Z_FINISH write everything.
    Bytes out(deflateBound(&s, static_cast<uLong>(data.size())) + 32);
    // The cast is needed because next_in is not a pointer to const by default. The input is only
    // read.
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Packs three bytes into 24 bits and writes them as four groups of 6, with '=' for groups that
// have no input. The single byte "M" is 0x4D, so the groups are 19 and 16 and the text is "TQ==".
// Empty data gives an empty string.
inline std::string base64(const Bytes& data)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        std::uint32_t v = std::uint32_t{data[i]} << 16;
        if (i + 1 < data.size()) v |= std::uint32_t{data[i + 1]} << 8;
        if (i + 2 < data.size()) v |= data[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < data.size() ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < data.size() ? alphabet[v & 63] : '=';
    }
    return out;
}

// One row of a description: the key and its plist value element, e.g. {"angle", "<real>90</real>"}.
using Rows = std::vector<std::pair<std::string, std::string>>;

// Keys and values go in as they are, without escaping, so they must already be valid XML. Rows
// keep their order, and a key listed twice is written twice.
inline std::string plistXml(const Rows& rows)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : rows)
        out.append("  <key>").append(key).append("</key>\n  ").append(value).append("\n");
    return out + "</dict>\n</plist>\n";
}

// Written with six decimals, so 0.5 becomes 0.500000 and anything finer is lost.
inline std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }
inline std::string integer(long long v) { return "<integer>" + std::to_string(v) + "</integer>"; }
inline std::string text(const std::string& v) { return "<string>" + v + "</string>"; }

// A gravity burst: 50 particles living 1 s, emitting for `duration` seconds.
inline Rows gravityRows(double duration = 0.5)
{
    // Works out at 50 births a second, about 25 in the default half second. A duration of -1 makes
    // the emission endless.
    return {
        {"maxParticles", integer(50)},
        {"duration", real(duration)},
        {"emitterType", integer(0)},
        {"particleLifespan", real(1.0)},
        {"particleLifespanVariance", real(0)},
        {"angle", real(90)},
        {"angleVariance", real(30)},
        {"speed", real(100)},
        {"speedVariance", real(10)},
        {"gravityx", real(0)},
        {"gravityy", real(-50)},
        {"radialAcceleration", real(5)},
        {"tangentialAcceleration", real(-3)},
        {"startParticleSize", real(20)},
        {"startParticleSizeVariance", real(4)},
        {"finishParticleSize", real(2)},
        {"startColorRed", real(1)},
        {"startColorGreen", real(0.5)},
        {"startColorBlue", real(0.25)},
        {"startColorAlpha", real(1)},
        {"finishColorAlpha", real(0)},
        {"sourcePositionVariancex", real(8)},
        {"sourcePositionVariancey", real(2)},
        {"rotationStart", real(10)},
        {"rotationEnd", real(190)},
        {"blendFuncSource", integer(770)},
        {"blendFuncDestination", integer(1)},
    };
}

// A radius effect: particles circling from radius 100 in to 20.
inline Rows radiusRows()
{
    // With 30 particles living 2 s the rate is 15 a second, and the pool is full after 2 s. The
    // maximum radius is where a particle starts and the minimum where it ends. The final size of
    // -1 means that the starting size is kept.
    return {
        {"maxParticles", integer(30)},
        {"duration", integer(-1)},
        {"emitterType", integer(1)},
        {"particleLifespan", real(2)},
        {"maxRadius", real(100)},
        {"maxRadiusVariance", real(0)},
        {"minRadius", real(20)},
        {"rotatePerSecond", real(180)},
        {"rotatePerSecondVariance", real(0)},
        {"angle", real(0)},
        {"angleVariance", real(180)},
        {"startParticleSize", real(8)},
        {"finishParticleSize", real(-1)},
    };
}

}  // namespace particles_test
