// The headless runner, run as a program: what a script does, what the trace says, and
// that the same script and seed give the same bytes.

#include "app/GameHost.hpp"

#include "BridalProcess.hpp"
#include "tools/trace-check/TraceChecker.hpp"

#include "engine/render/Image.hpp"

#include "game/ceremony/PhotoClickView.hpp"

#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace host {
namespace {

namespace fs = std::filesystem;
using hosttest::readText;
using hosttest::runBridal;

// The game runs in a process of its own, so these tests can judge it only by exit status, captured
// output and the files it leaves. Relative names such as mid.png are looked for in the folder
// passed last to runBridal.
class HeadlessRun : public hosttest::ProcessTest {
  protected:
    // Checks the trace against expectation lines; the failures come back as one text.
    static std::string check(const fs::path& trace, const std::string& expectations)
    {
        // A mistyped expectation comes back as a failure text too. Otherwise a line that did not
        // parse could drop out and the test would pass without checking it.
        std::vector<tracecheck::ExpectationError> errors;
        const auto parsed = tracecheck::parseExpectations(expectations, errors);
        if (!errors.empty()) return "bad expectation: " + errors.front().message;
        const auto result =
            tracecheck::TraceChecker::check(tracecheck::TraceLog::load(trace.string()), parsed);
        // An empty result means that every expectation held. Callers compare it with "" so that a
        // failing test prints all the reasons, one to a line.
        std::string out;
        for (const std::string& f : result.failures)
            out += f + "\n";
        return out;
    }
};

// Alone in its list, an absent event is checked over the whole trace.
constexpr const char* kNoFault = R"({"ev":"fault","$absent":true})";

// Times are in seconds and never go backwards. The touch is lifted at 0.7, before the back key, so
// no finger is down when the app goes to the background. getMoreAppExtras takes one argument that
// is itself a list, hence the double brackets around 5 and 6. The last event, at 1.4, decides how
// long the run lasts.
constexpr const char* kScript = R"({"t":0.5,"touch":"down","id":0,"x":512,"y":384}
{"t":0.6,"touch":"move","id":0,"x":530,"y":380}
{"t":0.7,"touch":"up","id":0,"x":530,"y":380}
{"t":0.8,"key":"back"}
{"t":1,"app":"background"}
{"t":1.2,"app":"foreground"}
{"t":1.3,"java":"getMorePath","args":["/nonexistent/more.png"]}
{"t":1.3,"java":"getMoreAppExtras","args":[[5,6]]}
{"t":1.4,"screenshot":"mid.png"}
)";

