/*
 * Builds a particle node from a description and steps its simulation each frame. Loading goes from
 * path to file stamp to a shared cache of parsed descriptions; a miss reads and parses the file,
 * and both ways end in initWithDescription, which fills the emitter, texture, blend function and
 * position. Each update passes the emitter the node's current origin, and particles record it as
 * their start point. Trail later compares that point with the origin of the moment, so both must
 * use the same space.
 */
#include "engine/particles/ParticleSystem.hpp"

#include "engine/core/Log.hpp"
#include "engine/particles/ParticleTexture.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Texture2D.hpp"

#include <filesystem>
#include <sys/stat.h>
#include <unordered_map>

namespace engine {
namespace {

// Parsed descriptions by full path, so the same burst made again and again (completion
// effects, taps) is read and parsed once. An entry holds while the file's size and
// modification time stay the same; corrupt or unreadable files are not kept.
struct CachedDescription {
    // No real file has size -1, so a default entry never matches a stamp.
    std::int64_t size = -1;
    std::int64_t mtimeNs = -1;
    ParticleDescription description;
};

std::unordered_map<std::string, CachedDescription>& descriptionCache()
{
    static std::unordered_map<std::string, CachedDescription> cache;
    return cache;
}

// Returns false and leaves both outputs untouched when stat fails. Seconds are widened to 64 bits
// before scaling: 5 s and 7 ns give 5000000007.
bool fileStamp(const std::string& path, std::int64_t& size, std::int64_t& mtimeNs)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    size = static_cast<std::int64_t>(st.st_size);
    mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// The inverse of a transform's linear part: maps vectors (not points) back.
AffineTransform linearInverse(const AffineTransform& t)
{
    AffineTransform linear = t;
    linear.tx = 0.0f;
    linear.ty = 0.0f;
    return linear.invert();
}

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    file_ = plistFile;
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plistFile);
    ParticleDescription description;
    if (path.empty()) {
        logf(LogLevel::Warning, "particles", "particle description not found: \"%s\"; no particles",
             plistFile.c_str());
        return initWithDescription(description);
    }
    // The stamp is taken before the read. If the file changes in between, the entry keeps the old
    // stamp, so the next load misses and parses again. Without a stamp the file is still loaded,
    // but the cache is neither searched nor filled.
    std::int64_t size = -1, mtimeNs = -1;
    const bool stamped = fileStamp(path, size, mtimeNs);
    if (stamped) {
        const auto it = descriptionCache().find(path);
        if (it != descriptionCache().end() && it->second.size == size && it->second.mtimeNs == mtimeNs) {
            // The cache holds no texture, so a hit still asks for one. The local RefPtr keeps it
            // alive until texture_ takes its own reference.
            const RefPtr<Texture2D> texture = loadParticleTexture(it->second.description, path);
            return initWithDescription(it->second.description, texture.get());
        }
    }
    const std::vector<std::uint8_t> data = files->getDataFromFile(path, FileKind::Particles);
    std::string message;
    if (data.empty()) {
        // FileUtils has logged a file it could not read; an empty one it has not.
        std::error_code error;
        if (std::filesystem::file_size(path, error) == 0 && !error)
            logf(LogLevel::Warning, "particles", "particle description \"%s\" is empty; no particles",
                 plistFile.c_str());
        return initWithDescription(description);
    }
    if (!ParticleDescription::parse(data.data(), data.size(), description, message)) {
        logf(LogLevel::Warning, "particles", "particle description \"%s\" is corrupt (%s); no particles",
             plistFile.c_str(), message.c_str());
        return initWithDescription(ParticleDescription{});
    }
    if (!message.empty())
        logf(LogLevel::Warning, "particles", "particle description \"%s\": %s", plistFile.c_str(),
             message.c_str());
    // Repaired descriptions are cached too, so the repair warning is logged when the file is
    // parsed, not on later hits.
    if (stamped) descriptionCache()[path] = CachedDescription{size, mtimeNs, description};
    const RefPtr<Texture2D> texture = loadParticleTexture(description, path);
    return initWithDescription(description, texture.get());
}

void ParticleSystem::purgeDescriptionCache() { descriptionCache().clear(); }

// Starts the emitter over and overwrites the blend function and position, so callers set their own
// values afterwards.
bool ParticleSystem::initWithDescription(const ParticleDescription& description, Texture2D* texture)
{
    if (!Node::init()) return false;
    emitter_.setDescription(description);
    texture_ = texture;
    blendFunc_ = {description.blendSource, description.blendDestination};
    setPosition(description.sourcePosition);
    return true;
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::stopSystem() { emitter_.stop(); }

void ParticleSystem::resetSystem() { emitter_.reset(); }

// Must name the same point, in the same space, as origin in trail() for each position type;
// otherwise particles would be drawn displaced even when the node stands still.
Vec2 ParticleSystem::emissionOrigin() const
{
    switch (settings().positionType) {
    case PositionType::Free:
        return getNodeToWorldTransform().apply(Vec2::ZERO);
    case PositionType::Relative:
        return getPosition();
    case PositionType::Grouped:
        break;
    }
    return Vec2::ZERO;
}

ParticleSystem::Trail ParticleSystem::trail(const AffineTransform& nodeToWorld) const
{
    Trail t;
    switch (settings().positionType) {
    case PositionType::Free:
        t.origin = nodeToWorld.apply(Vec2::ZERO);
        // Translation is dropped because offsetOf maps a difference of two points. With a node
        // scaled by 2 that moved from x = 80 to x = 100, the difference is -20 and the offset in
        // node space is -10.
        t.toNode = linearInverse(nodeToWorld);
        t.grouped = false;
        break;
    case PositionType::Relative:
        t.origin = getPosition();
        t.toNode = linearInverse(getNodeToParentTransform());
        t.grouped = false;
        break;
    case PositionType::Grouped:
        break;
    }
    return t;
}

Vec2 ParticleSystem::Trail::offsetOf(const Vec2& startPos) const
{
    return grouped ? Vec2::ZERO : toNode.apply(startPos - origin);
}

void ParticleSystem::update(float dt)
{
    emitter_.step(dt, emissionOrigin());
    // Checked after the step, so the update that retires the last particle also removes the node.
    // Without a parent there is nothing to leave, and the test repeats on the next update.
    if (autoRemoveOnFinish_ && emitter_.isFinished() && getParent()) {
        // Kept alive until the frame ends: the scheduler is still inside this call.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

}  // namespace engine
