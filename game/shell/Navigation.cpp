#include "game/shell/Navigation.hpp"

#include "engine/director/Director.hpp"

#include "game/bath/BathView.hpp"
#include "game/bath/HandDecoration.hpp"
#include "game/bath/LegDecoration.hpp"
#include "game/ceremony/DoliComingInChori.hpp"
#include "game/ceremony/FeraFeri.hpp"
#include "game/ceremony/MangalSutraView.hpp"
#include "game/ceremony/PhotoClickView.hpp"
#include "game/hair/HairDecorationView.hpp"
#include "game/hair/HairSelection.hpp"
#include "game/honeymoon/HoneyMoonBeachCream1.hpp"
#include "game/honeymoon/KissOnBeach.hpp"
#include "game/honeymoon/PicnicView.hpp"
#include "game/honeymoon/SlushMaker.hpp"
#include "game/honeymoon/Swimming.hpp"
#include "game/makeup/MakeupView.hpp"
#include "game/makeup/Phase8.hpp"
#include "game/makeup/WeddingDressup.hpp"
#include "game/makeup/WeddingJewelleryDesign.hpp"
#include "game/shell/Globals.hpp"
#include "game/shell/SubLevelScreen.hpp"
#include "game/shell/replaceWithRoundFade.hpp"

#include <cstdint>

namespace {

// Scene id, the scene's factory, and whether it opens through the round fade.
struct SceneRoute {
    int sceneId;
    engine::Scene* (*createScene)();
    bool roundFade;
};

constexpr SceneRoute kSceneRoutes[] = {
    {1, &BathView::createScene, false},
    {2, &HairSelection::createScene, true},
    {3, &HairDecorationView::createScene, true},
    {4, &Phase8::createScene, true},
    {5, &MakeupView::createScene, true},
    {6, &HandDecoration::createScene, true},
    {7, &LegDecoration::createScene, true},
    {8, &WeddingJewelleryDesign::createScene, true},
    {9, &WeddingDressup::createScene, true},
    {10, &DoliComingInChori::createScene, true},
    {11, &FeraFeri::createScene, true},
    {12, &MangalSutraView::createScene, true},
    {13, &PhotoClickView::createScene, true},
    // 14 has no scene.
    {15, &HoneyMoonBeachCream1::createScene, true},
    {16, &Swimming::createScene, true},
    {17, &SlushMaker::createScene, true},
    {18, &PicnicView::createScene, true},
    {19, &KissOnBeach::createScene, true},
};

constexpr int kHoneymoonMenuLevel = 100;
constexpr float kRoundFadeSeconds = 1.0f;

}  // namespace

void Navigation()
{
    if (RunningLevel == kHoneymoonMenuLevel) {
        replaceWithRoundFade(SubLevelScreen::createScene(), kRoundFadeSeconds);
        return;
    }
    // In 64 bits, so that the lowest int has no index below it to overflow into.
    const std::int64_t index = std::int64_t{RunningLevel} - 1;
    if (index < 0 || index >= static_cast<std::int64_t>(NavigationIndex.size())) return;
    const int sceneId = NavigationIndex[static_cast<std::size_t>(index)];
    for (const SceneRoute& route : kSceneRoutes) {
        if (route.sceneId != sceneId) continue;
        engine::Scene* scene = route.createScene();
        if (route.roundFade)
            replaceWithRoundFade(scene, kRoundFadeSeconds);
        else
            engine::Director::getInstance()->replaceScene(scene);
        return;
    }
}
