/*
 * Reads the drawn frame back through the renderer and writes it as a PNG, and derives the file
 * names of periodic screenshots.
 */
#include "app/ScreenCapture.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/GLRenderer.hpp"
#include "engine/render/Image.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace host {

bool ScreenCapture::save(const std::string& path) const
{
    if (!renderer_) {
        engine::logf(engine::LogLevel::Warning, "host", "screenshot %s not taken: there is no GL context",
                     path.c_str());
        return false;
    }
    const engine::RefPtr<engine::Image> image = renderer_->captureScreen();
    // A missing image becomes empty data, so a failed read and a failed encoding both end in the
    // one warning below.
    const std::vector<std::uint8_t> png = image ? image->encodePng(false) : std::vector<std::uint8_t>{};
    const std::filesystem::path target(path);
    // A bare file name has no parent, and then there is no folder to create.
    if (target.has_parent_path()) engine::createDirectories(target.parent_path().string());
    if (png.empty() || !engine::writeFileAtomically(path, png.data(), png.size())) {
        engine::logf(engine::LogLevel::Warning, "host", "screenshot %s could not be written", path.c_str());
        return false;
    }
    return true;
}

std::string ScreenCapture::periodicName(const std::string& base, double t)
{
    const std::filesystem::path path(base.empty() ? "screenshot.png" : base);
    char stamp[32];
    // Rounds to the nearest millisecond, so 0.0167 gives "-000017". The zero padding keeps names
    // in time order up to 999999 ms; later stamps just grow longer.
    std::snprintf(stamp, sizeof stamp, "-%06lld", static_cast<long long>(std::llround(t * 1000.0)));
    std::filesystem::path name = path.stem();
    name += stamp;
    name += path.has_extension() ? path.extension() : std::filesystem::path(".png");
    return (path.parent_path() / name).string();
}

}  // namespace host
