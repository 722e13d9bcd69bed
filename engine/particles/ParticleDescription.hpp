#pragma once
// The settings of one particle effect, as the common particle-designer property
// list (XML or binary plist) describes them. A plain value: the emitter keeps a
// copy and the particle node's setters change that copy.
//
// Angles are in degrees, times in seconds, sizes and distances in points,
// colours in 0..1. A "variance" v draws each particle's value uniformly from
// value - v .. value + v.

#include "engine/core/Color.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/platform/FileUtils.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class EmitterMode { Gravity, Radius };

// Where live particles stay when the system's node moves:
// Free: in the world (they stay where they were emitted);
// Relative: in the node's parent (they follow the parent, not the node);
// Grouped: in the node (they move with it).
enum class PositionType { Free, Relative, Grouped };

struct ParticleDescription {
    // A negative duration emits until stopped.
    static constexpr float DURATION_INFINITY = -1.0f;
    // An end size (or end radius) of -1 keeps the start value for the particle's whole life.
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;
    // Upper bounds that keep a corrupt file from asking for absurd amounts of memory.
    static constexpr int MAX_PARTICLES = 20000;
    static constexpr std::size_t MAX_FILE_BYTES = maxReadBytes(FileKind::Particles);
    static constexpr std::size_t MAX_IMAGE_BYTES = 8u << 20;

    int totalParticles = 0;
    float duration = DURATION_INFINITY;
    // Particles per second; the loader sets totalParticles / life.
    float emissionRate = 0.0f;
    EmitterMode emitterMode = EmitterMode::Gravity;
    PositionType positionType = PositionType::Free;

    float life = 0.0f, lifeVar = 0.0f;
    float angle = 0.0f, angleVar = 0.0f;
    // Where the description places the emitter; the node starts at this position.
    Vec2 sourcePosition;
    Vec2 posVar;

    float startSize = 0.0f, startSizeVar = 0.0f;
    float endSize = START_SIZE_EQUAL_TO_END_SIZE, endSizeVar = 0.0f;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 1}, endColorVar{0, 0, 0, 0};
    // Spin of each particle, degrees clockwise.
    float startSpin = 0.0f, startSpinVar = 0.0f;
    float endSpin = 0.0f, endSpinVar = 0.0f;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0.0f, speedVar = 0.0f;
    float radialAccel = 0.0f, radialAccelVar = 0.0f;
    float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;
    // Turns each particle to face the way it flies.
    bool rotationIsDir = false;

    // Radius mode: particles circle the emitter, the radius going from start to end.
    float startRadius = 0.0f, startRadiusVar = 0.0f;
    float endRadius = 0.0f, endRadiusVar = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVar = 0.0f;

    // GL blend factors (plain integers: GL_SRC_ALPHA is 0x0302 and so on).
    std::uint32_t blendSource = 0x0302;
    std::uint32_t blendDestination = 0x0303;

    // The texture: a file name (tried beside the description first), else the
    // image carried in the description itself (PNG bytes, already unpacked).
    std::string textureFileName;
    std::vector<std::uint8_t> textureImage;
    // True when the description stores its image upside down (yCoordFlipped -1).
    bool textureFlipped = false;

    // Reads a description from the bytes of a plist file. On failure returns false
    // and says why in `message`; `out` is then an empty description. Unknown keys are
    // ignored and missing ones keep the defaults above; values out of range are
    // brought into range, and on success `message` lists what was repaired ("" when
    // nothing was).
    static bool parse(const std::uint8_t* data, std::size_t size, ParticleDescription& out,
                      std::string& message);

    // An empty description: no particles, not emitting (the stand-in for a bad file).
    bool isEmpty() const { return totalParticles <= 0; }
};

}  // namespace engine
