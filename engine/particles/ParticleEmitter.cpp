/*
 * Simulates the particles of one effect. step() first emits new particles at the description's
 * rate, then checks the duration, then ages each particle and either advances or retires it.
 * emit() draws all random values of a particle once and turns start and end values into changes
 * per second, so advance() needs no random draws and only adds up. The live particles sit in one
 * vector whose size is limited by totalParticles. The order of the draws matters, because it
 * decides what a seeded run produces.
 */
#include "engine/particles/ParticleEmitter.hpp"

#include "engine/core/Random.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Uniform in -1..1 from the shared generator.
float randomMinus1To1()
{
    // Dividing by half of 4294967295 maps a draw of 0 to -1 and one of 4294967295 to exactly 1.
    // Done in double because a float cannot hold every 32-bit integer.
    const auto v = static_cast<double>(Random::generator()());
    return static_cast<float>(v / 2147483647.5 - 1.0);
}

// Takes one draw even when variance is 0, so setting a variance to zero does not shift the draws
// that follow. A value of 10 with variance 2 gives 8 to 12.
float vary(float value, float variance) { return value + variance * randomMinus1To1(); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color4F varyColor(const Color4F& c, const Color4F& var)
{
    // Drawn in r, g, b, a order (the order is part of the seeded sequence).
    const float r = clamp01(vary(c.r, var.r));
    const float g = clamp01(vary(c.g, var.g));
    const float b = clamp01(vary(c.b, var.b));
    const float a = clamp01(vary(c.a, var.a));
    return {r, g, b, a};
}

}  // namespace

ParticleEmitter::ParticleEmitter(const ParticleDescription& description) { setDescription(description); }

void ParticleEmitter::setDescription(const ParticleDescription& description)
{
    description_ = description;
    // Clamped here as well because a description can be filled by hand without going through
    // parse().
    description_.totalParticles =
        std::clamp(description_.totalParticles, 0, ParticleDescription::MAX_PARTICLES);
    particles_.reserve(static_cast<std::size_t>(description_.totalParticles));
    reset();
}

void ParticleEmitter::setTotalParticles(int count)
{
    // Changes neither emissionRate nor the active state: an emitter that is idle because its
    // description was empty needs reset() to start.
    description_.totalParticles = std::clamp(count, 0, ParticleDescription::MAX_PARTICLES);
    const auto total = static_cast<std::size_t>(description_.totalParticles);
    if (particles_.size() > total) particles_.resize(total);
    particles_.reserve(total);
}

void ParticleEmitter::stop()
{
    active_ = false;
    elapsed_ = description_.duration;
    emitCounter_ = 0.0f;
}

void ParticleEmitter::reset()
{
    particles_.clear();
    // An empty description never becomes active, so isFinished() is true at once.
    active_ = !description_.isEmpty();
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
}

void ParticleEmitter::step(float dt, Vec2 origin)
{
    // Written as a negated comparison so that NaN is refused too; the second test refuses
    // infinity.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    const auto total = static_cast<std::size_t>(description_.totalParticles);
    if (active_ && description_.emissionRate > 0.0f) {
        const float interval = 1.0f / description_.emissionRate;
        // Time is saved up only while there is room, so a full pool does not build up a debt that
        // would later come out as one burst.
        if (particles_.size() < total) emitCounter_ += dt;
        // At 50 per second the interval is 0.02 s: a step of 0.05 s emits two particles and
        // carries about 0.01 s over to the next step.
        while (particles_.size() < total && emitCounter_ > interval) {
            emit(origin);
            emitCounter_ -= interval;
        }
    }
    if (active_) {
        elapsed_ += dt;
        // Tested after emission, so the step that passes the end still emits, and a duration of 0
        // gives one emitting step. A negative duration never ends here.
        if (description_.duration >= 0.0f && elapsed_ > description_.duration) stop();
    }
    // Retire by swapping with the last one: no shifting, and the order stays deterministic.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.0f) {
            advance(p, dt);
            ++i;
        } else {
            // i stays where it is, because the particle moved into this slot has not been aged
            // yet. When p is itself the last one, it is copied onto itself and removed.
            p = particles_.back();
            particles_.pop_back();
        }
    }
}

