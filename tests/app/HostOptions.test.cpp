/*
 * Feeds command lines to HostOptions::parse and checks both the fields it fills in and what it
 * returns. An empty result means that the run may go ahead, while a number is the status to exit
 * with: 0 after the help text, 2 for a bad command line. Each parse starts from a fresh
 * HostOptions, so no value carries over from an earlier one. The last test covers the default
 * writable folder, for which it changes the process environment and puts it back.
 */
#include "app/HostOptions.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace host {
namespace {

// Puts the program name first, as main would receive it, so tests list only the options. Unlike a
// real argv this one has no null pointer after the last entry, so parsing has to stop at the
// count.
std::optional<int> parse(std::initializer_list<const char*> args, HostOptions& options)
{
    std::vector<const char*> argv{"bridal"};
    argv.insert(argv.end(), args);
    return HostOptions::parse(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(HostOptions, ReadsEveryOption)
{
    HostOptions o;
    // Any returned status fails here, even 0, because the optional is tested for being empty and
    // not for its value. The assets folder is "/" because a folder that does not exist is refused.
    // The seed is the largest 64-bit unsigned value.
    ASSERT_FALSE(parse({"--assets",
                        "/",
                        "--writable",
                        "/tmp/w",
                        "--seed",
                        "18446744073709551615",
                        "--headless",
                        "--seconds",
                        "2.5",
                        "--trace",
                        "t.jsonl",
                        "--screenshot-every",
                        "0.5",
                        "--screenshot",
                        "end.png",
                        "--monkey",
                        "100",
                        "--scene",
                        "BathView",
                        "--fps",
                        "--frame-budget",
                        "400",
                        "--resolution",
                        "256x192"},
                       o));
    EXPECT_EQ(o.assets, "/");
    EXPECT_EQ(o.writable, "/tmp/w");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.screenshotEvery, 0.5);
    EXPECT_EQ(o.screenshot, "end.png");
    EXPECT_EQ(o.monkey, 100u);
    EXPECT_EQ(o.scene, "BathView");
    EXPECT_TRUE(o.fps);
    EXPECT_EQ(o.frameBudgetMs, 400.0);
    EXPECT_EQ(o.width, 256);
    EXPECT_EQ(o.height, 192);
}

TEST(HostOptions, DefaultsLeaveTheRunToTheHost)
{
    HostOptions o;
    ASSERT_FALSE(parse({}, o));
    EXPECT_FALSE(o.assets.empty());
    EXPECT_TRUE(o.writable.empty());
    // Seed, seconds and monkey stay unset instead of taking a number, so the host can tell an
    // option left out from one that was given.
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.seconds);
    EXPECT_FALSE(o.monkey);
    EXPECT_EQ(o.frameBudgetMs, 250.0);
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
}

TEST(HostOptions, BadCommandLinesEndWithStatusTwo)
{
    // A null value puts the option alone on the command line: --bogus is unknown, and --scene
    // lacks its name. Zero is refused for --seconds and --monkey, so it cannot be used to mean "no
    // limit".
    const std::pair<const char*, const char*> cases[] = {
        {"--seconds", "0"},
        {"--seconds", "soon"},
        {"--monkey", "0"},
        {"--monkey", "-3"},
        {"--seed", "-1"},
        {"--screenshot-every", "-1"},
        {"--assets", "/nonexistent/pack"},
        {"--script", "/nonexistent"},
        {"--bogus", nullptr},
        {"--scene", nullptr},
        {"--resolution", "1024"},
        {"--resolution", "8x8"},
        {"--resolution", "1024x768x2"},
        {"--resolution", "99999x768"},
        {"--frame-budget", "0"},
        // Values that parse as numbers but are no run anyone can have: not finite, past the
        // stated ranges, or past the type (read as its largest value they would pass).
        {"--seconds", "nan"},
        {"--seconds", "inf"},
        {"--seconds", "1e18"},
        {"--frame-budget", "nan"},
        {"--frame-budget", "-5"},
        {"--screenshot-every", "1e-20"},
        {"--screenshot-every", "nan"},
        {"--seed", "18446744073709551616"},
        {"--seed", "+5"},
        {"--seed", "0x10"},
        {"--monkey", "18446744073709551616"},
        {"--monkey", "1000000000"},
        {"--monkey", "2.5"},
    };
    for (const auto& [option, value] : cases) {
        HostOptions o;
        // Captured so the error texts stay out of the test log. Both captures must be collected
        // before the next round, since googletest allows one capture per stream at a time.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        // The null pointer must not reach the argument list, so the two shapes are built
        // separately.
        const auto status = value ? parse({option, value}, o) : parse({option}, o);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << option << " " << (value ? value : "");
    }
}

TEST(HostOptions, HelpExplainsEveryOption)
{
    HostOptions o;
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse({"--help"}, o), 0);
    const std::string help = testing::internal::GetCapturedStdout();
    for (const char* option : {"--assets", "--writable", "--seed", "--headless", "--script", "--seconds",
                               "--trace", "--screenshot-every", "--screenshot", "--monkey", "--scene",
                               "--fps", "--list-scenes", "--resolution", "--frame-budget"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(HostOptions, WritableFolderFollowsTheUsersDataDirectory)
{
    // setenv may invalidate the pointer from getenv, so the text is copied first. Afterwards the
    // pointer only tells whether the variable was set, which keeps a variable set to nothing apart
    // from one that was not set.
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string saved = data ? data : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(HostOptions::defaultWritableDir(), "/data/home/bridal");
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    EXPECT_NE(HostOptions::defaultWritableDir(), "relative/bridal");
    // Later tests in the same process share this environment.
    if (data)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace host
