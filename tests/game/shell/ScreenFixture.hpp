#pragma once
// The screens' tests: the scene fixture with an application object (links are opened through
// it), and a row type for tables of moments.

#include "game/SceneFixture.hpp"
#include "game/shell/AppDelegate.hpp"

#include <ostream>

namespace screentest {

// A row of a table of moments: something done at `at`, and whether it takes effect then.
struct MomentCase {
    const char* name;
    double at;
    bool acts;
};

inline void PrintTo(const MomentCase& c, std::ostream* os) { *os << c.name; }

class ScreenFixture : public gametest::SceneFixture {
  protected:
    AppDelegate app_;  // the application whose openURL the screens call
};

}  // namespace screentest
