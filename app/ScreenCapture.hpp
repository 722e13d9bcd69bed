#pragma once
// Screenshots of what the last frame drew, as PNG files (opaque RGB, rows top to
// bottom). Host files: they are not reported as files the game wrote. Without a GL
// context there is nothing to read; save() then logs one line and fails.

#include <string>

namespace engine {
class GLRenderer;
}

namespace host {

class ScreenCapture {
  public:
    // `width` x `height` is the frame's size in pixels.
    explicit ScreenCapture(engine::GLRenderer* renderer, int width = 0, int height = 0)
        : renderer_(renderer), width_(width), height_(height)
    {
    }

    // Call after the frame is drawn and before it is shown (the swap). With `makeFolder`, the
    // file's folder is made first; without it, a folder that does not exist fails the save.
    // A frame larger than the image cap is refused with one line that says so.
    bool save(const std::string& path, bool makeFolder = true) const;

    // The file of a periodic screenshot at virtual time `t`: the base name with the time in
    // milliseconds before the extension ("shots/run.png", 1.5 -> "shots/run-001500.png").
    static std::string periodicName(const std::string& base, double t);

  private:
    engine::GLRenderer* renderer_;
    int width_;
    int height_;
};

}  // namespace host