TEST_F(HeadlessRun, PlaysTheScriptAndTracesWhatHappens)
{
    const fs::path script = write("play.jsonl", kScript);
    const fs::path trace = dir_ / "trace.jsonl";
    const auto run = runBridal({"--headless", "--script", script.string(), "--trace", trace.string(),
                                "--writable", (dir_ / "w").string()},
                               dir_);
    ASSERT_EQ(run.status, 0) << run.err;
    // One back key in the script must come out as both a keyDown and a keyUp at 0.8. The list
    // argument is traced as the text "[5,6]", while the game logs its two numbers separately. The
    // window of 0.02 s is slightly more than one frame of 1/60 s, so it leaves room for work that
    // lands a frame later.
    EXPECT_EQ(check(trace, R"({"ev":"scene","class":"SplashScreen","$at":[0,0.02]}
{"ev":"input","kind":"down","id":0,"x":512,"y":384,"$at":[0.5,0.5]}
{"ev":"input","kind":"move","id":0,"x":530,"y":380,"$at":[0.6,0.6]}
{"ev":"input","kind":"up","id":0,"$at":[0.7,0.7]}
{"ev":"input","kind":"keyDown","key":"KEY_BACK","$at":[0.8,0.8]}
{"ev":"input","kind":"keyUp","key":"KEY_BACK","$at":[0.8,0.8]}
{"ev":"input","kind":"background","$at":[1,1]}
{"ev":"audio","op":"effectsVolume","value":0}
{"ev":"input","kind":"foreground","$at":[1.2,1.2]}
{"ev":"input","kind":"java","callback":"getMorePath","args":["/nonexistent/more.png"],"$at":[1.3,1.3]}
{"ev":"input","kind":"java","callback":"getMoreAppExtras","args":["[5,6]"],"$at":[1.3,1.3]}
{"ev":"log","msg":"MoreAppBTNImgPath : /nonexistent/more.png","$within":0.02}
{"ev":"log","msg":"MoreAppExtras : 5"}
{"ev":"log","msg":"MoreAppExtras : 6"})"),
              "");
    EXPECT_EQ(check(trace, kNoFault), "");
    // The script's end plus a second of virtual time.
    const tracecheck::TraceLog log = tracecheck::TraceLog::load(trace.string());
    // This has to stop the test, because back() on an empty list is undefined.
    ASSERT_FALSE(log.records().empty());
    EXPECT_NEAR(log.records().back().t, 2.4, 0.02);
    int width = 0, height = 0;
    const std::string png = readText(dir_ / "mid.png");
    // Width and height mean something only when the header could be read, so a failure ends the
    // test here. The script gave no size for the screenshot and the command line no --resolution,
    // so the default of 1024 by 768 is expected.
    ASSERT_TRUE(engine::Image::readPngSize(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(),
                                           width, height));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

TEST_F(HeadlessRun, SameScriptAndSeedGiveTheSameBytes)
{
    const fs::path script = write("play.jsonl", kScript);
    std::string traces[2], shots[2], finals[2];
    for (int i = 0; i < 2; ++i) {
        // Each run gets its own folder, so the second cannot overwrite or pick up what the first
        // wrote. It also means that the output paths differ between the runs: a path copied into
        // the trace would break the comparison below.
        const fs::path out = dir_ / ("run" + std::to_string(i));
        fs::create_directories(out);
        const auto run = runBridal({"--headless", "--seed", "9", "--script", script.string(), "--trace",
                                    (out / "trace.jsonl").string(), "--writable", (out / "w").string(),
                                    "--screenshot", (out / "end.png").string(), "--screenshot-every", "0.5"},
                                   out);
        ASSERT_EQ(run.status, 0) << run.err;
        traces[i] = readText(out / "trace.jsonl");
        shots[i] = readText(out / "mid.png");
        // One of the periodic shots and the final shot are joined, so a single comparison covers
        // both.
        finals[i] = readText(out / "end-001000.png") + readText(out / "end.png");
    }
    // Two missing or empty results would compare equal, so the first is checked for content before
    // the pair is compared.
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_FALSE(shots[0].empty());
    EXPECT_EQ(shots[0], shots[1]);
    EXPECT_EQ(finals[0], finals[1]);
}

TEST_F(HeadlessRun, BadScriptLinesAreReportedWithTheirNumbersAndTheRestPlays)
{
    const fs::path script = write("bad.jsonl", "{\"t\":0.1,\"key\":\"back\"}\n{\"t\":0.2,\"touch\":\"tap\"}\n"
                                               "{\"t\":0.3,\"java\":\"NoSuchCallback\"}\n"
                                               "{\"t\":0.3,\"java\":\"getMorePath\",\"args\":[1]}\n"
                                               "{\"t\":0.4,\"key\":\"back\"}\n");
    const fs::path trace = dir_ / "trace.jsonl";
    const auto run = runBridal({"--headless", "--script", script.string(), "--trace", trace.string()}, dir_);
    ASSERT_EQ(run.status, 0) << run.err;
    // Line numbers count from 1. The key events at 0.1 and 0.4 lie on either side of the bad
    // lines, which shows that reading neither stops at an error nor drops what came before it. The
    // refused callback must leave no input event at all.
    EXPECT_EQ(check(trace, R"({"ev":"log","level":"warning","msg":{"$contains":"bad.jsonl:2: "}}
{"ev":"log","level":"warning","msg":{"$contains":"bad.jsonl:3: unknown Java callback \"NoSuchCallback\""}}
{"ev":"log","level":"warning","msg":{"$contains":"bad.jsonl:4: argument 1 of \"getMorePath\" must be a string"}}
{"ev":"input","kind":"keyUp","$at":[0.1,0.1]}
{"ev":"input","callback":"NoSuchCallback","$absent":true}
{"ev":"input","kind":"keyUp","$at":[0.4,0.4]})"),
              "");
    // The warning must also reach standard error, for someone who runs a script without asking for
    // a trace.
    EXPECT_NE(run.err.find("bad.jsonl:2: "), std::string::npos);
}

// One row of a table of failing runs, shared by the two tests below, which expect different exit
// statuses.
struct RefusedRun {
    const char* name;
    std::vector<std::string> args;
    // Only a part of the output is matched, so the wording around it can change freely.
    const char* message;
};

TEST_F(HeadlessRun, RefusedRunsSayWhyAndEndWithStatusTwo)
{
    const fs::path play = write("play.jsonl", "{\"t\":0.1,\"key\":\"back\"}\n");
    const fs::path fifo = dir_ / "script.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const RefusedRun cases[] = {
        {"TraceOverTheScript",
         {"--headless", "--trace", "play.jsonl", "--script", "play.jsonl"},
         "--trace \"play.jsonl\" is the script file"},
        {"ScriptFromAFifo", {"--headless", "--script", fifo.string()}, "script is not a regular file"},
        {"ScriptFromADevice", {"--headless", "--script", "/dev/zero"}, "script is not a regular file"},
        {"UnknownScene", {"--headless", "--scene", "NoSuchScene"}, "no scene \"NoSuchScene\""},
        {"MissingScript", {"--headless", "--script", "/nonexistent/script.jsonl"}, "script.jsonl"},
        {"UnwritableTrace",
         {"--headless", "--trace", "/nonexistent/dir/trace.jsonl"},
         "cannot write the trace"},
        {"NegativeSeconds", {"--headless", "--seconds", "-1"}, "--seconds"},
        {"UnknownOption", {"--headless", "--colour"}, "--colour"},
    };
    for (const RefusedRun& c : cases) {
        const auto run = runBridal(c.args, dir_);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE((run.err + run.out).find(c.message), std::string::npos)
            << c.name << ": " << run.err << run.out;
    }
    EXPECT_EQ(readText(play), "{\"t\":0.1,\"key\":\"back\"}\n");
}

