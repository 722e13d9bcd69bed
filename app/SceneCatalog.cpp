#include "app/SceneCatalog.hpp"

#include "game/bath/BathView.hpp"
#include "game/bath/HandDecoration.hpp"
#include "game/bath/LegDecoration.hpp"
#include "game/bridge/MoreAppBTNCommon.hpp"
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
#include "game/shell/IntroductionPopup.hpp"
#include "game/shell/LevelScreen.hpp"
#include "game/shell/LoadingScene.hpp"
#include "game/shell/MainScreen.hpp"
#include "game/shell/SplashScreen.hpp"
#include "game/shell/SubLevelScreen.hpp"

namespace host {

#define BRIDAL_SCENE(Class)                                                                                  \
    SceneEntry                                                                                               \
    {                                                                                                        \
#Class, [] { return Class::createScene(); }                                                          \
    }

const std::vector<SceneEntry>& SceneCatalog::entries()
{
    // The screens, then the activities in the order of their scene ids.
    static const std::vector<SceneEntry> table = {
        BRIDAL_SCENE(SplashScreen),
        BRIDAL_SCENE(MainScreen),
        BRIDAL_SCENE(LevelScreen),
        BRIDAL_SCENE(IntroductionPopup),
        BRIDAL_SCENE(BathView),
        BRIDAL_SCENE(HairSelection),
        BRIDAL_SCENE(HairDecorationView),
        BRIDAL_SCENE(Phase8),
        BRIDAL_SCENE(MakeupView),
        BRIDAL_SCENE(HandDecoration),
        BRIDAL_SCENE(LegDecoration),
        BRIDAL_SCENE(WeddingJewelleryDesign),
        BRIDAL_SCENE(WeddingDressup),
        BRIDAL_SCENE(DoliComingInChori),
        BRIDAL_SCENE(FeraFeri),
        BRIDAL_SCENE(MangalSutraView),
        BRIDAL_SCENE(PhotoClickView),
        BRIDAL_SCENE(SubLevelScreen),
        BRIDAL_SCENE(LoadingScene),  // the honeymoon menu's loading screen; no flow opens it
        BRIDAL_SCENE(HoneyMoonBeachCream1),
        BRIDAL_SCENE(Swimming),
        BRIDAL_SCENE(SlushMaker),
        BRIDAL_SCENE(PicnicView),
        BRIDAL_SCENE(KissOnBeach),
        // Scenes of their own that no flow opens.
        BRIDAL_SCENE(MoreAppBTNCommon),
    };
    return table;
}

#undef BRIDAL_SCENE

const SceneEntry* SceneCatalog::find(std::string_view name)
{
    for (const SceneEntry& e : entries())
        if (name == e.name) return &e;
    return nullptr;
}

std::string SceneCatalog::names()
{
    std::string out;
    for (const SceneEntry& e : entries())
        out += (out.empty() ? "" : ", ") + std::string(e.name);
    return out;
}

}  // namespace host
