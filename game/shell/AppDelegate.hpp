#pragma once
// The game's application object: GL context attributes, the launch sequence, and what happens
// when the game goes to the background and comes back.

#include "engine/platform/Application.hpp"

#include <functional>

class AppDelegate : public engine::Application {
  public:
    void initGLContextAttrs() override;
    // Prepares the process once (settings, navigation table, analytics, layout globals, director)
    // and runs the splash scene.
    bool applicationDidFinishLaunching() override;
    // Pauses the director and the effects and mutes music and effects.
    void applicationDidEnterBackground() override;
    // Resumes them; each volume comes back to 1 only if its sound switch is on.
    void applicationWillEnterForeground() override;

    // Runs `pass(k)` for k = first, first + 1, ... while k <= limit(), reading the limit again
    // before each pass. Counts in 64 bits, so a limit at the int maximum ends after exactly
    // limit - first + 1 passes.
    static void forEachIndexUpTo(int first, const std::function<int()>& limit,
                                 const std::function<void(int)>& pass);
};
