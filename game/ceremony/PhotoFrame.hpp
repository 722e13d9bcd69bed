#pragma once
// The photo frame pop-up: the last capture in a frame until its Close button is tapped, then
// gone 0.3 s later. While it is open it swallows every touch, so nothing reaches the scene
// below; from the Close tap on its listener is off and the scene reacts again.
//
// The photo is read from the capture file each time a frame is built, never from the texture
// cache, which may still hold an earlier capture for a frame that is closing. Only a capture
// that was saved is shown, and only from the very file this run wrote (FileUtils::
// readBackWrittenFile): a failed capture, or a link or another file standing at the path,
// gives a frame without a photo.
//
// The frame is a child of the scene that opens it and removes itself; it has no scene of its own.

#include "game/toolkit/ActivityLayer.hpp"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

class PhotoFrame : public ActivityLayer {
  public:
    // `showCapture`: the capture that opens the frame was saved.
    static PhotoFrame* create(bool showCapture = false);

    bool init() override;
    bool init(bool showCapture);
    using ActivityLayer::onTouchesBegan;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    engine::Sprite* backdrop = nullptr;
    engine::Sprite* frame = nullptr;
    engine::Sprite* photo = nullptr;  // nullptr when no saved capture could be read back
    engine::Sprite* closeButton = nullptr;
    engine::Sprite* saveButton = nullptr;

  private:
    void addPhoto();
};
