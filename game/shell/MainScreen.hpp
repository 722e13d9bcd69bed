#pragma once
// The title screen: a backdrop and table, the title in three pieces that bounce in, a bride who
// idles in an endless random cycle and smiles when tapped, the Play button to the level map, the
// music and voice switches and the privacy-policy link. Building it starts the game's choices
// afresh: the level map back to page 0 and the dress-up choice arrays reset.
//
// Timing after it is built: the music loops at once; at 1 s the promotion button and the
// home-screen pop-up come on, the back key is enabled and the title voice plays; the title
// pieces land at 2.3, 2.6 and 2.9 s, their bounce-out easing spanning the wait before the
// scale as well, so each shows briefly earlier on (the first at about 0.88 of its size at
// 0.85 s) and vanishes again; from 4 s the title back part replays the voice when tapped (opacity
// 255 marks it usable, 254 busy). Play starts the leave: input goes off and the steps of the
// first second that are still pending do nothing.
//
// Engine thread only.

#include "game/shell/ScreenLayer.hpp"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Label;
class Scene;
class SkeletonAnimation;
}  // namespace engine

class MainScreen : public ScreenLayer {
  public:
    // A new scene holding one new, initialised title layer.
    static engine::Scene* createScene();

    bool init() override;
    // Keeps the bride's track 1 queued: a random idle pose, "Idle", then "Idle_EB" (every frame).
    void RandomAnimation(float dt);
    using ScreenLayer::onTouchesBegan;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    // The back key hands over to the Java part.
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;
    // Shows the interstitial when the Java part asks for it and opens the level map.
    void OpenLevelScreen();

    engine::Label* privacyLabel = nullptr;
    engine::Sprite* backdrop = nullptr;
    engine::Sprite* table = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* titleBackPart = nullptr;
    std::array<engine::Sprite*, 3> titlePieces{};
    engine::Sprite* musicButton = nullptr;
    engine::Sprite* voiceButton = nullptr;
    engine::Sprite* shareButton = nullptr;
    engine::SkeletonAnimation* bride = nullptr;
    std::vector<std::string> titleIdleAnimations;

  private:
    void buildTitle();
    void buildSwitches();
    void tapPlay();
    void replayTitleVoice();
    // Flips the switch of `button` when it is the music or the voice button.
    void tapSwitch(engine::Sprite* button);
    void tapBride();
};
