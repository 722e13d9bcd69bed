#pragma once
// A particle effect in the scene graph: a node that owns a ParticleEmitter, steps it
// every frame through the scheduler (so a paused director or node pauses it) and
// hands its particles to the kind that draws them (ParticleSystemQuad).
//
// - The simulation runs whether or not the node is visible: an invisible effect
//   keeps emitting and is drawn as it stands the moment it is shown again.
// - Particle colours come from the description alone; the node's own opacity and
//   colour are kept like any node's but do not tint the particles.
// - A description that is missing or unreadable logs one line naming the file and
//   gives an empty system: it never emits, and with auto-remove it leaves its parent
//   on its first update.
// - With auto-remove on, the node removes itself from its parent (with cleanup) on
//   the first update that finds it stopped and empty; it lives until the end of that
//   frame.

#include "engine/particles/ParticleEmitter.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Node.hpp"

#include <string>

namespace engine {

class ParticleSystem : public Node {
  public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Reads the description (a name looked up through FileUtils, or an absolute path)
    // and its texture. Always true: a bad file gives the empty system described above.
    bool initWithFile(const std::string& plistFile);
    // Parsed descriptions are kept by path while the file is unchanged; this drops them.
    static void purgeDescriptionCache();
    // An effect from settings already in memory; `texture` may be null (plain squares).
    bool initWithDescription(const ParticleDescription& description, Texture2D* texture = nullptr);

    // Steps the simulation every frame while the node is in the running scene (also
    // after it was removed with cleanup and added again).
    void onEnter() override;
    void update(float dt) override;

    // No new particles; the living ones live out their lives.
    void stopSystem();
    // Drops the particles and emits again from the start, duration included.
    void resetSystem();
    bool isActive() const { return emitter_.isActive(); }
    std::size_t getParticleCount() const { return emitter_.getParticleCount(); }
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // Settings. Changes apply to the particles emitted from then on.
    float getDuration() const { return settings().duration; }
    void setDuration(float seconds) { settings().duration = seconds; }
    float getLife() const { return settings().life; }
    void setLife(float seconds) { settings().life = seconds; }
    float getLifeVar() const { return settings().lifeVar; }
    void setLifeVar(float seconds) { settings().lifeVar = seconds; }
    float getAngle() const { return settings().angle; }
    void setAngle(float degrees) { settings().angle = degrees; }
    float getAngleVar() const { return settings().angleVar; }
    void setAngleVar(float degrees) { settings().angleVar = degrees; }
    float getSpeed() const { return settings().speed; }
    void setSpeed(float speed) { settings().speed = speed; }
    float getSpeedVar() const { return settings().speedVar; }
    void setSpeedVar(float speed) { settings().speedVar = speed; }
    const Vec2& getGravity() const { return settings().gravity; }
    void setGravity(const Vec2& gravity) { settings().gravity = gravity; }
    const Vec2& getPosVar() const { return settings().posVar; }
    void setPosVar(const Vec2& variance) { settings().posVar = variance; }
    float getStartSize() const { return settings().startSize; }
    void setStartSize(float size) { settings().startSize = size; }
    float getStartSizeVar() const { return settings().startSizeVar; }
    void setStartSizeVar(float size) { settings().startSizeVar = size; }
    float getEndSize() const { return settings().endSize; }
    void setEndSize(float size) { settings().endSize = size; }
    float getEndSizeVar() const { return settings().endSizeVar; }
    void setEndSizeVar(float size) { settings().endSizeVar = size; }
    const Color4F& getStartColor() const { return settings().startColor; }
    void setStartColor(const Color4F& color) { settings().startColor = color; }
    const Color4F& getStartColorVar() const { return settings().startColorVar; }
    void setStartColorVar(const Color4F& color) { settings().startColorVar = color; }
    const Color4F& getEndColor() const { return settings().endColor; }
    void setEndColor(const Color4F& color) { settings().endColor = color; }
    const Color4F& getEndColorVar() const { return settings().endColorVar; }
    void setEndColorVar(const Color4F& color) { settings().endColorVar = color; }
    float getEmissionRate() const { return settings().emissionRate; }
    void setEmissionRate(float perSecond) { settings().emissionRate = perSecond; }
    int getTotalParticles() const { return settings().totalParticles; }
    void setTotalParticles(int count) { emitter_.setTotalParticles(count); }
    PositionType getPositionType() const { return settings().positionType; }
    void setPositionType(PositionType type) { settings().positionType = type; }
    EmitterMode getEmitterMode() const { return settings().emitterMode; }

    // The blend function as set (the description's unless changed); the draw turns a
    // SRC_ALPHA source into ONE for premultiplied textures.
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }

    const ParticleEmitter& getEmitter() const { return emitter_; }
    // The file the system was read from ("" for one built from settings).
    const std::string& getFile() const { return file_; }

  protected:
    // Where particles stand relative to the node when it has moved since they left
    // it: their start point and the node's origin now, both in the space of the
    // position type (world or parent), mapped into the node's space.
    struct Trail {
        Vec2 origin;             // the node's origin now
        AffineTransform toNode;  // that space's vectors into node space
        bool grouped = true;     // particles move with the node: no offset
        Vec2 offsetOf(const Vec2& startPos) const;
    };
    Trail trail(const AffineTransform& nodeToWorld) const;
    // Where a particle emitted now leaves from, in the space its position type names.
    Vec2 emissionOrigin() const;

    ParticleDescription& settings() { return emitter_.settings(); }
    const ParticleDescription& settings() const { return emitter_.settings(); }

    ParticleEmitter emitter_;
    RefPtr<Texture2D> texture_;
    BlendFunc blendFunc_;
    std::string file_;
    bool autoRemoveOnFinish_ = false;
};

}  // namespace engine
