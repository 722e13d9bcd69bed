// libFuzzer entry for the skeleton JSON reader; see CMakeLists.txt.
#include "SkeletonFuzzTarget.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    skeletonfuzz::silenceLog();
    skeletonfuzz::runSkeletonJson({reinterpret_cast<const char*>(data), size});
    engine::AutoreleasePool::current().drain();
    return 0;
}