// What the host writes to the terminal shows a value from the command line or a script escaped
// as the log escapes its lines: no escape sequence, bidirectional control or NUL gets through raw.
TEST_F(HeadlessRun, TerminalSeesValuesEscaped)
{
    const fs::path script = write("nul.jsonl", "{\"t\":0.1,\"java\":\"get\\u0000More\\u202e\"}\n");
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* shown;
    } cases[] = {
        {"SceneName", {"--scene", "\x1b[31mX\xE2\x80\xAE"}, "no scene \"\\x1B[31mX\\u202E\""},
        {"ParserMessage", {"--resolution", "\x1b]0;t\x07"}, "--resolution"},
        {"ScriptValue", {"--script", script.string(), "--seconds", "0.2"}, "get\\x00More\\u202E"},
        {"TracePath",
         {"--trace", "/nonexistent/\x1b[2J/t.jsonl"},
         "trace file /nonexistent/\\x1B[2J/t.jsonl"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--headless", "--resolution", "64x48"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = runBridal(args, dir_);
        EXPECT_NE(run.err.find(c.shown), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << c.name;
        EXPECT_EQ(run.err.find('\0'), std::string::npos) << c.name;
        EXPECT_EQ(run.err.find("\xE2\x80\xAE"), std::string::npos) << c.name;
    }
}

// A report on stdout that cannot be written (the full device stands in for a full disk) fails the
// run with a line on stderr, where it used to end with status 0.
TEST_F(HeadlessRun, StdoutThatCannotBeWrittenFailsTheRun)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const RefusedRun cases[] = {
        {"SceneList", {"--list-scenes"}, "cannot write the scene list"},
        {"Help", {"--help"}, "cannot write the help"},
        {"MonkeySummary",
         {"--headless", "--monkey", "5", "--resolution", "64x48", "--frame-budget", "5000"},
         "cannot write the summary"},
    };
    for (const RefusedRun& c : cases) {
        const auto run = runBridal(c.args, dir_, "/dev/full");
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    }
}

