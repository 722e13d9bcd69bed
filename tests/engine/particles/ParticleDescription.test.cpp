/*
 * Checks how a particle description is read from XML and binary plists: the values it takes over,
 * the ones it derives, the ones it repairs and the input it refuses. Most cases build rows with
 * the shared fixtures, turn them into plist text and parse that into a fresh description. Two
 * outcomes are kept apart throughout. Input that can be read succeeds even if some values had to
 * be repaired, and the message then names them, while unreadable input fails with a reason and
 * leaves the description empty.
 */
#include "engine/particles/ParticleDescription.hpp"

#include "engine/particles/ParticleFixtures.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <plist/plist++.h>

namespace {

using engine::ParticleDescription;
using namespace particles_test;

// The length is taken from the string, so the parser gets exactly these bytes and the cut-off
// cases end where they were cut.
bool parseText(const std::string& text, ParticleDescription& d, std::string& message)
{
    return ParticleDescription::parse(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), d,
                                      message);
}

TEST(ParticleDescription, GravityDescriptionReadsEveryFieldAndItsEmbeddedTexture)
{
    const Bytes png = makePng(4, 3);
    Rows rows = gravityRows(0.5);
    rows.push_back({"textureFileName", text("spark.png")});
    rows.push_back({"textureImageData", text(base64(deflateBytes(png)))});
    ParticleDescription d;
    std::string message;
    ASSERT_TRUE(parseText(plistXml(rows), d, message));
    // A clean file leaves the message empty, so a non-empty message after success means that
    // something was repaired.
    EXPECT_EQ(message, "");
    EXPECT_EQ(d.totalParticles, 50);
    EXPECT_FLOAT_EQ(d.duration, 0.5f);
    EXPECT_EQ(d.emitterMode, engine::EmitterMode::Gravity);
    EXPECT_FLOAT_EQ(d.emissionRate, 50.0f);  // maxParticles / lifespan
    EXPECT_FLOAT_EQ(d.angle, 90.0f);
    EXPECT_FLOAT_EQ(d.angleVar, 30.0f);
    EXPECT_FLOAT_EQ(d.speed, 100.0f);
    EXPECT_EQ(d.gravity, engine::Vec2(0, -50));
    EXPECT_FLOAT_EQ(d.radialAccel, 5.0f);
    EXPECT_FLOAT_EQ(d.tangentialAccel, -3.0f);
    EXPECT_FLOAT_EQ(d.startSize, 20.0f);
    EXPECT_FLOAT_EQ(d.endSize, 2.0f);
    EXPECT_EQ(d.startColor, engine::Color4F(1, 0.5f, 0.25f, 1));
    // The rows give only finishColorAlpha, so the 1s for red, green and blue are what missing keys
    // come out as.
    EXPECT_EQ(d.endColor, engine::Color4F(1, 1, 1, 0));
    EXPECT_EQ(d.posVar, engine::Vec2(8, 2));
    EXPECT_FLOAT_EQ(d.endSpin, 190.0f);
    EXPECT_EQ(d.blendSource, 770u);
    EXPECT_EQ(d.blendDestination, 1u);
    EXPECT_EQ(d.textureFileName, "spark.png");
    EXPECT_EQ(d.textureImage, png);
}

TEST(ParticleDescription, RadiusDescriptionReadsRadiiAndKeepsInfiniteDuration)
{
    ParticleDescription d;
    std::string message;
    ASSERT_TRUE(parseText(plistXml(radiusRows()), d, message));
    EXPECT_EQ(d.emitterMode, engine::EmitterMode::Radius);
    // The rows hold the integer -1 here, which stands for an emitter that never runs out.
    EXPECT_FLOAT_EQ(d.duration, ParticleDescription::DURATION_INFINITY);
    EXPECT_FLOAT_EQ(d.startRadius, 100.0f);
    EXPECT_FLOAT_EQ(d.endRadius, 20.0f);
    EXPECT_FLOAT_EQ(d.rotatePerSecond, 180.0f);
    EXPECT_FLOAT_EQ(d.endSize, ParticleDescription::START_SIZE_EQUAL_TO_END_SIZE);
    // Derived, not read: 30 particles / 2 s of life = 15 a second.
    EXPECT_FLOAT_EQ(d.emissionRate, 15.0f);
    EXPECT_TRUE(d.textureImage.empty());
}

TEST(ParticleDescription, NumbersAreReadInEveryFormDesignerFilesUse)
{
    const struct {
        std::string value;
        float expected;
    } cases[] = {
        {"<real>-1</real>", -1.0f},
        {"<integer>-1</integer>", -1.0f},
        {"<integer>3</integer>", 3.0f},
        {"<string>2.5</string>", 2.5f},
        {"<true/>", 1.0f},
        {"<false/>", 0.0f},
        {"<real>0.125</real>", 0.125f},
    };
    for (const auto& c : cases) {
        ParticleDescription d;
        std::string message;
        ASSERT_TRUE(parseText(plistXml({{"duration", c.value}}), d, message)) << c.value;
        EXPECT_FLOAT_EQ(d.duration, c.expected) << c.value;
        // The file holds nothing but the duration, so this also shows that absent keys are not
        // reported as repairs.
        EXPECT_EQ(message, "") << c.value;
    }
}

