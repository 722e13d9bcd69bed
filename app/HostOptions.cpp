/*
 * Turns the command line into a HostOptions and refuses bad values before the run opens anything.
 * Number and path checks run while CLI11 parses and put the accepted range in their messages;
 * parse() then reads the resolution and compares outputs with inputs and with each other, which
 * needs the full set of options. outputClash() also serves the host, which holds a script's
 * screenshots to the same rules. The other methods answer from the environment where to save and
 * whether a display exists.
 */
#include "app/HostOptions.hpp"

#include "app/Console.hpp"
#include "app/DecimalNumber.hpp"
#include "app/FileIdentity.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <vector>
// CLI11's header-only code trips -Wnull-dereference inside the standard library.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop

#ifndef BRIDAL_ASSET_PACK_DIR
// Used when the build names no folder; being relative, it depends on the working directory.
#define BRIDAL_ASSET_PACK_DIR "assets"
#endif

namespace host {
namespace {

// The shortest screenshot period, and the frame budget's range: a frame of less than a millisecond
// of real time is more than any renderer gives, so a smaller budget would fail every frame.
constexpr double kLeastScreenshotPeriod = 0.01;
constexpr double kLeastFrameBudgetMs = 1.0;
constexpr double kMostFrameBudgetMs = 60000.0;
constexpr std::uint64_t kMostMonkeyEvents = 100'000'000;

// Adds an option that takes a decimal number from `least` (excluded when `leastOpen`) to `most`,
// read by DecimalNumber; anything else is refused with the range in the message.
CLI::Option* addNumber(CLI::App& app, const std::string& name, const std::string& help, double least,
                       double most, bool leastOpen, std::function<void(double)> store)
{
    // %g shortens large bounds, so the limit of 1000000 seconds reads "1e+06" in the help and in
    // error messages.
    char range[96];
    std::snprintf(range, sizeof range, "a number %s %g and at most %g", leastOpen ? "above" : "of at least",
                  least, most);
    const std::string message = range;
    // The value is taken as text so that DecimalNumber alone decides what a number is. CLI11 runs
    // the check before the store function, so the fallback 0.0 is not stored for bad text.
    return app
        .add_option_function<std::string>(
            name, [store](const std::string& text) { store(DecimalNumber::parse(text).value_or(0.0)); }, help)
        ->check(CLI::Validator(
            [=](std::string& text) -> std::string {
                const std::optional<double> v = DecimalNumber::parse(text);
                // CLI11 takes an empty string from a check as acceptance and any other as the
                // error to report.
                if (!v || !DecimalNumber::inRange(*v, least, most, leastOpen))
                    return "takes " + message + ", not \"" + text + "\"";
                return {};
            },
            message));
}

// A whole number from `least` to `most` written in plain digits: no sign, no wrap-around of a
// value past the type's range.
CLI::Validator wholeIn(std::uint64_t least, std::uint64_t most)
{
    const std::string message =
        "a whole number from " + std::to_string(least) + " to " + std::to_string(most);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            std::uint64_t v = 0;
            const char* first = text.data();
            const char* last = first + text.size();
            // For an unsigned type from_chars accepts no sign, and it reports a value past 64 bits
            // as an error, so "-1" and "18446744073709551616" are both refused. In "12x" it stops
            // before the x, short of the end, and that is refused too.
            const auto [ptr, ec] = std::from_chars(first, last, v);
            if (text.empty() || ec != std::errc() || ptr != last || v < least || v > most)
                return "takes " + message + ", not \"" + text + "\"";
            return {};
        },
        message);
}

}  // namespace

