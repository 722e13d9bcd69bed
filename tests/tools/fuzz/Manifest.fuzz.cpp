// libFuzzer entry for the manifest reader: any bytes must parse into rows that keep
// their files inside the pack, or into errors with a reason; never crash or hang.
#include "tests/tools/fuzz/ManifestInvariants.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const assets::Manifest m =
        assets::Manifest::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!assets::manifestInvariantBroken(m).empty()) __builtin_trap();
    return 0;
}
