/*
 * Drives Application as a host would and checks what reaches the game: the context attributes, the
 * lifecycle hooks, the settings flush on entering the background, the current instance and the
 * opening of links. RecordingApp notes its hooks in call order, so a whole lifecycle is compared
 * as one list. The link tests replace the system opener with a small shell script that writes its
 * arguments to a file, which shows exactly what the child process received. The context
 * attributes, the instance pointer and the link settings are static, so they outlast a single test
 * or object.
 */
#include "engine/platform/Application.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/platform/UserDefault.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using engine::Application;
using engine::GLContextAttrs;
namespace fs = std::filesystem;

// Records which hook ran, in order.
class RecordingApp : public Application {
  public:
    void initGLContextAttrs() override
    {
        GLContextAttrs attrs = {8, 8, 8, 8, 24, 8, 0};
        setGLContextAttrs(attrs);
        hooks.push_back("attrs");
    }
    bool applicationDidFinishLaunching() override
    {
        hooks.push_back("launch");
        return true;
    }
    void applicationDidEnterBackground() override { hooks.push_back("background"); }
    void applicationWillEnterForeground() override { hooks.push_back("foreground"); }

    std::vector<std::string> hooks;
};

TEST(ApplicationTest, ContextAttrsComeFromTheHook)
{
    // Differs from the hook's values in all five fields checked below, so leftovers of this call
    // cannot pass for the hook's result.
    Application::setGLContextAttrs({5, 6, 5, 0, 16, 0, 4});
    RecordingApp app;
    const GLContextAttrs attrs = app.prepareGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
    EXPECT_EQ(Application::getGLContextAttrs().depthBits, 24);
}

