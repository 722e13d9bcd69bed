/*
 * Checks that image data embedded in a description survives the trip from base64 text through
 * optional gzip or zlib compression back to the original bytes. The cases cover the base64 step
 * alone, the whole path with a PNG made in memory, and the inflating step alone with bad data. A
 * refusal must leave the output empty and give a reason.
 */
#include "engine/particles/EmbeddedImage.hpp"

#include "engine/particles/ParticleFixtures.hpp"

#include <gtest/gtest.h>

namespace {

using namespace particles_test;

TEST(EmbeddedImage, Base64DecodesPaddingAndWhitespace)
{
    // Missing padding is accepted, so "TWE" gives "Ma", but a lone "T" carries only 6 bits and
    // cannot make a byte. Text after the padding is refused.
    const struct {
        const char* text;
        bool ok;
        std::string bytes;
    } cases[] = {
        {"", true, ""},
        {"TQ==", true, "M"},
        {"TWE=", true, "Ma"},
        {"TWFu", true, "Man"},
        {"TW\nFu\r\n TQ", true, "ManM"},
        {"TWE", true, "Ma"},
        {"T", false, ""},
        {"TW*u", false, ""},
        {"TQ==TQ==", false, ""},
        {"TQ===", false, ""},
    };
    for (const auto& c : cases) {
        Bytes out;
        EXPECT_EQ(engine::decodeBase64(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
        }
    }
}

TEST(EmbeddedImage, GzipZlibAndPlainDataAllGiveTheImage)
{
    const Bytes png = makePng(16, 16);
    const struct {
        const char* name;
        Bytes packed;
    } cases[] = {{"gzip", deflateBytes(png, 31)}, {"zlib", deflateBytes(png, 15)}, {"plain", png}};
    for (const auto& c : cases) {
        Bytes out;
        std::string error;
        EXPECT_TRUE(engine::decodeEmbeddedImage(base64(c.packed), 1 << 20, out, error)) << c.name << error;
        EXPECT_EQ(out, png) << c.name;
    }
}

TEST(EmbeddedImage, CorruptTruncatedAndOversizedDataIsRefused)
{
    const Bytes big(1 << 20, 0x41);  // inflates far beyond the limit below
    Bytes truncated = deflateBytes(makePng(32, 32));
    truncated.resize(truncated.size() / 2);
    Bytes corrupt = deflateBytes(makePng(8, 8));
    // Skips the 10-byte gzip header and the 8-byte checksum and length at the end, so the data is
    // still recognised as gzip and the damage lies in the deflate stream.
    for (std::size_t i = 10; i < corrupt.size() - 8; ++i)
        corrupt[i] = static_cast<std::uint8_t>(corrupt[i] ^ 0x5a);
    const struct {
        const char* name;
        Bytes packed;
    } cases[] = {
        {"bomb", deflateBytes(big)}, {"truncated", truncated}, {"corrupt", corrupt}, {"plain too big", big}};
    for (const auto& c : cases) {
        Bytes out;
        std::string error;
        EXPECT_FALSE(
            engine::inflateIfCompressed(c.packed.data(), c.packed.size(), std::size_t{64} * 1024, out, error))
            << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
}

}  // namespace
