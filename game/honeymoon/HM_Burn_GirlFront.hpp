#pragma once
// The bride's front in the sun-burn care: the shower, the chosen sunscreen and the rubbing
// hand while the bride plays random idle moves (her eyes closed while a tool is held); at the
// end she offers swimming or the sun bath.

#include "game/honeymoon/BurnCareView.hpp"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class HM_Burn_GirlFront : public BurnCareView {
  public:
    // A new scene holding one new, initialised layer.
    static engine::Scene* createScene();
    HM_Burn_GirlFront();

    // The choice: both buttons and the picture grow in and the buttons pulse in turn.
    void ShowSwimOrSunbath();

    engine::Sprite* goSwimButton = nullptr;
    engine::Sprite* sunbathButton = nullptr;
    engine::Sprite* choicePicture = nullptr;

  protected:
    void buildExtras() override;
    bool tapExtras(const engine::Vec2& point) override;
    void onCareFinished() override { ShowSwimOrSunbath(); }

  private:
    void choose(engine::Sprite* button, const char* line, engine::Scene* (*openScene)(), bool raiseLevel);
};
