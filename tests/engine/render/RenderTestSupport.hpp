#pragma once
// Shared pieces of the render tests: PNG bytes made on the spot, a scratch
// directory, and the one headless GL context of the GL test program.

#include "engine/core/Color.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/render/GLRenderer.hpp"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GLContext;
}  // namespace engine

namespace rendertest {

struct PngFile {
    int width = 1;
    int height = 1;
    int colorType = 6;  // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    std::vector<std::uint8_t> pixels;   // rows top to bottom, packed as the colour type and depth say
    std::vector<std::uint8_t> palette;  // RGB triples, for colour type 3
    std::vector<std::uint8_t> alphas;   // tRNS: one alpha per palette entry
};

// A PNG file's bytes, written with libpng.
std::vector<std::uint8_t> makePng(const PngFile& desc);
// A small valid PNG whose IHDR now declares width x height (CRC fixed up).
std::vector<std::uint8_t> forgePngSize(std::uint32_t width, std::uint32_t height);
// One RGBA pixel at (x, y) of RGBA rows (top to bottom).
engine::Color4B pixelAt(const std::uint8_t* rgba, int width, int x, int y);

// A quad covering `rect` in one colour; texture v = 0 along its top edge.
engine::V2F_C4B_T2F_Quad makeQuad(const engine::Rect& rect, engine::Color4B color = engine::Color4B::WHITE);

// A fresh directory under the temp directory, removed with the object.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

  private:
    std::filesystem::path path_;
};

// GL tests derive from this: the process shares one 64 x 48 headless context, and
// a test is skipped (with the reason) only when EGL cannot give one at all.
// Each test gets its own renderer on that context.
class GLTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    void SetUp() override;
    void TearDown() override;
    static engine::GLContext* context();

    std::unique_ptr<engine::GLRenderer> renderer_;
};

}  // namespace rendertest
