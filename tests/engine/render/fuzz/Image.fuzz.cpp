// libFuzzer entry for the PNG reader: any bytes must decode into an image of the
// size the header gives, or be refused, never crash, hang or read out of bounds.
#include "engine/render/Image.hpp"

#include "engine/core/Log.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        engine::Log::setSink([](const engine::LogRecord&) {});
        return true;
    }();
    (void)quiet;
    engine::Image image;
    int width = 0, height = 0;
    const bool sized = engine::Image::readPngSize(data, size, width, height);
    if (image.initWithImageData(data, size, "fuzz")) {
        const std::size_t expected =
            std::size_t(image.getWidth()) * std::size_t(image.getHeight()) * (image.hasAlpha() ? 4u : 3u);
        if (!sized || image.getWidth() != width || image.getHeight() != height ||
            image.getDataLen() != expected)
            __builtin_trap();
    }
    return 0;
}