void ParticleEmitter::emit(Vec2 origin)
{
    const ParticleDescription& d = description_;
    Particle p;
    // A large lifeVar can draw a negative life. It becomes 0, and the particle is retired in the
    // same step.
    p.timeToLive = std::max(0.0f, vary(d.life, d.lifeVar));
    const float life = p.timeToLive;
    // Change per second that leads from one value to the other over the particle's life: 10 to 30
    // in 2 seconds gives 10. A zero life gives 0 instead of a division by zero.
    const auto perSecond = [life](float from, float to) { return life > 0.0f ? (to - from) / life : 0.0f; };

    // Both draws happen in radius mode as well, where pos is overwritten below, so dropping them
    // there would change seeded runs.
    p.pos.x = d.posVar.x * randomMinus1To1();
    p.pos.y = d.posVar.y * randomMinus1To1();
    p.startPos = origin;

    p.color = varyColor(d.startColor, d.startColorVar);
    const Color4F end = varyColor(d.endColor, d.endColorVar);
    p.deltaColor = {perSecond(p.color.r, end.r), perSecond(p.color.g, end.g), perSecond(p.color.b, end.b),
                    perSecond(p.color.a, end.a)};

    p.size = std::max(0.0f, vary(d.startSize, d.startSizeVar));
    // The marker value means no change: deltaSize stays 0 and no random number is drawn for the
    // end size.
    if (d.endSize != ParticleDescription::START_SIZE_EQUAL_TO_END_SIZE)
        p.deltaSize = perSecond(p.size, std::max(0.0f, vary(d.endSize, d.endSizeVar)));

    p.rotation = vary(d.startSpin, d.startSpinVar);
    p.deltaRotation = perSecond(p.rotation, vary(d.endSpin, d.endSpinVar));

    const float angle = degreesToRadians(vary(d.angle, d.angleVar));
    if (d.emitterMode == EmitterMode::Gravity) {
        const float speed = vary(d.speed, d.speedVar);
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = vary(d.radialAccel, d.radialAccelVar);
        p.tangentialAccel = vary(d.tangentialAccel, d.tangentialAccelVar);
        // Replaces the start spin drawn above; the minus sign converts to the clockwise degrees
        // that rotation uses.
        if (d.rotationIsDir) p.rotation = -radiansToDegrees(p.dir.getAngle());
    } else {
        // Radius mode ignores the source variance: the particle sits on its circle.
        p.radius = vary(d.startRadius, d.startRadiusVar);
        if (d.endRadius != ParticleDescription::START_RADIUS_EQUAL_TO_END_RADIUS)
            p.deltaRadius = perSecond(p.radius, vary(d.endRadius, d.endRadiusVar));
        p.angle = angle;
        p.radiansPerSecond = degreesToRadians(vary(d.rotatePerSecond, d.rotatePerSecondVar));
        p.pos = Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleEmitter::advance(Particle& p, float dt) const
{
    if (description_.emitterMode == EmitterMode::Gravity) {
        // Radial pushes away from the emitter, tangential turns counter-clockwise around it.
        const Vec2 radial = (p.pos.x != 0.0f || p.pos.y != 0.0f) ? p.pos.getNormalized() : Vec2::ZERO;
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + description_.gravity;
        // Velocity is updated before position, so this step's acceleration already counts in this
        // step's movement; swapping the lines changes every path.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.radiansPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // Worked out afresh from angle and radius, so rounding errors in pos do not build up and
        // the particle stays on its circle.
        p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    // Needs no clamp: both end colours were clamped to 0..1 in emit(), and step() calls this only
    // while life remains.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

}  // namespace engine