// A save the game could not make fails a headless run (a settings file the store cannot replace
// stands in for a full disk); a frame larger than the image cap says so when its screenshot is
// asked for; a script's screenshot into a folder that does not exist is a skipped line, and no
// folder is made for it.
TEST_F(HeadlessRun, WhatCouldNotBeSavedIsSaidAndFailsTheRun)
{
    fs::create_directories(dir_ / "w" / "UserDefault.txt");
    const fs::path script = write("shots.jsonl", "{\"t\":0.05,\"screenshot\":\"nowhere/deep/x.png\"}\n");
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {"SettingsNotSaved",
         {"--writable", (dir_ / "w").string(), "--resolution", "64x48", "--seconds", "0.1"},
         1,
         "the game could not save the settings"},
        {"ScreenshotPastTheImageCap",
         {"--resolution", "6000x6000", "--seconds", "0.02", "--screenshot", "big.png"},
         1,
         "the 6000x6000 frame is larger than the image cap"},
        {"ScriptShotIntoNoFolder",
         {"--script", script.string(), "--resolution", "64x48", "--seconds", "0.1"},
         0,
         "nowhere/deep, which is not a folder"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = runBridal(args, dir_);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    EXPECT_FALSE(fs::exists(dir_ / "big.png"));
}

// Output the run cannot write is an error, not a quiet success: a full disk under the trace (the
// full device stands in for one), and a screenshot or asset report aimed at a device or a FIFO,
// which is refused rather than replaced and left as it was.
TEST_F(HeadlessRun, OutputThatCannotBeWrittenEndsWithStatusOne)
{
    // The device is a Linux feature. Where it is missing, two of the three cases could not produce
    // their failure.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    const RefusedRun cases[] = {
        {"FullDiskUnderTheTrace",
         {"--trace", "/dev/full"},
         "the trace file /dev/full could not be written in full"},
        {"ScreenshotAtAFifo", {"--screenshot", (dir_ / "fifo").string()}, "is not a regular file"},
        {"AssetReportAtADevice", {"--asset-report", "/dev/full"}, "cannot write the asset report /dev/full"},
    };
    for (const RefusedRun& c : cases) {
        // These runs really have to play before their output fails, so they are kept cheap: 0.1 s
        // is six frames, and 64x48 is a tiny picture that the option parser still accepts.
        std::vector<std::string> args{"--headless", "--seconds", "0.1", "--resolution", "64x48"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = runBridal(args, dir_);
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    }
    // Writing to a temporary file and renaming it over the target would turn the FIFO into a
    // regular file. The exit status alone would not show that, so the file types are checked after
    // the runs.
    EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(HeadlessRun, ListsTheScenesItCanStartAt)
{
    const auto run = runBridal({"--list-scenes"}, dir_);
    ASSERT_EQ(run.status, 0);
    // The newline in the search text makes the name end its line, so a longer name that merely
    // begins the same way does not count.
    for (const char* scene : {"SplashScreen", "MainScreen", "LevelScreen", "BathView", "KissOnBeach"})
        EXPECT_NE(run.out.find(std::string(scene) + "\n"), std::string::npos) << scene;
}

TEST_F(HeadlessRun, StartsAtTheSceneNamed)
{
    const fs::path trace = dir_ / "trace.jsonl";
    const auto run =
        runBridal({"--headless", "--scene", "BathView", "--seconds", "0.5", "--trace", trace.string()}, dir_);
    ASSERT_EQ(run.status, 0) << run.err;
    // The replacement is requested at time 0, and the scene shows up in the first frame, at 1/60 =
    // 0.01667 s. The window from 0.016 to 0.017 admits that frame and no other.
    EXPECT_EQ(check(trace, R"({"ev":"replace","class":"BathView","transition":"none","$at":[0,0]}
{"ev":"scene","class":"BathView","$at":[0.016,0.017]})"),
              "");
}

TEST_F(HeadlessRun, MonkeySummarisesWhatItSent)
{
    const fs::path trace = dir_ / "trace.jsonl";
    // The seed fixes which events are sent, so the touch and back key expected below turn up on
    // every run. The small picture keeps frames quick, and 5000 ms is twenty times the default
    // frame budget, which helps on a slow machine.
    const auto run = runBridal({"--headless", "--monkey", "100", "--seed", "4", "--trace", trace.string(),
                                "--resolution", "128x96", "--frame-budget", "5000"},
                               dir_);
    ASSERT_EQ(run.status, 0) << run.err;
    // The match stops inside the bracket, so the count for each kind is left open.
    EXPECT_NE(run.out.find("bridal monkey: 100 events sent (tap "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("scenes visited: SplashScreen"), std::string::npos) << run.out;
    EXPECT_EQ(check(trace, R"({"ev":"input","kind":"down"}
{"ev":"input","kind":"keyUp","key":"KEY_BACK"})"),
              "");
    EXPECT_EQ(check(trace, kNoFault), "");
}

// Soaking one scene: when the game leaves it (the level map's back key goes to the title), the
// monkey builds it again before its next event, and the summary says what share of the events
// the scene under test received.
TEST_F(HeadlessRun, MonkeyReturnsToTheSceneUnderTest)
{
    const fs::path trace = dir_ / "trace.jsonl";
    const auto run =
        runBridal({"--headless", "--scene", "LevelScreen", "--monkey", "300", "--seed", "3", "--trace",
                   trace.string(), "--resolution", "128x96", "--frame-budget", "5000"},
                  dir_);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string prefix = "bridal monkey: LevelScreen, the scene under test, received ";
    const std::size_t at = run.out.find(prefix);
    // Without the prefix, at would be npos and the offset below would wrap round to a wrong place.
    ASSERT_NE(at, std::string::npos) << run.out;
    // stoul reads the leading digits and stops at the first other character, so the rest of the
    // sentence does no harm. It throws if no number follows the prefix, which also fails the test.
    const std::size_t received = std::stoul(run.out.substr(at + prefix.size()));
    // More than two thirds of the 300 events must reach the scene under test. A monkey that stayed
    // wherever the game led it could fall below that.
    EXPECT_GT(received, 200u) << run.out;
    EXPECT_NE(run.out.find(" of 300 events ("), std::string::npos) << run.out;
    const std::size_t again = run.out.find("it was built again ");
    ASSERT_NE(again, std::string::npos);
    EXPECT_GT(std::stoul(run.out.substr(again + std::string("it was built again ").size())), 0u) << run.out;
    // Back at the level map after the title screen, by a plain replacement.
    EXPECT_EQ(check(trace, R"({"ev":"scene","class":"MainScreen"}
{"ev":"replace","class":"LevelScreen","transition":"none"}
{"ev":"scene","class":"LevelScreen"})"),
              "");
}

// Sequences no well-behaved touch screen sends reach the game's listeners through the
// same path as real ones; the game survives them, and no finger stays down.
TEST_F(HeadlessRun, InvalidTouchSequencesAreSurvived)
{
    // In order: an up with no down, finger 1 lifted before it lands, a cancel and then a move for
    // fingers that never touched, and finger 0 put down twice. Next comes a finger held at the
    // last pixel, 1023 by 767, while the app goes to the background and lifted before it returns.
    // The last touch lies outside the screen.
    const fs::path script = write("invalid.jsonl", R"({"t":0.1,"touch":"up","id":3,"x":100,"y":100}
{"t":0.2,"touch":"down","id":0,"x":200,"y":200}
{"t":0.2,"touch":"up","id":1,"x":800,"y":500}
{"t":0.3,"touch":"down","id":1,"x":800,"y":500}
{"t":0.4,"touch":"up","id":0,"x":200,"y":200}
{"t":0.4,"touch":"up","id":1,"x":800,"y":500}
{"t":0.5,"touch":"cancel","id":7,"x":0,"y":0}
{"t":0.6,"touch":"move","id":2,"x":10,"y":10}
{"t":0.7,"touch":"down","id":0,"x":300,"y":300}
{"t":0.7,"touch":"down","id":0,"x":310,"y":300}
{"t":0.8,"touch":"move","id":0,"x":400,"y":300}
{"t":0.9,"touch":"cancel","id":0,"x":400,"y":300}
{"t":1.0,"touch":"down","id":0,"x":1023,"y":767}
{"t":1.0,"app":"background"}
{"t":1.1,"touch":"up","id":0,"x":1023,"y":767}
{"t":1.2,"app":"foreground"}
{"t":1.2,"touch":"down","id":0,"x":-50,"y":2000}
{"t":1.3,"touch":"up","id":0,"x":-50,"y":2000}
)");
    for (const char* scene : {"MainScreen", "LevelScreen"}) {
        const fs::path trace = dir_ / (std::string(scene) + ".jsonl");
        const auto run = runBridal(
            {"--headless", "--scene", scene, "--script", script.string(), "--trace", trace.string()}, dir_);
        ASSERT_EQ(run.status, 0) << scene << ": " << run.err;
        // The up at 1.3 is the script's last event, so finding it shows that the run got through
        // the whole sequence.
        EXPECT_EQ(check(trace, R"({"ev":"input","kind":"up","$at":[1.3,1.3]})"), "") << scene;
        EXPECT_EQ(check(trace, kNoFault), "") << scene;
    }
}

// A relative --writable folder is the one under the working directory: the pictures the game saves
// (here the photo shoot's camera) land in it.
TEST_F(HeadlessRun, RelativeWritableFolderGetsTheSavedPictures)
{
    const fs::path script = write("camera.jsonl", R"({"t":1,"touch":"down","id":0,"x":858,"y":705}
{"t":1.05,"touch":"up","id":0,"x":858,"y":705}
)");
    const fs::path trace = dir_ / "trace.jsonl";
    const auto run = runBridal({"--headless", "--scene", "PhotoClickView", "--script", script.string(),
                                "--trace", trace.string(), "--writable", "w1", "--resolution", "128x96"},
                               dir_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(check(trace, R"({"ev":"file","path":"PhotoSave_Save.png","ok":true})"), "");
    EXPECT_TRUE(fs::is_regular_file(dir_ / "w1" / PhotoClickView::kCaptureFile));
}

// A stop signal ends a headless run as the end of its time would: the trace is complete and the
// run's temporary writable folder is gone; the program then dies of that signal.
TEST_F(HeadlessRun, StopSignalRemovesTheRunFolderAndEndsByTheSignal)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal));
        const fs::path tmp = dir_ / ("tmp" + std::to_string(signal));
        fs::create_directories(tmp);
        const auto runFolders = [&tmp] {
            std::size_t n = 0;
            for (const auto& entry : fs::directory_iterator(tmp))
                n += entry.path().filename().string().starts_with("bridal-run-") ? 1u : 0u;
            return n;
        };
        const fs::path trace = tmp / "trace.jsonl";
        const pid_t pid = hosttest::startProcess(
            BRIDAL_EXECUTABLE,
            {"--headless", "--seconds", "100000", "--resolution", "64x48", "--trace", trace.string()}, dir_,
            {"TMPDIR=" + tmp.string()});
        ASSERT_GT(pid, 0);
        // Under way once its first scene is traced; a run that cannot start ends on its own.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (readText(trace).find(R"("ev":"scene")") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline && ::waitpid(pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(runFolders(), 1u);
        ::kill(pid, signal);
        const auto run = hosttest::finishProcess(pid, dir_);
        EXPECT_EQ(run.status, 128 + signal) << run.err;
        EXPECT_EQ(runFolders(), 0u);
        EXPECT_EQ(check(trace, R"({"ev":"scene","class":"SplashScreen"})"), "");
    }
}

TEST(GameHostFrames, EventsLandInTheFirstFrameAtOrAfterTheirTime)
{
    // Frame n stands at n/60 s, and the lowest result is 1, even for time 0. A time of 0.02 is 1.2
    // frames and so goes to frame 2, and 1.0001 is 60.006 frames and goes to 61. Exactly 1/60 must
    // stay in frame 1, so rounding noise must not push it up.
    const std::pair<double, std::int64_t> cases[] = {{0.0, 1},  {0.001, 1}, {1.0 / 60.0, 1}, {0.02, 2},
                                                     {0.5, 30}, {1.0, 60},  {1.0001, 61},    {10.0, 600}};
    for (const auto& [t, frame] : cases)
        EXPECT_EQ(GameHost::frameAt(t), frame) << t;
}

}  // namespace
}  // namespace host
