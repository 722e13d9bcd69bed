#pragma once
// The game's application object: GL context attributes, the launch sequence, and what happens
// when the game goes to the background and comes back.

#include "engine/platform/Application.hpp"

#include <map>
#include <string>
#include <vector>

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

    // The skeleton names whose flags a pass per index k = first, first + 1, ..., limit clears,
    // in the order the passes first reach them: the name stored under each index in `stored`
    // that lies in the range, and "" (what an index without a stored name reads as) where the
    // first such index falls. Each name once: clearing a flag twice changes nothing. Costs what
    // `stored` holds, not the length of the range.
    static std::vector<std::string> spineFlagNames(int first, int limit,
                                                   const std::map<int, std::string>& stored);
};
