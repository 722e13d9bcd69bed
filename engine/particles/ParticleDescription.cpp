/*
 * Parses a property list into a ParticleDescription, repairing what it can. parse() checks the
 * size, builds the plist tree and hands its root dictionary to readSettings, which walks a table
 * of float keys, then handles the keys that need limits or a choice, and finally the texture.
 * Values pass through readNumber, which leaves the default in place when a key is missing or
 * unusable. Repairs gather in a Notes object, whose text becomes the message of a successful
 * parse; only an empty, oversized or non-dictionary input makes the parse fail.
 */
#include "engine/particles/ParticleDescription.hpp"

#include "engine/particles/EmbeddedImage.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <plist/plist.h>
#include <string_view>

namespace engine {
namespace {

// The text of a string node. Read through the pointer and length: a string with an
// embedded NUL (legal in binary plists, and produced by mutated XML) makes the
// copying accessor abort.
std::string_view stringOf(plist_t node)
{
    // The view points into the plist tree and is valid only while that tree lives. A null node or
    // one of another type gives an empty view, so callers can pass a lookup result unchecked.
    if (!node || plist_get_node_type(node) != PLIST_STRING) return {};
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text ? std::string_view(text, static_cast<std::size_t>(length)) : std::string_view{};
}

// Designer files write numbers as <real>, <integer>, <true/>/<false/> or even <string>.
std::optional<double> numberOf(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_UINT: {
        std::uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // Negative integers (duration -1) are stored in two's complement.
        return static_cast<double>(static_cast<std::int64_t>(v));
    }
    case PLIST_BOOLEAN: {
        std::uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return v ? 1.0 : 0.0;
    }
    case PLIST_STRING: {
        const std::string text(stringOf(node));
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // The whole text must be a number: "12" passes, while "12px" and the empty string do not.
        // A string with an embedded NUL fails too, because strtod stops at the NUL, before
        // text.size().
        if (end != text.c_str() && end == text.c_str() + text.size()) return v;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Collects what was repaired, for the loader's single log line.
class Notes {
  public:
    void add(const std::string& note)
    {
        // Only the first eight notes are kept as text, but the count goes on, so a badly damaged
        // file cannot produce an endless log line. With 11 notes, text() ends in "; and 3 more".
        if (count_++ < 8) text_ += (text_.empty() ? "" : "; ") + note;
    }
    std::string text() const
    {
        return count_ > 8 ? text_ + "; and " + std::to_string(count_ - 8) + " more" : text_;
    }

  private:
    std::string text_;
    int count_ = 0;
};

// Floats of the description, one row per key of the file format.
struct FloatKey {
    const char* key;
    // Returns a reference to the member inside the given description, so one table can reach
    // nested fields such as gravity.x, which a plain member pointer cannot.
    float& (*field)(ParticleDescription&);
};

// The lambda captures nothing, which is what lets it convert to the function pointer in FloatKey.
#define FIELD(expr) ([](ParticleDescription& d) -> float& { return d.expr; })
// Rows are read in this order, so it is also the order of their notes. Some keys differ from their
// fields: maxRadius fills startRadius and minRadius fills endRadius.
const FloatKey FLOAT_KEYS[] = {
    {"duration", FIELD(duration)},
    {"particleLifespan", FIELD(life)},
    {"particleLifespanVariance", FIELD(lifeVar)},
    {"angle", FIELD(angle)},
    {"angleVariance", FIELD(angleVar)},
    {"sourcePositionx", FIELD(sourcePosition.x)},
    {"sourcePositiony", FIELD(sourcePosition.y)},
    {"sourcePositionVariancex", FIELD(posVar.x)},
    {"sourcePositionVariancey", FIELD(posVar.y)},
    {"startParticleSize", FIELD(startSize)},
    {"startParticleSizeVariance", FIELD(startSizeVar)},
    {"finishParticleSize", FIELD(endSize)},
    {"finishParticleSizeVariance", FIELD(endSizeVar)},
    {"startColorRed", FIELD(startColor.r)},
    {"startColorGreen", FIELD(startColor.g)},
    {"startColorBlue", FIELD(startColor.b)},
    {"startColorAlpha", FIELD(startColor.a)},
    {"startColorVarianceRed", FIELD(startColorVar.r)},
    {"startColorVarianceGreen", FIELD(startColorVar.g)},
    {"startColorVarianceBlue", FIELD(startColorVar.b)},
    {"startColorVarianceAlpha", FIELD(startColorVar.a)},
    {"finishColorRed", FIELD(endColor.r)},
    {"finishColorGreen", FIELD(endColor.g)},
    {"finishColorBlue", FIELD(endColor.b)},
    {"finishColorAlpha", FIELD(endColor.a)},
    {"finishColorVarianceRed", FIELD(endColorVar.r)},
    {"finishColorVarianceGreen", FIELD(endColorVar.g)},
    {"finishColorVarianceBlue", FIELD(endColorVar.b)},
    {"finishColorVarianceAlpha", FIELD(endColorVar.a)},
    {"rotationStart", FIELD(startSpin)},
    {"rotationStartVariance", FIELD(startSpinVar)},
    {"rotationEnd", FIELD(endSpin)},
    {"rotationEndVariance", FIELD(endSpinVar)},
    {"gravityx", FIELD(gravity.x)},
    {"gravityy", FIELD(gravity.y)},
    {"speed", FIELD(speed)},
    {"speedVariance", FIELD(speedVar)},
    {"radialAcceleration", FIELD(radialAccel)},
    {"radialAccelVariance", FIELD(radialAccelVar)},
    {"tangentialAcceleration", FIELD(tangentialAccel)},
    {"tangentialAccelVariance", FIELD(tangentialAccelVar)},
    {"maxRadius", FIELD(startRadius)},
    {"maxRadiusVariance", FIELD(startRadiusVar)},
    {"minRadius", FIELD(endRadius)},
    {"minRadiusVariance", FIELD(endRadiusVar)},
    {"rotatePerSecond", FIELD(rotatePerSecond)},
    {"rotatePerSecondVariance", FIELD(rotatePerSecondVar)},
};
#undef FIELD

// Valid GL blend factors: ZERO, ONE, SRC_COLOR..SRC_ALPHA_SATURATE, CONSTANT_COLOR..ONE_MINUS_CONSTANT_ALPHA.
bool isBlendFactor(double v)
{
    // Compared as a double, before any conversion to an unsigned type, so a negative or huge value
    // is refused instead of being converted. The defaults 0x0302 and 0x0303 are 770 and 771 in
    // decimal.
    return v == 0 || v == 1 || (v >= 0x0300 && v <= 0x0308) || (v >= 0x8001 && v <= 0x8004);
}

// Reads one number; a value that is not a finite number keeps the default and is noted.
std::optional<double> readNumber(plist_t dict, const char* key, Notes& notes)
{
    plist_t node = plist_dict_get_item(dict, key);
    // A missing key is normal and leaves no note; only a present but unusable value does.
    if (!node) return std::nullopt;
    const std::optional<double> v = numberOf(node);
    // The finite check is needed beside numberOf, because strtod accepts texts such as "nan" and
    // "inf".
    if (!v || !std::isfinite(*v)) {
        notes.add(std::string(key) + " is not a number");
        return std::nullopt;
    }
    return v;
}

void readTexture(plist_t dict, ParticleDescription& d, Notes& notes)
{
    // A missing or non-string name becomes an empty one.
    d.textureFileName = std::string(stringOf(plist_dict_get_item(dict, "textureFileName")));
    plist_t image = plist_dict_get_item(dict, "textureImageData");
    if (!image) return;
    std::string error;
    bool ok = true;
    // A data node already holds raw bytes, so it skips the base64 step that a string node needs.
    if (plist_get_node_type(image) == PLIST_DATA) {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(image, &length);
        ok = inflateIfCompressed(reinterpret_cast<const std::uint8_t*>(bytes),
                                 static_cast<std::size_t>(length), ParticleDescription::MAX_IMAGE_BYTES,
                                 d.textureImage, error);
    } else {
        const std::string_view text = stringOf(image);
        // An empty string, or a node that is neither data nor string, counts as no image: ok stays
        // true and no note is made.
        if (!text.empty())
            ok = decodeEmbeddedImage(text, ParticleDescription::MAX_IMAGE_BYTES, d.textureImage, error);
    }
    // A bad image does not fail the parse. Both decoders leave textureImage empty on failure, and
    // the other settings stay usable.
    if (!ok) notes.add("textureImageData ignored: " + error);
}

void readSettings(plist_t dict, ParticleDescription& d, Notes& notes)
{
    // Runs first because the lifespan read here is needed for the emission rate below.
    for (const FloatKey& row : FLOAT_KEYS)
        if (auto v = readNumber(dict, row.key, notes)) row.field(d) = static_cast<float>(*v);

    if (auto v = readNumber(dict, "maxParticles", notes)) {
        if (*v < 0 || *v > ParticleDescription::MAX_PARTICLES) {
            notes.add("maxParticles " + std::to_string(*v) + " brought into 0.." +
                      std::to_string(ParticleDescription::MAX_PARTICLES));
        }
        // Clamped while still a double, since converting an out-of-range double to int is
        // undefined. 25000 becomes 20000 with a note; 12.7 becomes 12 without one.
        d.totalParticles = static_cast<int>(std::clamp(*v, 0.0, double{ParticleDescription::MAX_PARTICLES}));
    }
    if (auto v = readNumber(dict, "emitterType", notes)) {
        if (*v != 0 && *v != 1) notes.add("emitterType " + std::to_string(*v) + " read as gravity");
        // Any value other than 1 selects gravity, including those noted just above.
        d.emitterMode = *v == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    }
    if (auto v = readNumber(dict, "positionType", notes)) {
        if (*v != 0 && *v != 1 && *v != 2) notes.add("positionType " + std::to_string(*v) + " read as free");
        d.positionType = *v == 1   ? PositionType::Relative
                         : *v == 2 ? PositionType::Grouped
                                   : PositionType::Free;
    }
    // The field pointers lead into d, so the loop below writes straight to the description; a
    // refused factor leaves its default there.
    const struct {
        const char* key;
        std::uint32_t* field;
    } blendKeys[] = {{"blendFuncSource", &d.blendSource}, {"blendFuncDestination", &d.blendDestination}};
    for (const auto& row : blendKeys) {
        if (auto v = readNumber(dict, row.key, notes)) {
            if (isBlendFactor(*v))
                *row.field = static_cast<std::uint32_t>(*v);
            else
                notes.add(std::string(row.key) + " " + std::to_string(*v) + " is not a blend factor");
        }
    }
    if (auto v = readNumber(dict, "rotationIsDir", notes)) d.rotationIsDir = *v != 0;
    // Only a negative value means flipped: -1 gives true, 1 and 0 give false.
    if (auto v = readNumber(dict, "yCoordFlipped", notes)) d.textureFlipped = *v < 0;

    // Must come before the rate is worked out, so that a negative lifespan cannot give a negative
    // rate.
    if (d.life < 0) {
        notes.add("particleLifespan below 0 read as 0");
        d.life = 0;
    }
    // Keeps the pool about full: 100 particles living 2 seconds need 50 per second. A lifespan of
    // 0 gives rate 0, which avoids the division and makes the emitter emit nothing.
    d.emissionRate = d.life > 0 ? static_cast<float>(d.totalParticles) / d.life : 0.0f;
    readTexture(dict, d, notes);
}

}  // namespace

bool ParticleDescription::parse(const std::uint8_t* data, std::size_t size, ParticleDescription& out,
                                std::string& error)
{
    // Reset before any check, so each early return leaves an empty description and nothing
    // survives from an earlier parse into the same object.
    out = ParticleDescription{};
    error.clear();
    if (!data || size == 0) {
        error = "the file is empty";
        return false;
    }
    // This limit also ensures that the cast of size to 32 bits below loses nothing.
    if (size > MAX_FILE_BYTES) {
        error = "the file is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        return false;
    }
    // Binary or XML, told apart by the binary magic.
    plist_t rootNode = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size), &rootNode);
    // Owns the tree and frees it on every return path. Views from stringOf point into it, so
    // readSettings has to copy or decode what it keeps.
    const std::unique_ptr<void, decltype(&plist_free)> root(rootNode, &plist_free);
    if (!root) {
        error = "not a property list";
        return false;
    }
    if (plist_get_node_type(root.get()) != PLIST_DICT) {
        error = "the property list holds no dictionary";
        return false;
    }
    Notes notes;
    readSettings(root.get(), out, notes);
    // From here the parse has succeeded, and error carries the repair notes, empty if there were
    // none.
    error = notes.text();
    return true;
}

}  // namespace engine
