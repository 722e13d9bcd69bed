/*
 * Keeps two Mersenne Twister generators in one process-wide state: `shared` serves randomInt and
 * generator(), `system` serves arc4random and rand. A fixed sequence, while set, replaces the
 * generator for arc4random and so for arc4randomUniform, but rand does not follow it.
 */
#include "engine/core/Random.hpp"

#include <cstdlib>

namespace engine {
namespace {

struct RandomState {
    std::mt19937 shared{std::random_device{}()};
    std::mt19937 system{std::random_device{}()};
    std::vector<std::uint32_t> sequence;
    std::size_t next = 0;
};

RandomState& state()
{
    static RandomState s;
    return s;
}

}  // namespace

std::uint32_t Random::arc4random()
{
    RandomState& s = state();
    if (!s.sequence.empty()) {
        // Wraps around: with three values, the fourth call has `next` at 3 and reads index 0.
        const std::uint32_t v = s.sequence[s.next % s.sequence.size()];
        ++s.next;
        return v;
    }
    return static_cast<std::uint32_t>(s.system());
}

std::uint32_t Random::arc4randomUniform(std::uint32_t upperBound)
{
    // Returns without drawing, so bounds of 0 and 1 do not advance the sequence.
    if (upperBound < 2) return 0;
    return arc4random() % upperBound;
}

int Random::rand()
{
    // The sum is unsigned because RAND_MAX may be the largest int.
    return static_cast<int>(state().system() % (static_cast<std::uint32_t>(RAND_MAX) + 1u));
}

int Random::randomInt(int min, int max)
{
    if (max < min) std::swap(min, max);
    std::uniform_int_distribution<int> dist(min, max);
    return dist(state().shared);
}

std::mt19937& Random::generator() { return state().shared; }

void Random::seed(std::uint64_t value)
{
    RandomState& s = state();
    s.shared.seed(static_cast<std::mt19937::result_type>(value));
    // The XOR gives the second generator a different seed, so the two streams do not mirror each
    // other.
    s.system.seed(static_cast<std::mt19937::result_type>(value ^ 0x9e3779b97f4a7c15ull));
    s.sequence.clear();
    s.next = 0;
}

void Random::setSequence(std::vector<std::uint32_t> values)
{
    RandomState& s = state();
    s.sequence = std::move(values);
    s.next = 0;
}

}  // namespace engine
