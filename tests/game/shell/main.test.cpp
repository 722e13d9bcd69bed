/*
 * Calls the native entry point twice with a null argument and checks that each call leaves a new
 * AppDelegate as the application instance.
 */
#include "game/shell/main.hpp"

#include "engine/core/Log.hpp"

#include "game/shell/AppDelegate.hpp"

#include <gtest/gtest.h>

namespace {

TEST(NativeEntry, CreatesTheApplicationObjectAndReplacesAnEarlierOne)
{
    engine::LogCapture log;
    bridal_android_app_init(nullptr);
    auto* first = dynamic_cast<AppDelegate*>(engine::Application::getInstance());
    ASSERT_NE(first, nullptr);
    bridal_android_app_init(nullptr);
    auto* second = dynamic_cast<AppDelegate*>(engine::Application::getInstance());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    std::size_t lines = 0;
    // Each comparison adds 0 or 1, so this counts the records tagged "main", one per call.
    for (const auto& r : log.records())
        lines += r.tag == "main";
    EXPECT_EQ(lines, 2u);
}

}  // namespace
