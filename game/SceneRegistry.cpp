/*
 * Builds scenes from one constant table that ties a class name, and an id where there is one, to a
 * createScene function. Both finders walk the table from the top and hand back a pointer into it,
 * so a result stays valid for the whole run and must not be freed. createScene goes through the
 * name finder and then calls the row's factory; a name without a row is logged and gives nullptr.
 * An id or name should stand in one row only, because the first match wins.
 */
#include "game/SceneRegistry.hpp"

#include "engine/core/Log.hpp"

#include "game/bath/BathView.hpp"
#include "game/bath/HandDecoration.hpp"
#include "game/bath/LegDecoration.hpp"
#include "game/bridge/MoreAppBTNCommon.hpp"
#include "game/ceremony/DoliComingInChori.hpp"
#include "game/ceremony/FeraFeri.hpp"
#include "game/ceremony/MangalSutraView.hpp"
#include "game/ceremony/PhotoClickView.hpp"
#include "game/ceremony/SethoPurvo.hpp"
#include "game/hair/HairDecorationView.hpp"
#include "game/hair/HairDesign1.hpp"
#include "game/hair/HairDesign2.hpp"
#include "game/hair/HairDesign3.hpp"
#include "game/hair/HairDesign4.hpp"
#include "game/hair/HairSelection.hpp"
#include "game/honeymoon/HM_Burn_BoyFront.hpp"
#include "game/honeymoon/HM_Burn_GirlFront.hpp"
#include "game/honeymoon/HoneyMoonBeachCream1.hpp"
#include "game/honeymoon/HoneymoonBurnView.hpp"
#include "game/honeymoon/HoneymoonBurnViewBoy.hpp"
#include "game/honeymoon/KissOnBeach.hpp"
#include "game/honeymoon/PicnicView.hpp"
#include "game/honeymoon/SlushMaker.hpp"
#include "game/honeymoon/SunBath.hpp"
#include "game/honeymoon/Swimming.hpp"
#include "game/makeup/MakeupView.hpp"
#include "game/makeup/Phase8.hpp"
#include "game/makeup/WeddingDressup.hpp"
#include "game/makeup/WeddingJewelleryDesign.hpp"
#include "game/shell/IntroductionPopup.hpp"
#include "game/shell/LevelScreen.hpp"
#include "game/shell/LoadingScene.hpp"
#include "game/shell/MainScreen.hpp"
#include "game/shell/Navigation.hpp"
#include "game/shell/SplashScreen.hpp"
#include "game/shell/SubLevelScreen.hpp"
#include "game/toolkit/HintAnimation.hpp"
#include "game/toolkit/ParticleSetup.hpp"

#include <algorithm>

namespace {

// Many rows share this value, so it marks a missing id and cannot serve as a key.
constexpr int kNone = SceneRegistry::kNoSceneId;

// The name is the class token turned into text, so lookups by name follow the C++ spelling
// exactly. Renaming a class also changes the string that callers must pass.
#define BRIDAL_SCENE(id, Class)                                                                              \
    SceneRegistryEntry { id, #Class, &Class::createScene }

// clang-format off
constexpr SceneRegistryEntry kScenes[] = {
    // The screens.
    BRIDAL_SCENE(kNone, SplashScreen),
    BRIDAL_SCENE(kNone, MainScreen),
    BRIDAL_SCENE(kNone, LevelScreen),
    BRIDAL_SCENE(kNone, IntroductionPopup),
    BRIDAL_SCENE(kNone, SubLevelScreen),  // the honeymoon menu: Navigation opens it for level 100
    BRIDAL_SCENE(kNone, LoadingScene),    // the honeymoon menu's loading screen; no flow opens it
    // The activities, by scene id.
    BRIDAL_SCENE(1, BathView),
    BRIDAL_SCENE(2, HairSelection),
    BRIDAL_SCENE(3, HairDecorationView),
    BRIDAL_SCENE(4, Phase8),
    BRIDAL_SCENE(5, MakeupView),
    BRIDAL_SCENE(6, HandDecoration),
    BRIDAL_SCENE(7, LegDecoration),
    BRIDAL_SCENE(8, WeddingJewelleryDesign),
    BRIDAL_SCENE(9, WeddingDressup),
    BRIDAL_SCENE(10, DoliComingInChori),
    BRIDAL_SCENE(11, FeraFeri),
    BRIDAL_SCENE(12, MangalSutraView),
    BRIDAL_SCENE(13, PhotoClickView),
    // 14 has no scene.
    BRIDAL_SCENE(15, HoneyMoonBeachCream1),
    BRIDAL_SCENE(16, Swimming),
    BRIDAL_SCENE(17, SlushMaker),
    BRIDAL_SCENE(18, PicnicView),
    BRIDAL_SCENE(19, KissOnBeach),
    // Scenes that only a sibling opens (they have no scene id).
    BRIDAL_SCENE(kNone, SethoPurvo),  // opened by MangalSutraView
    BRIDAL_SCENE(kNone, HairDesign1),  // the hair designs: the hairstyle choice opens them
    BRIDAL_SCENE(kNone, HairDesign2),
    BRIDAL_SCENE(kNone, HairDesign3),
    BRIDAL_SCENE(kNone, HairDesign4),
    BRIDAL_SCENE(kNone, HoneymoonBurnView),
    BRIDAL_SCENE(kNone, HM_Burn_GirlFront),
    BRIDAL_SCENE(kNone, SunBath),
    BRIDAL_SCENE(kNone, HoneymoonBurnViewBoy),
    BRIDAL_SCENE(kNone, HM_Burn_BoyFront),
    // Scenes of their own that no flow opens.
    BRIDAL_SCENE(kNone, MoreAppBTNCommon),
    BRIDAL_SCENE(kNone, HintAnimation),
    BRIDAL_SCENE(kNone, ParticleSetup),
};
// clang-format on

#undef BRIDAL_SCENE

}  // namespace

// The span views the static table without copying it, in the order written above.
std::span<const SceneRegistryEntry> SceneRegistry::entries() { return kScenes; }

const SceneRegistryEntry* SceneRegistry::findById(int sceneId)
{
    // Without this test the search would match the first row that has no id, and asking for 0
    // would return SplashScreen.
    if (sceneId == kNoSceneId) return nullptr;
    // For example 19 stops at the KissOnBeach row, while 14 runs to the end and gives nullptr.
    const auto it = std::find_if(std::begin(kScenes), std::end(kScenes),
                                 [sceneId](const SceneRegistryEntry& e) { return e.sceneId == sceneId; });
    return it == std::end(kScenes) ? nullptr : &*it;
}

// The comparison covers the whole text and is case-sensitive; an empty name matches no row.
const SceneRegistryEntry* SceneRegistry::findByName(std::string_view className)
{
    const auto it =
        std::find_if(std::begin(kScenes), std::end(kScenes),
                     [className](const SceneRegistryEntry& e) { return className == e.className; });
    return it == std::end(kScenes) ? nullptr : &*it;
}

engine::Scene* SceneRegistry::createScene(std::string_view className)
{
    // The factory runs on every call; nothing is cached here.
    if (const SceneRegistryEntry* entry = findByName(className)) return entry->createScene();
    // A string_view need not end in a zero byte, so its length is passed as the precision, which
    // printf-style formatting expects as an int.
    engine::logf(engine::LogLevel::Error, "scenes", "no scene is registered as \"%.*s\"",
                 static_cast<int>(className.size()), className.data());
    return nullptr;
}

// Nothing is kept from this expression; its whole effect lies in evaluating it.
void SceneRegistry::openRunningLevel() { Navigation(); }
