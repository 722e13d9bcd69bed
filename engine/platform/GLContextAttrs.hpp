#pragma once
// The bit depths and sampling an application asks of its GL context.

namespace engine {

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

}  // namespace engine
