#pragma once
// The honeymoon menu: five thumbnails that set the running level to 15 to 19 and open their
// activity through Navigation() 0.5 s later, and a back button (banner, interstitial, then a
// 0.1-s fade) and the back key (a 1-s round fade, no ads) to the level map. Touches work from
// the start, the back key from 1 s on; a tap on the back button or a thumbnail starts the leave:
// input goes off for good and the steps of the first second that are still pending do nothing.
//
// Engine thread only.

#include "game/shell/ScreenLayer.hpp"

#include <array>

namespace engine {
class Scene;
}

class SubLevelScreen : public ScreenLayer {
  public:
    static constexpr int kThumbnailCount = 5;

    // A new scene holding one new, initialised honeymoon-menu layer.
    static engine::Scene* createScene();

    bool init() override;
    using ScreenLayer::onTouchesBegan;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    // The back key returns to the level map at once.
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;
    // Shows the banner and the interstitial and fades to the level map.
    void GoToLevelScreen() override;

    engine::Sprite* background = nullptr;
    engine::Sprite* backButton = nullptr;
    std::array<engine::Sprite*, kThumbnailCount> thumbnails{};

  private:
    void tapBack();
    void tapThumbnail(std::size_t index);
};
