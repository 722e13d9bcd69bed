/*
 * Reads the last drawn frame back through the renderer, encodes it as PNG and writes it to a host
 * file. save() tests for a renderer and for the frame's size before it reads anything, and each
 * way it can fail logs one warning and returns false. periodicName() only builds a path, which the
 * caller then passes to save().
 */
#include "app/ScreenCapture.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/GLRenderer.hpp"
#include "engine/render/Image.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace host {

bool ScreenCapture::save(const std::string& path, bool makeFolder) const
{
    if (!renderer_) {
        engine::logf(engine::LogLevel::Warning, "host", "screenshot %s not taken: there is no GL context",
                     path.c_str());
        return false;
    }
    // The frame is read back as RGBA before it is packed to RGB.
    const std::size_t bytes = std::size_t(std::max(width_, 0)) * std::size_t(std::max(height_, 0)) * 4;
    if (bytes > engine::Image::kMaxBytes || width_ > engine::Image::kMaxDimension ||
        height_ > engine::Image::kMaxDimension) {
        engine::logf(
            engine::LogLevel::Warning, "host",
            "screenshot %s not taken: the %dx%d frame is larger than the image cap (%d pixels a side, "
            "%zu bytes)",
            path.c_str(), width_, height_, engine::Image::kMaxDimension, engine::Image::kMaxBytes);
        return false;
    }
    const engine::RefPtr<engine::Image> image = renderer_->captureScreen();
    // A null image gives an empty PNG, so a failed read-back ends in the same warning as a failed
    // write.
    const std::vector<std::uint8_t> png = image ? image->encodePng(false) : std::vector<std::uint8_t>{};
    const std::filesystem::path target(path);
    if (makeFolder && target.has_parent_path()) engine::createDirectories(target.parent_path().string());
    if (png.empty() || !engine::writeFileAtomically(path, png.data(), png.size())) {
        engine::logf(engine::LogLevel::Warning, "host", "screenshot %s could not be written", path.c_str());
        return false;
    }
    return true;
}

std::string ScreenCapture::periodicName(const std::string& base, double t)
{
    // An empty base at 0.25 s gives "screenshot-000250.png"; "run" with no extension at 1.5 s
    // gives "run-001500.png". From 1000 s on the stamp grows past six digits.
    const std::filesystem::path path(base.empty() ? "screenshot.png" : base);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "-%06lld", static_cast<long long>(std::llround(t * 1000.0)));
    std::filesystem::path name = path.stem();
    name += stamp;
    name += path.has_extension() ? path.extension() : std::filesystem::path(".png");
    return (path.parent_path() / name).string();
}

}  // namespace host
