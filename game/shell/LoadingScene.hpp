#pragma once
// A loading screen that belongs with the honeymoon menu, though no flow opens it: a pulsing
// picture, nine hopping letters and a bar that fills over 2 s; 3.2 s after it is built it moves
// on through a 1-s round fade, to the honeymoon menu when sublvl is set (clearing it) and to the
// level map otherwise. Touches and keys do nothing.
//
// Engine thread only.

#include "game/shell/ScreenLayer.hpp"

namespace engine {
class ProgressTimer;
class Scene;
}  // namespace engine

class LoadingScene : public ScreenLayer {
  public:
    // A new scene holding one new, initialised loading layer.
    static engine::Scene* createScene();

    bool init() override;
    // Replaces the loading screen with the menu it leads to.
    void MoveOn();

    engine::ProgressTimer* progressBar = nullptr;

  private:
    void addHoppingLetters();
};
