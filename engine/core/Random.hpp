#pragma once
// The random sources the game draws from, all injectable for tests and seeded runs:
// - arc4random(): 32-bit values, the source of most random choices;
// - rand(): values in 0..RAND_MAX (stroke stamp rotation);
// - randomInt(min, max): a uniform integer in the closed range, from the shared generator;
// - generator(): the process-wide std::mt19937 behind randomInt.
// Unseeded, arc4random and rand come from the system entropy; seed() makes every
// source deterministic; setSequence() makes arc4random return fixed values.
// Engine-thread only.

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class Random {
  public:
    static std::uint32_t arc4random();
    // A value in [0, upperBound), uniform, as arc4random_uniform.
    static std::uint32_t arc4randomUniform(std::uint32_t upperBound);
    static int rand();
    static int randomInt(int min, int max);
    static std::mt19937& generator();

    // Makes every source deterministic from this seed (and clears any sequence).
    static void seed(std::uint64_t value);
    // arc4random() returns these values in turn, cycling; empty clears it.
    static void setSequence(std::vector<std::uint32_t> values);
};

// Installs a fixed arc4random sequence for the scope of a test.
class ScopedRandomSequence {
  public:
    explicit ScopedRandomSequence(std::vector<std::uint32_t> values)
    {
        Random::setSequence(std::move(values));
    }
    ~ScopedRandomSequence() { Random::setSequence({}); }
    ScopedRandomSequence(const ScopedRandomSequence&) = delete;
    ScopedRandomSequence& operator=(const ScopedRandomSequence&) = delete;
};

}  // namespace engine
