#pragma once
// What the menu screens and the story pop-up add to the activity base: the one-by-one touch
// listener with the back key heard from 1 s on, the promotion button and web links. Listeners,
// leaving, the analytics report that starts every screen and the small helpers are the
// activity base's (game/toolkit/ActivityLayer.hpp); a screen overriding touch handlers names
// them in using-declarations, as that header shows.
//
// Engine thread only.

#include "game/toolkit/ActivityLayer.hpp"

#include <string>

class ScreenLayer : public ActivityLayer {
  protected:
    // The screens' listeners: one by one, the back key heard from 1 s on.
    void addInputListeners();
    // Adds the promotion button layer at z-order 100, its image placed at (60, 80) in it.
    void addPromotionButton();

    // Opens a web page through the application; without one it logs the link it drops.
    static void openLink(const std::string& url);
};
