#pragma once
// The promotion button: a small layer that the title screen and the level map place in a corner.
// It stays hidden until the Java part allows it (isMoreAppShowFromService) and the image it
// downloaded (MoreAppPath) has loaded, polling every frame until then; a tap on the image is
// reported to the Java part. Touches are never swallowed, so the screen's own listeners still
// hear them.

#include "engine/core/Geometry.hpp"
#include "engine/scene/Layer.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class MoreAppBTNCommon : public engine::Layer {
  public:
    // A new scene holding one new, initialised layer.
    static engine::Scene* createScene();

    ~MoreAppBTNCommon() override;
    // Shows the image once it is allowed and loads.
    void update(float dt) override;
    bool init() override;

    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    void EnableTouch();
    void DisableTouch();
    // Switches the touch listener off now and on again after `delay` seconds.
    void Touch_Method(float delay);

    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::Vec2 touchPoint;
    engine::Sprite* moreAppSprite = nullptr;

  private:
    // The size and time of a file that was there but did not decode: it is decoded again only
    // once it has changed (it may still be being written), so a broken file costs no log flood.
    struct FileStamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        bool operator==(const FileStamp&) const = default;
    };
    std::optional<FileStamp> undecodable_;

    engine::Vec2 layerPoint(const engine::Touch* touch) const;
};
