#pragma once
// Requests of the game to the application's Java part: ads, the promotion button and its
// home-screen pop-up, the multi-touch switch, the promotion click, the title screen's back key,
// and a few services no screen uses. Each operation that reaches Java makes one synchronous call
// of a static method; when the method is missing nothing happens and operations with a result
// return false (or 0.0). Engine thread only.

#include <string>

class demoClass {
  public:
    // Promotion button and home-screen pop-up.
    static void VyxPromotion_ShowMoreButton();
    static void VyxPromotion_HideMoreButton();
    // true calls the pop-up's "on" method, false its "off" method.
    static void VyxPromotion_ShowHomeScreenPopup(bool show);
    static void MoreAppBTNOnClickListener(bool ignored);
    static void LoadVyxPromotion();

    // Ads.
    static void Show_Banner();
    static void Hide_Banner();
    static void ShowFullScreenAd();
    static void Show_Small_Ad();
    static void Hide_Small_Ad();
    static void Initialize_AdmobBanner();
    static bool isAdVisible();

    // The GL view.
    static void setMultiTouchOn(bool on);
    static void ScaleMyView_Global();
    static void StartAnimation();
    static void StopAnimation();

    // The title screen's back key.
    static void getInstance();

    // Services no screen uses.
    static bool isNewVersionOfAppInstalled();
    // The sound's length in seconds as the Java part measures it.
    static float GetSoundDuration(const char* file);
    static void signIn();
    static void signOut();
    static void submitScore(int score, const char* board);
    static void showLeaderboard(const char* board);
    static bool isSignInLeaderboard();
    static bool isGameAvailable(const char* game);
    static void rateThisApp();
    // Asks Java for connectivity; the answer comes back through a callback, so this is always false.
    static bool CheckInternetConnection();
    static void OpenCamera();
    static void CloseCamera();
    static void My_LanguageCodeIs(int code);
    static void Open_Share_Sheet();
    static void saveToGallry(std::string path);
    static std::string addPath();
};