// An empty result means the run goes on; a number is the status to exit with: 0 after the help, 1
// when the help could not be printed, 2 for a bad command line. In those cases `options` may be
// partly filled.
std::optional<int> HostOptions::parse(int argc, const char* const* argv, HostOptions& options)
{
    CLI::App app{
        "bridal: the wedding dress-up game.\n"
        "With a display it opens a 1024 x 768 window: the left mouse button is a finger, holding Shift,\n"
        "Ctrl or Alt adds a second finger mirrored about the window centre (for pinches), Escape and\n"
        "Backspace are the back key, minimising the window sends the game to the background.\n"
        "Without one (or with --headless) it runs off-screen on a virtual clock, as fast as it can:\n"
        "the same script and seed give the same trace and screenshots, byte for byte.",
        "bridal"};
    // Set before the option is added, so that capture_default_str() has the value to show in the
    // help.
    options.assets = BRIDAL_ASSET_PACK_DIR;
    app.add_option("--assets", options.assets, "Folder of the game's pictures, sounds, skeletons and fonts")
        ->capture_default_str()
        ->check(CLI::ExistingDirectory);
    app.add_option("--writable", options.writable,
                   "Folder for settings and saved pictures (default: " + defaultWritableDir() +
                       "; headless runs use a fresh temporary folder, removed at the end)");
    app.add_option("--seed", options.seed,
                   "Seed of every random source, for a repeatable run (headless default: 1)")
        ->check(wholeIn(0, std::numeric_limits<std::uint64_t>::max()));
    app.add_flag("--headless", options.headless, "Run off-screen at a virtual clock, as fast as possible");
    app.add_option("--script", options.script,
                   "JSON lines of timed input to play: touch, key, app, java callback, screenshot")
        ->check(CLI::ExistingFile);
    // The lower bound is excluded: 0 is refused, while 0.001 is accepted and gives a run of one
    // frame.
    addNumber(app, "--seconds",
              "Stop after this much game time (headless default: the script's end plus 1 s, or 10 s)", 0.0,
              kMostSeconds, true, [&options](double v) { options.seconds = v; });
    // Takes no check for an existing file, since an output may not be there yet; outputClash()
    // looks at it after parsing.
    app.add_option("--trace", options.trace,
                   "Write every observable event as JSON lines to this file (- for stdout)");
    addNumber(app, "--screenshot-every",
              "Save a screenshot every S seconds of game time, named after --screenshot with the time in ms",
              kLeastScreenshotPeriod, kMostSeconds, false,
              [&options](double v) { options.screenshotEvery = v; });
    app.add_option("--screenshot", options.screenshot,
                   "Save a screenshot of the last frame to this PNG file");
    app.add_option("--asset-report", options.assetReport,
                   "At the end, write the name of every asset the run asked for to this file, one a line");
    app.add_option(
           "--monkey", options.monkey,
           "Send N random input events (taps, drags, pinches, back, background, idle, invalid sequences)\n"
           "and fail with the scene, seed and event index on a crash, a slow frame or a fault")
        ->check(wholeIn(1, kMostMonkeyEvents));
    app.add_option("--scene", options.scene, "Start at this scene (class name) instead of the splash screen");
    app.add_flag("--list-scenes", options.listScenes, "Print the names --scene takes and end");
    app.add_flag("--fps", options.fps, "Show the frames per second in the window title");
    // Holds the text until parsing is over; width and height are filled from it only then.
    std::string resolution;
    app.add_option(
           "--resolution", resolution,
           "Window or off-screen frame size in pixels, WxH (default 1024x768); the game's 1024 x 768\n"
           "design space is stretched over it (a small frame makes long headless runs cheap)")
        ->check([](const std::string& text) -> std::string {
            int w = 0, h = 0;
            char tail = 0;
            // The %c catches trailing text: "800x600" fills two fields and passes, "800x600px"
            // fills three and is refused.
            if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 ||
                h > 8192)
                return "--resolution takes WIDTHxHEIGHT, each from 16 to 8192 pixels";
            return {};
        });
    addNumber(app, "--frame-budget",
              "With --monkey: the longest a frame may take, in ms of real time (default 250)",
              kLeastFrameBudgetMs, kMostFrameBudgetMs, false,
              [&options](double v) { options.frameBudgetMs = v; });
    // CallForHelp derives from ParseError, so its handler must stand first or asking for help
    // would end with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // The help goes to stdout; one that cannot be written there is a failure.
        if (Console::print(app.help())) return 0;
        Console::error("bridal: cannot write the help to stdout");
        return 1;
    } catch (const CLI::ParseError& e) {
        // The message quotes the command line: it is escaped as the host's own lines are. Every
        // problem is status 2.
        Console::error(std::string("bridal: ") + e.what());
        Console::error("Run with --help for more information.");
        return 2;
    }
    // The text has passed its check by now, so both numbers are there to read; without the option
    // the sizes already in `options` stay.
    if (!resolution.empty()) std::sscanf(resolution.c_str(), "%dx%d", &options.width, &options.height);
    // Runs once all the paths are known, so the order of the options on the command line does not
    // matter.
    if (const std::string clash = outputClash(options); !clash.empty()) {
        Console::error("bridal: " + clash);
        return 2;
    }
    return std::nullopt;
}

// Gives the first conflict found, or an empty string. The text has to begin with the option's name
// followed by the quoted path, because GameHost::screenshotProblem() cuts it at the first quote.
std::string HostOptions::outputClash(const HostOptions& options)
{
    struct Named {
        const char* option;
        const std::string& path;
    };
    std::vector<Named> outputs;
    // "-" stands for stdout and not for a file of that name, so it cannot clash.
    if (!options.trace.empty() && options.trace != "-") outputs.push_back({"--trace", options.trace});
    if (!options.screenshot.empty()) outputs.push_back({"--screenshot", options.screenshot});
    if (!options.assetReport.empty()) outputs.push_back({"--asset-report", options.assetReport});
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const Named& out = outputs[i];
        const std::string quoted = std::string(out.option) + " \"" + out.path + "\"";
        if (!options.script.empty() && FileIdentity::same(out.path, options.script))
            return quoted + " is the script file: an output never replaces an input";
        if (!options.assets.empty() && FileIdentity::same(out.path, options.assets))
            return quoted + " is the asset folder: an output never replaces an input";
        // Looking only at earlier outputs tests each pair once: the third is compared with the
        // first and the second.
        for (std::size_t j = 0; j < i; ++j)
            if (FileIdentity::same(out.path, outputs[j].path))
                return quoted + " is the same file as " + outputs[j].option +
                       ": give each output its own file";
    }
    return {};
}

std::string HostOptions::defaultWritableDir()
{
    // Only an absolute path is used: /data gives /data/bridal, while a relative or empty value
    // falls through to HOME and then to the temporary directory.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::string(data) + "/bridal";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.local/share/bridal";
    return (std::filesystem::temp_directory_path() / "bridal").string();
}

bool HostOptions::noDisplay()
{
    // A video driver chosen by name (SDL's offscreen driver, say) is trusted to have a screen.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset. One with a value is enough to try a window, and GameHost
    // still falls back to headless if that fails.
    return (!x11 || !*x11) && (!wayland || !*wayland);
}

}  // namespace host
