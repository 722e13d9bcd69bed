// The start-up source: the shared globals with their load values, the choice-array pattern and
// the application object's hooks.
#include "game/shell/AppDelegate.hpp"

#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/director/Director.hpp"
#include "engine/director/GLView.hpp"
#include "engine/platform/UserDefault.hpp"

#include "game/bridge/BridgeConfig.hpp"
#include "game/bridge/Globals.hpp"
#include "game/bridge/GoogleAnalytics.hpp"
#include "game/honeymoon/SunScreen_Option.hpp"
#include "game/shell/Globals.hpp"
#include "game/shell/SplashScreen.hpp"
#include "game/toolkit/Globals.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>

// ---- Shared globals; restoreLoadValues() gives them their load values ----
int RunningLevel;
std::vector<int> NavigationIndex;
int Counter_R[20];
int Counter_R_WD[20];
bool isIphone5;
int I5_Width;
int I5_Width1;
bool isIphone;
unsigned int TagVocal;
unsigned int TagSFX;
bool isPlayBackgroundMusic;
bool isPlayVocal;
engine::Vec2 LevelPosition;
int lyrPagecount;
bool sublvl;
int WhichHairStyle;
bool isSparyDone;
int BottleNo;
std::string MoreAppPath;
bool isMoreAppShowFromService;
bool isshowFullAdAtLevelScreenFromService;
std::vector<std::string> MoreAppImgPath;
std::vector<std::string> MoreAppImgUrl;
std::vector<std::string> MoreAppBTNImgPath;
std::vector<std::string> MoreAppBTNImgUrl;
std::vector<int> MoreAppExtras;
int MoreInterstitialDisplayRate;
int MoreInterstitialRefreshRate;
int MoreBTNRefreshRate;
bool FullAdClosed;
float ScalePixels;
bool IsScaleWithAnimation;

namespace {

// The choice arrays' start pattern: index range, Counter_R value, Counter_R_WD value.
struct ChoiceReset {
    int first;
    int last;
    int counterR;
    int counterRWD;
};

constexpr ChoiceReset kChoiceReset[] = {
    {0, 0, 0, -1},  {1, 3, -1, 0},   {4, 4, 0, 0},     {5, 7, -1, 0},
    {8, 9, -1, -1}, {10, 14, 0, -1}, {15, 19, -1, -1},
};

constexpr int kFirstSpineResetIndex = 1000;
constexpr std::string_view kSpineFlagPrefix = "SpineDataFlag_";
constexpr int kSceneCount = 19;
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;

// The index a key names when "%d" wrote it: plain decimal digits, no sign, no leading zero.
std::optional<int> decimalIndex(const std::string& key)
{
    if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0')) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return value;
}

// Marks the skeleton data recorded under "1000", "1001", ... up to the stored index for
// reloading, then resets the bookkeeping keys. Nothing in the game reads them back; they are
// kept for the Java part. The passes write only flag keys, so the stored index cannot change
// under them: their outcome is reached from the keys the store holds, in time that does not
// grow with the index (a stored int maximum once meant two billion passes), with one flush.
void resetPersistedSpineKeys()
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const int limit = store->getIntegerForKey("SpineResetData");
    const std::vector<std::string> keys = store->getKeys();
    std::vector<std::string> names;
    if (limit >= kFirstSpineResetIndex) {
        std::map<int, std::string> stored;
        for (const std::string& key : keys) {
            const std::optional<int> k = decimalIndex(key);
            if (k && *k >= kFirstSpineResetIndex && *k <= limit) stored[*k] = store->getStringForKey(key);
        }
        names = AppDelegate::spineFlagNames(kFirstSpineResetIndex, limit, stored);
    }
    // A flag left false by an earlier launch for a name no index key holds any more reads as
    // an absent one does; it goes, so a store whose index names change does not grow a key
    // a launch for ever.
    const std::unordered_set<std::string> flagged(names.begin(), names.end());
    bool staleRemoved = false;
    for (const std::string& key : keys) {
        if (key.rfind(kSpineFlagPrefix, 0) != 0 || flagged.count(key.substr(kSpineFlagPrefix.size())) > 0)
            continue;
        if (store->getBoolForKey(key, true)) continue;
        store->deleteValueForKey(key);
        staleRemoved = true;
    }
    for (const std::string& name : names)
        store->setBoolForKey(std::string(kSpineFlagPrefix) + name, false);
    if (!names.empty() || staleRemoved) store->flush();
    store->setIntegerForKey("SpineIndex", 1);
    store->flush();
    store->setBoolForKey("IsAppOpenFirsTime_Spine", false);
    store->flush();
    store->setIntegerForKey("SpineResetData", kFirstSpineResetIndex);
    store->flush();
}

}  // namespace