TEST(ParticleDescription, BinaryPlistReadsLikeXml)
{
    // Built with the plist library itself, because the row fixtures write only XML. The same keys
    // must lead to the same fields.
    PList::Dictionary dict;
    dict.Set("maxParticles", PList::Integer(12));
    dict.Set("particleLifespan", PList::Real(3.0));
    dict.Set("emitterType", PList::Integer(1));
    const std::vector<char> bin = dict.ToBin();
    ParticleDescription d;
    std::string message;
    ASSERT_TRUE(ParticleDescription::parse(reinterpret_cast<const std::uint8_t*>(bin.data()), bin.size(), d,
                                           message));
    EXPECT_EQ(d.totalParticles, 12);
    // 12 particles / 3 s of life = 4 a second.
    EXPECT_FLOAT_EQ(d.emissionRate, 4.0f);
    EXPECT_EQ(d.emitterMode, engine::EmitterMode::Radius);
}

TEST(ParticleDescription, UnreadableInputFailsWithAReasonAndAnEmptyDescription)
{
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"not a plist", "particles, please"},
        {"truncated xml", plistXml(gravityRows()).substr(0, 200)},
        {"array root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><real>1</real></array></plist>"},
        {"truncated binary", std::string("bplist00\xd1\x01\x02", 11)},
    };
    for (const auto& c : cases) {
        ParticleDescription d;
        // A leftover value from an earlier use. Without it the isEmpty check below would also pass
        // if a failed parse left the description untouched.
        d.totalParticles = 7;
        std::string message;
        EXPECT_FALSE(parseText(c.data, d, message)) << c.name;
        EXPECT_FALSE(message.empty()) << c.name;
        EXPECT_TRUE(d.isEmpty()) << c.name;
    }
}

TEST(ParticleDescription, OutOfRangeValuesAreRepairedAndNamed)
{
    // Each case gives a bad value, the key that the message has to mention and a check of the
    // repaired field. The checks capture nothing, which lets the lambdas convert to plain function
    // pointers. In the lifespan case, 10 / -2 would give a rate of -5, and the expected rate is 0.
    const struct {
        Rows rows;
        const char* noted;
        void (*check)(const ParticleDescription&);
    } cases[] = {
        {{{"maxParticles", integer(1000000000)}},
         "maxParticles",
         [](const ParticleDescription& d) {
             EXPECT_EQ(d.totalParticles, ParticleDescription::MAX_PARTICLES);
         }},
        {{{"maxParticles", integer(-5)}},
         "maxParticles",
         [](const ParticleDescription& d) { EXPECT_EQ(d.totalParticles, 0); }},
        {{{"blendFuncSource", integer(12345)}},
         "blendFuncSource",
         [](const ParticleDescription& d) { EXPECT_EQ(d.blendSource, 0x0302u); }},
        {{{"emitterType", integer(7)}},
         "emitterType",
         [](const ParticleDescription& d) { EXPECT_EQ(d.emitterMode, engine::EmitterMode::Gravity); }},
        {{{"angle", text("nan")}},
         "angle",
         [](const ParticleDescription& d) { EXPECT_FLOAT_EQ(d.angle, 0.0f); }},
        {{{"speed", text("fast")}},
         "speed",
         [](const ParticleDescription& d) { EXPECT_FLOAT_EQ(d.speed, 0.0f); }},
        {{{"maxParticles", integer(10)}, {"particleLifespan", real(-2)}},
         "particleLifespan",
         [](const ParticleDescription& d) { EXPECT_FLOAT_EQ(d.emissionRate, 0.0f); }},
        {{{"textureImageData", text("not*base64")}},
         "textureImageData",
         [](const ParticleDescription& d) { EXPECT_TRUE(d.textureImage.empty()); }},
    };
    for (const auto& c : cases) {
        ParticleDescription d;
        std::string message;
        // A repaired value does not count as a failure, so every case here must still parse.
        ASSERT_TRUE(parseText(plistXml(c.rows), d, message)) << c.noted;
        EXPECT_NE(message.find(c.noted), std::string::npos) << message;
        c.check(d);
    }
}

// Every fuzz seed and every input the fuzzer ever crashed on must parse, or fail
// with a reason.
TEST(ParticleDescription, FuzzSeedsAndFindingsParseOrFailWithAReason)
{
    // Counts the files so that empty folders cannot make the test pass without parsing anything. A
    // missing folder fails as well, since directory_iterator throws.
    std::size_t replayed = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(PARTICLE_FUZZ_DIR) / folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            // The braces matter: with parentheses this line would declare a function instead of
            // reading the file.
            const Bytes data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            ParticleDescription d;
            std::string message;
            // Success needs no further check, because a seed may be valid. Only a failure without
            // a reason is wrong here.
            if (!ParticleDescription::parse(data.data(), data.size(), d, message)) {
                EXPECT_FALSE(message.empty()) << entry.path();
            }
            ++replayed;
        }
    }
    EXPECT_GE(replayed, 2u);
}

}  // namespace
