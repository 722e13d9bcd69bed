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
    explicit ScreenCapture(engine::GLRenderer* renderer) : renderer_(renderer) {}

    // Call after the frame is drawn and before it is shown (the swap).
    bool save(const std::string& path) const;

    // The file of a periodic screenshot at virtual time `t`: the base name with the time in
    // milliseconds before the extension ("shots/run.png", 1.5 -> "shots/run-001500.png").
    static std::string periodicName(const std::string& base, double t);

  private:
    engine::GLRenderer* renderer_;
};

}  // namespace host