void restoreLoadValues()
{
    RunningLevel = 1;
    NavigationIndex.clear();
    std::fill(std::begin(Counter_R), std::end(Counter_R), 0);
    std::fill(std::begin(Counter_R_WD), std::end(Counter_R_WD), 0);
    isIphone5 = false;
    I5_Width = 0;
    I5_Width1 = 0;
    isIphone = false;
    TagVocal = 0;
    TagSFX = 0;
    isPlayBackgroundMusic = true;
    isPlayVocal = true;
    LevelPosition = {0.0f, 0.0f};
    lyrPagecount = 0;
    sublvl = false;
    WhichHairStyle = 1;
    isSparyDone = false;
    BottleNo = 0;
    MoreAppPath.clear();
    isMoreAppShowFromService = false;
    isshowFullAdAtLevelScreenFromService = false;
    MoreAppImgPath.clear();
    MoreAppImgUrl.clear();
    MoreAppBTNImgPath.clear();
    MoreAppBTNImgUrl.clear();
    MoreAppExtras.clear();
    MoreInterstitialDisplayRate = 3;
    MoreInterstitialRefreshRate = 3;
    MoreBTNRefreshRate = 3;
    FullAdClosed = false;
    ScalePixels = 100.0f;
    IsScaleWithAnimation = false;
    SelectedSunScreen = 0;
}

namespace {
// The globals take their load values before main runs.
[[maybe_unused]] const bool kLoadValuesSet = (restoreLoadValues(), true);
}  // namespace

void applyLaunchValues()
{
    // Filled afresh, so that a second launch in one process cannot double the table.
    NavigationIndex.clear();
    for (int id = 1; id <= kSceneCount; ++id)
        NavigationIndex.push_back(id);
    // The wide layout is always in force, whatever the window.
    isIphone5 = true;
    I5_Width = 120;
    I5_Width1 = 44;
    resetChoiceArrays();
}

void resetChoiceArrays()
{
    for (const ChoiceReset& row : kChoiceReset) {
        for (int i = row.first; i <= row.last; ++i) {
            Counter_R[i] = row.counterR;
            Counter_R_WD[i] = row.counterRWD;
        }
    }
}

std::vector<std::string> AppDelegate::spineFlagNames(int first, int limit,
                                                     const std::map<int, std::string>& stored)
{
    std::vector<std::string> names;
    if (limit < first) return names;
    std::unordered_set<std::string> seen;
    const auto once = [&names, &seen](const std::string& name) {
        if (seen.insert(name).second) names.push_back(name);
    };
    // Walk the stored indices in range in order; the first index with no name is the first gap
    // between them (or after the last), counted in 64 bits so the int maximum cannot overflow.
    std::int64_t expected = first;
    bool gapSeen = false;
    for (auto it = stored.lower_bound(first); it != stored.end() && it->first <= limit; ++it) {
        if (!gapSeen && it->first > expected) {
            once("");
            gapSeen = true;
        }
        once(it->second);
        expected = std::int64_t{it->first} + 1;
    }
    if (!gapSeen && expected <= limit) once("");
    return names;
}

void AppDelegate::initGLContextAttrs()
{
    setGLContextAttrs({.redBits = 8,
                       .greenBits = 8,
                       .blueBits = 8,
                       .alphaBits = 8,
                       .depthBits = 24,
                       .stencilBits = 8,
                       .multisamplingCount = 0});
}

bool AppDelegate::applicationDidFinishLaunching()
{
    engine::Director* director = engine::Director::getInstance();
    // The hosts make the view before launching; only a bare start needs one here.
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("AndroidSampleProject"));

    resetPersistedSpineKeys();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setFloatForKey("AdScaleRatio", 1.0f);
    store->flush();

    applyLaunchValues();

    store->setFloatForKey("Scale_Ratio", 1.0f);
    store->flush();
    store->setBoolForKey("Ad_Gravity_Bottom", false);
    store->flush();

    GoogleAnalytics::setTrackerWithTrackingId(kAnalyticsTrackerId);

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                       engine::ResolutionPolicy::EXACT_FIT);

    director->runWithScene(SplashScreen::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    engine::Director::getInstance()->pause();
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    audio->pauseAllEffects();
    // Music is muted, not paused.
    audio->setEffectsVolume(0.0f);
    audio->setBackgroundMusicVolume(0.0f);
}

void AppDelegate::applicationWillEnterForeground()
{
    engine::Director::getInstance()->resume();
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    audio->resumeAllEffects();
    if (isPlayBackgroundMusic) audio->setBackgroundMusicVolume(1.0f);
    if (isPlayVocal) audio->setEffectsVolume(1.0f);
}
