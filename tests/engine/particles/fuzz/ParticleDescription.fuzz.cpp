// libFuzzer entry for the particle description reader: any bytes must either parse
// or fail with a reason, never crash, hang or read out of bounds.
#include "engine/particles/ParticleDescription.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::ParticleDescription description;
    std::string message;
    if (!engine::ParticleDescription::parse(data, size, description, message) && message.empty())
        __builtin_trap();
    return 0;
}