// Host notices in any order reach the game as one launch and strictly alternating
// background / foreground hooks.
TEST(ApplicationTest, LifecycleHooksAlternateWhateverTheHostDelivers)
{
    struct Case {
        const char* notices;  // L launch, B background, F foreground
        std::vector<std::string> hooks;
    };
    // Notices before launch are dropped and not replayed, so "BFL" yields just the launch. Repeats
    // are dropped too: in "LBBFF" the second B and second F do nothing. In "LFB" the F is ignored
    // because the app is not in the background yet.
    const Case cases[] = {
        {"LBF", {"launch", "background", "foreground"}},
        {"BFL", {"launch"}},
        {"LBBFF", {"launch", "background", "foreground"}},
        {"LFB", {"launch", "background"}},
        {"LLBFBF", {"launch", "background", "foreground", "background", "foreground"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notices);
        RecordingApp app;
        engine::LogCapture log;
        for (const char* n = c.notices; *n; ++n) {
            if (*n == 'L') app.launch();
            if (*n == 'B') app.enterBackground();
            if (*n == 'F') app.enterForeground();
        }
        EXPECT_EQ(app.hooks, c.hooks);
    }
}

TEST(ApplicationTest, EnteringTheBackgroundFlushesTheSettings)
{
    const fs::path dir = fs::temp_directory_path() / ("app-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::FileUtils::getInstance()->setWritablePath(dir.string());
    // Forgets values held from an earlier folder, so the store works from the new one.
    engine::UserDefault::getInstance()->reload();
    RecordingApp app;
    app.launch();
    engine::UserDefault::getInstance()->setIntegerForKey("SpineIndex", 1);
    app.enterBackground();
    // The test never calls flush itself, so the file has to come from enterBackground.
    EXPECT_TRUE(fs::exists(dir / engine::UserDefault::kFileName));
    // Without this reload the value below could come from memory instead of the file.
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("SpineIndex"), 1);
    // Clears the value from memory before the folder goes, so later tests in this process do not
    // see it.
    engine::UserDefault::getInstance()->reload();
    fs::remove_all(dir);
}

TEST(ApplicationTest, LastConstructedApplicationIsTheInstance)
{
    auto first = std::make_unique<RecordingApp>();
    EXPECT_EQ(Application::getInstance(), first.get());
    auto second = std::make_unique<RecordingApp>();
    EXPECT_EQ(Application::getInstance(), second.get());
    first.reset();  // replacing the old object keeps the new one reachable
    EXPECT_EQ(Application::getInstance(), second.get());
    // Destroying the current instance clears the pointer; destroying the older one above did not.
    second.reset();
    EXPECT_EQ(Application::getInstance(), nullptr);
}

class OpenURLTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("openurl-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A stand-in opener that writes its argument count and arguments, one a line.
        opener_ = dir_ / "opener";
        // The script prints "$#" first and then each argument on its own line, so one link gives
        // "1", a newline, the link and a newline. The temporary stream is closed at the end of the
        // statement, before anything tries to run the script.
        std::ofstream(opener_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (dir_ / "argv").string()
                               << "\"\n";
        // Without the execute permission the script could not be started.
        fs::permissions(opener_, fs::perms::owner_all);
    }
    void TearDown() override
    {
        // The setting is static, so it is switched off before the script's folder disappears.
        Application::setURLOpening(false);
        fs::remove_all(dir_);
    }
    std::string argvSeen() const
    {
        // The opener runs as a separate process and has to be finished before its output file is
        // read.
        Application::reapURLOpeners(true);
        std::ifstream in(dir_ / "argv");
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    RecordingApp app_;
    fs::path dir_;
    fs::path opener_;
};

TEST_F(OpenURLTest, EveryLinkIsRecordedAndOnlyWebLinksAccepted)
{
    struct Case {
        std::string url;
        bool accepted;
    };
    // An accepted link has an http or https scheme in either letter case, then a host, with no
    // space or line break. The last entry is well formed and fails on length alone, at 5020
    // characters.
    const Case cases[] = {
        {"https://www.example.com/home/privacy-policy", true},
        {"https://play.example.com/store/apps/details?id=com.quenbrook.talvorinpart1", true},
        {"HTTP://EXAMPLE.COM/", true},
        {"http://example.com", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/", false},
        {"-https://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm -rf", false},
        {"", false},
        {"https://example.com/" + std::string(5000, 'a'), false},
    };
    // A working opener is given although opening is off, so the missing argv file at the end shows
    // that the switch held it back.
    Application::setURLOpening(false, opener_.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 60));
        engine::TraceCapture trace;
        engine::LogCapture log;
        // The result tells whether the link was acceptable, not whether an opener ran: with
        // opening off a good link still returns true while its trace event says "false".
        EXPECT_EQ(app_.openURL(c.url), c.accepted);
        const auto events = trace.events("url");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].fieldText("url"), c.url);
        EXPECT_EQ(events[0].fieldText("opened"), "false");
        EXPECT_EQ(log.records().size(), 1u);
    }
    EXPECT_FALSE(fs::exists(dir_ / "argv")) << "nothing is started while opening is off";
}

// The link reaches the opener as one argument, byte for byte; shell syntax in it
// is never run.
TEST_F(OpenURLTest, OpenerGetsTheLinkAsOneArgumentWithoutAShell)
{
    const std::string marker = (dir_ / "pwned").string();
    // If a shell parsed this link, the $( ), backtick or semicolon part would create the marker
    // file. ${IFS} stands in for a space, because a link with a real space is refused before it
    // reaches the opener.
    const std::string url = "https://example.com/?q=$(touch${IFS}" + marker + ")&x=`touch${IFS}" + marker +
                            "`;touch${IFS}" + marker + "|cat'\"*";
    Application::setURLOpening(true, opener_.string());
    engine::TraceCapture trace;
    EXPECT_TRUE(app_.openURL(url));
    EXPECT_EQ(argvSeen(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(marker));
    ASSERT_EQ(trace.events("url").size(), 1u);
    EXPECT_EQ(trace.events("url")[0].fieldText("opened"), "true");
}

TEST_F(OpenURLTest, MissingOpenerIsOneLogLineNotACrash)
{
    Application::setURLOpening(true, (dir_ / "no-such-opener").string());
    engine::LogCapture log;
    // Unlike opening being switched off, a failed start makes an acceptable link return false.
    EXPECT_FALSE(app_.openURL("https://example.com/"));
    EXPECT_EQ(log.count("cannot start"), 1u);
}

}  // namespace
