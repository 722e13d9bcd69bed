/*
 * Runs the command-line parser inside the test process and judges it by the status it returns, the
 * options it fills and the text it prints. An empty status means the run may go on; a filled one
 * is the exit status to end with, 0 after the help and 2 for a refused command line. Most tests go
 * through one small helper that builds the argument array, while the test of clashing files builds
 * its own because its paths are made at run time. The tests that print capture the streams around
 * the call, and the last one changes the process environment and puts it back.
 */
#include "app/HostOptions.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace host {
namespace {

// Puts a program name in front, since the first element of argv is not an option. The vector holds
// only pointers, so the strings must outlive the call, as literals do. No null pointer ends the
// array: its length is given by argc alone.
std::optional<int> parse(std::initializer_list<const char*> args, HostOptions& options)
{
    std::vector<const char*> argv{"bridal"};
    argv.insert(argv.end(), args);
    return HostOptions::parse(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(HostOptions, ReadsEveryOption)
{
    HostOptions o;
    // An empty optional tests false, so this asserts that the parser did not ask to stop. The
    // assets folder is "/" because it must exist: a missing folder is refused further down.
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
    // This is 2^64 - 1, the largest 64-bit seed. One more, 18446744073709551616, is among the
    // refused values below.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_TRUE(o.headless);
    // Exact comparison is sound here, as 2.5 has an exact binary form; so have 0.5 and 400 below.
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

// Options left out must stay recognisable as not given. For the seconds and the monkey count an
// explicit 0 is refused, so a false value here cannot be mistaken for one the user typed.
TEST(HostOptions, DefaultsLeaveTheRunToTheHost)
{
    HostOptions o;
    ASSERT_FALSE(parse({}, o));
    EXPECT_FALSE(o.assets.empty());
    EXPECT_TRUE(o.writable.empty());
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.seconds);
    EXPECT_FALSE(o.monkey);
    EXPECT_EQ(o.frameBudgetMs, 250.0);
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
}

TEST(HostOptions, BadCommandLinesEndWithStatusTwo)
{
    // A null value passes the option alone: "--bogus" is then an unknown name, and "--scene" lacks
    // the value it needs. The others pair a known option with a value just outside its form or
    // range, such as "1024" without a height or "1024x768x2" with text left over.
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
        // Numbers are plain decimals: no hexadecimal, no spaces around them.
        {"--seconds", "0x10"},
        {"--seconds", " 2"},
        {"--seconds", "2 "},
        {"--frame-budget", "0x1p3"},
        {"--screenshot-every", "0x1p-1"},
        // A budget no frame can meet fails every frame.
        {"--frame-budget", "1e-300"},
        {"--frame-budget", "0.5"},
    };
    for (const auto& [option, value] : cases) {
        HostOptions o;
        // Both streams are captured to keep the messages of these refusals out of the test output.
        // Each capture has to be fetched before the next round, because googletest allows one
        // capture per stream at a time.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const auto status = value ? parse({option, value}, o) : parse({option}, o);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << option << " " << (value ? value : "");
    }
}

// An output that is the same file as an input or as another output is refused before anything is
// written: by device and inode where the file exists (links and other spellings are seen
// through), by resolved path where it does not yet.
TEST(HostOptions, OutputThatIsAnInputOrAnotherOutputIsRefused)
{
    // The process id keeps test processes running side by side out of each other's folder, where
    // creating the links a second time would throw.
    const std::string dir = ::testing::TempDir() + "options-" + std::to_string(::getpid());
    // The subfolder must really exist: the system walks through it when it opens
    // "sub/../play.jsonl".
    std::filesystem::create_directories(dir + "/sub");
    const std::string script = dir + "/play.jsonl";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the size is read. The size is the 21 bytes of that line, and a parser that opened the script
    // for writing would cut it to 0.
    std::ofstream(script) << "{\"t\":1,\"key\":\"back\"}\n";
    const auto scriptSize = std::filesystem::file_size(script);
    // The hard link shares the script's inode under another name, so comparing paths could not
    // find it. The symbolic link has an inode of its own and must be followed first.
    std::filesystem::create_hard_link(script, dir + "/hard.jsonl");
    std::filesystem::create_symlink(script, dir + "/soft.jsonl");
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* message;  // "" when the command line is sound
    } cases[] = {
        {"TraceIsTheScript", {"--script", script, "--trace", script}, "--trace"},
        {"ScreenshotIsTheScriptByHardLink",
         {"--script", script, "--screenshot", dir + "/hard.jsonl"},
         "is the script"},
        {"ReportIsTheScriptByLink",
         {"--script", script, "--asset-report", dir + "/soft.jsonl"},
         "is the script"},
        {"TraceIsTheScriptOtherwiseSpelt",
         {"--script", script, "--trace", dir + "/sub/../play.jsonl"},
         "is the script"},
        {"ReportIsTheAssetFolder", {"--assets", dir, "--asset-report", dir + "/"}, "is the asset folder"},
        {"ScreenshotIsTheTraceNotYetMade",
         {"--trace", dir + "/out.png", "--screenshot", dir + "/sub/../out.png"},
         "is the same file as --trace"},
        {"ReportIsTheScreenshot",
         {"--screenshot", dir + "/o", "--asset-report", dir + "/./o"},
         "--screenshot"},
        {"EachItsOwnFile",
         {"--script", script, "--trace", dir + "/t.jsonl", "--screenshot", dir + "/s.png", "--asset-report",
          dir + "/r.txt"},
         ""},
        {"TraceToStdout", {"--script", script, "--trace", "-"}, ""},
    };
    for (const auto& c : cases) {
        // These pointers refer to the strings in the case table, which lives until the end of the
        // test.
        std::vector<const char*> argv{"bridal"};
        for (const std::string& a : c.args)
            argv.push_back(a.c_str());
        HostOptions o;
        testing::internal::CaptureStderr();
        const auto status = HostOptions::parse(static_cast<int>(argv.size()), argv.data(), o);
        const std::string err = testing::internal::GetCapturedStderr();
        // The sound command lines guard against refusing too much: four distinct files pass, and
        // so does "-" as the trace.
        if (*c.message) {
            EXPECT_EQ(status, 2) << c.name;
            EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
        } else {
            EXPECT_FALSE(status) << c.name << ": " << err;
        }
    }
    // Checked after all the cases, so a write by any one of them that changed the length would
    // show.
    EXPECT_EQ(std::filesystem::file_size(script), scriptSize);
    std::filesystem::remove_all(dir);
}

// The parser's own messages quote the command line; what they quote is escaped as the log
// escapes its lines.
TEST(HostOptions, MessagesShowValuesEscaped)
{
    // The first value is a terminal sequence that sets the window title, from ESC to BEL. The
    // second is a 2 followed by the UTF-8 bytes of U+202E, which reverses the direction of the
    // text after it.
    for (const char* value : {"\x1b]0;owned\x07", "2\xE2\x80\xAE"}) {
        HostOptions o;
        testing::internal::CaptureStderr();
        EXPECT_EQ(parse({"--seconds", value}, o), 2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
        EXPECT_EQ(err.find("\xE2\x80\xAE"), std::string::npos) << err;
        EXPECT_TRUE(err.find("\\x1B]0;owned\\x07") != std::string::npos ||
                    err.find("2\\u202E") != std::string::npos)
            << err;
    }
}

TEST(HostOptions, HelpExplainsEveryOption)
{
    HostOptions o;
    testing::internal::CaptureStdout();
    // The 0 matters: an empty optional does not equal 0, so this also proves that the parser asks
    // to stop after the help.
    EXPECT_EQ(parse({"--help"}, o), 0);
    const std::string help = testing::internal::GetCapturedStdout();
    for (const char* option : {"--assets", "--writable", "--seed", "--headless", "--script", "--seconds",
                               "--trace", "--screenshot-every", "--screenshot", "--monkey", "--scene",
                               "--fps", "--list-scenes", "--resolution", "--frame-budget"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(HostOptions, WritableFolderFollowsTheUsersDataDirectory)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, which may invalidate the text getenv returned. Later the old
    // pointer is only tested for null, to tell a variable that was unset from one that was empty.
    const std::string saved = data ? data : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(HostOptions::defaultWritableDir(), "/data/home/bridal");
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    EXPECT_NE(HostOptions::defaultWritableDir(), "relative/bridal");
    if (data)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace host
