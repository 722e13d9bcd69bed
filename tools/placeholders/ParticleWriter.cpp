/*
 * Builds the text of a particle description and the texture that goes with it. The row's emit
 * detail picks one of two tuning tables, and two hashes of the row's name give the start and
 * finish colours. Everything is gathered in one map of typed values, which a single loop then
 * prints, so a new setting needs only a new map entry. The map is sorted, which fixes the order of
 * the keys in the output whatever order they are listed in here.
 */
#include "tools/placeholders/ParticleWriter.hpp"

#include "tools/placeholders/Placeholder.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>

namespace assets {
namespace {

constexpr int kTextureSide = 32;
constexpr int kGlSrcAlpha = 770;
constexpr int kGlOneMinusSrcAlpha = 771;
constexpr int kGlOne = 1;

// The tuning of the two kinds of emitter: a burst flies out in every direction and
// falls; a stream pours downwards like water.
struct EmitterTuning {
    int count;
    double life, lifeVariance;
    double angle, angleVariance;
    double speed, speedVariance;
    double gravityY;
    double startSize, startSizeVariance, finishSize;
    double spreadX, spreadY;
    int blendDestination;
};

// The values follow the field order of EmitterTuning, so reordering its fields changes their
// meaning here. The burst's angle of 90 with a variance of 180 spans -90 to 270, a full circle,
// while the stream's 270 with 10 stays between 260 and 280, nearly straight down. The burst's
// blend factor of one adds its light to the background; the stream covers the background by its
// alpha.
constexpr EmitterTuning kBurst{60, 0.8, 0.3, 90, 180, 180, 60, -200, 24, 8, 4, 10, 10, kGlOne};
constexpr EmitterTuning kStream{40, 0.6, 0.2, 270, 10, 250, 50, -400, 14, 4, 8, 15, 2, kGlOneMinusSrcAlpha};

using Value = std::variant<int, double, std::string>;

// Quotes are left alone, which is enough for text between tags but would not be for an attribute
// value.
std::string escapeXml(std::string_view s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

Canvas softDot()
{
    // The canvas starts as transparent white rather than transparent black, so smoothing between
    // pixels at the rim mixes in no dark colour.
    Canvas dot(kTextureSide, kTextureSide, {255, 255, 255, 0});
    const double centre = (kTextureSide - 1) / 2.0;
    for (int y = 0; y < kTextureSide; ++y) {
        for (int x = 0; x < kTextureSide; ++x) {
            // Distance is measured in radii of 15.5 pixels from the centre. In the corners it goes
            // beyond 1, so the clamp is needed to keep the alpha from turning negative, and
            // squaring that would make it positive again. Squaring also softens the edge: halfway
            // out, 0.5 becomes 0.25, a coverage of 64.
            const double d = std::hypot(x - centre, y - centre) / centre;
            const double alpha = std::clamp(1.0 - d, 0.0, 1.0);
            dot.blend(x, y, {255, 255, 255, 255},
                      static_cast<std::uint8_t>(std::lround(alpha * alpha * 255.0)));
        }
    }
    return dot;
}

}  // namespace

ParticleFiles buildParticle(const ManifestRow& row, const std::string& textureName)
{
    // Anything but the exact word "burst" makes a stream.
    const bool burst = row.detail("emit") == "burst";
    const EmitterTuning& t = burst ? kBurst : kStream;
    const Rgba start = colourFromHash(fnv1a(row.name));
    // Another seed gives the same name a second hash, so the finish colour is not tied to the
    // start colour.
    const Rgba finish = colourFromHash(fnv1a(row.name, 7)).scaled(0.8f);

    // The C++ type of each value decides its tag below, so 0 and 0.0 are not interchangeable: an
    // int prints as an integer, a double as a real. A duration of -1 is the format's way of saying
    // that the emitter never stops. The finish alpha of 0 makes particles fade out as they die.
    std::map<std::string, Value> keys{
        {"maxParticles", static_cast<int>(row.number("count", t.count))},
        {"duration", burst ? row.number("duration", 0.5) : -1.0},
        {"particleLifespan", t.life},
        {"particleLifespanVariance", t.lifeVariance},
        {"angle", t.angle},
        {"angleVariance", t.angleVariance},
        {"speed", t.speed},
        {"speedVariance", t.speedVariance},
        {"gravityx", 0.0},
        {"gravityy", t.gravityY},
        {"radialAcceleration", 0.0},
        {"radialAccelVariance", 0.0},
        {"tangentialAcceleration", 0.0},
        {"tangentialAccelVariance", 0.0},
        {"startParticleSize", t.startSize},
        {"startParticleSizeVariance", t.startSizeVariance},
        {"finishParticleSize", t.finishSize},
        {"finishParticleSizeVariance", 0.0},
        {"startColorRed", start.r / 255.0},
        {"startColorGreen", start.g / 255.0},
        {"startColorBlue", start.b / 255.0},
        {"startColorAlpha", 1.0},
        {"startColorVarianceRed", 0.1},
        {"startColorVarianceGreen", 0.1},
        {"startColorVarianceBlue", 0.1},
        {"startColorVarianceAlpha", 0.0},
        {"finishColorRed", finish.r / 255.0},
        {"finishColorGreen", finish.g / 255.0},
        {"finishColorBlue", finish.b / 255.0},
        {"finishColorAlpha", 0.0},
        {"finishColorVarianceRed", 0.0},
        {"finishColorVarianceGreen", 0.0},
        {"finishColorVarianceBlue", 0.0},
        {"finishColorVarianceAlpha", 0.0},
        {"sourcePositionx", 0.0},
        {"sourcePositiony", 0.0},
        {"sourcePositionVariancex", t.spreadX},
        {"sourcePositionVariancey", t.spreadY},
        {"rotationStart", 0.0},
        {"rotationStartVariance", 0.0},
        {"rotationEnd", 0.0},
        {"rotationEndVariance", 0.0},
        {"emitterType", 0},
        {"maxRadius", 0.0},
        {"maxRadiusVariance", 0.0},
        {"minRadius", 0.0},
        {"rotatePerSecond", 0.0},
        {"rotatePerSecondVariance", 0.0},
        {"blendFuncSource", kGlSrcAlpha},
        {"blendFuncDestination", t.blendDestination},
        {"textureFileName", textureName},
    };

    ParticleFiles files;
    std::string& p = files.plist;
    p = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // Keys are the plain literals above and need no escaping; the texture name comes from the
    // caller and does. A speed of 180.0 is printed as 180, still inside a real tag.
    for (const auto& [key, value] : keys) {
        p += "\t<key>" + key + "</key>\n\t";
        if (const int* i = std::get_if<int>(&value)) {
            p += "<integer>" + std::to_string(*i) + "</integer>\n";
        } else if (const double* d = std::get_if<double>(&value)) {
            p += "<real>" + formatNumber(*d) + "</real>\n";
        } else {
            p += "<string>" + escapeXml(std::get<std::string>(value)) + "</string>\n";
        }
    }
    p += "</dict>\n</plist>\n";
    files.texture = softDot();
    return files;
}

}  // namespace assets
