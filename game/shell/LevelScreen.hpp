#pragma once
// The level map: three pages of thumbnails on a layer that slides between them. Thumbnails 1 to
// 13 open the story pop-up of their activity, 14 that of the honeymoon, and 15 the store page of
// the series' first part; two arrows page back and forth, the home button and the back key
// return to the title screen. The page shown lives in LevelPosition and lyrPagecount, so the map
// comes back on the page it was left on.
//
// Input: every touch is ignored for the first 2 s (the background runs a 2-s delay) and while a
// page slides (1 s); a thumbnail still bouncing ignores taps; an arrow at opacity 180 is
// disabled, at 255 usable; after home or thumbnails 1 to 14 input stays off until the scene is
// replaced. The back key works from 1 s on.
//
// Engine thread only.

#include "game/shell/ScreenLayer.hpp"

#include <array>

namespace engine {
class Layer;
class Scene;
}  // namespace engine

class LevelScreen : public ScreenLayer {
  public:
    static constexpr int kThumbnailCount = 15;
    static constexpr int kPageCount = 3;

    // A new scene holding one new, initialised level-map layer.
    static engine::Scene* createScene();

    bool init() override;
    using ScreenLayer::onTouchesBegan;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    // The back key returns to the title screen.
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;
    // Shows the banner and the promotion button and starts the map's music (1 s after init).
    void StartLevelScreenMusic();

    // The width of a page in layer units: the design width plus the wide layout's margin.
    static float pageWidth();

    engine::Sprite* background = nullptr;
    engine::Layer* levelsLayer = nullptr;
    std::array<engine::Sprite*, kThumbnailCount> thumbnails{};  // index 0 is thumbnail 1
    engine::Sprite* backArrow = nullptr;
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* homeButton = nullptr;

  private:
    void buildThumbnails();
    // Shows the arrow states of the page in lyrPagecount.
    void showArrowStates();
    // Slides to `page` (0 to 2) over 1 s and records it as the page shown.
    void slideToPage(int page);
    // The arrows and the home button; true when one of them was hit.
    bool tapControls(const engine::Vec2& point);
    void tapHome();
    // Thumbnails 1 to 13; true when one of them took the tap.
    bool tapActivity(const engine::Vec2& point);
    void tapHoneymoon(const engine::Vec2& point);
    void tapStore(const engine::Vec2& point);
    // Opens the story pop-up of the running level `delay` seconds from now.
    void openStoryAfter(float delay);
    // The thumbnail `number` (1 to 15) when it holds `point` (in levelsLayer coordinates) and
    // is not bouncing.
    engine::Sprite* idleThumbnailAt(int number, const engine::Vec2& point) const;
};
