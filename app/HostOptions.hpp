#pragma once
// The command line of `bridal`: what a run plays, where it reads and writes, and how
// it ends. parse() explains every option under --help.

#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct HostOptions {
    std::string assets;    // the asset folder (the placeholder pack by default)
    std::string writable;  // "" = the default (see parse)
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::string script;
    std::optional<double> seconds;
    std::string trace;
    std::optional<double> screenshotEvery;
    std::string screenshot;
    std::string assetReport;  // "" = none
    std::optional<std::size_t> monkey;
    std::string scene;
    bool fps = false;
    int width = 1024;  // the window's or the off-screen frame's size in pixels
    int height = 768;
    bool listScenes = false;
    double frameBudgetMs = 250.0;

    // Fills `options` from the command line. Returns an exit status when the program
    // should end at once (after --help, or 2 with a message for a bad command line).
    static std::optional<int> parse(int argc, const char* const* argv, HostOptions& options);

    // "" when every output (trace, screenshot, asset report) is a file of its own; else why
    // not: an output that is the script, the asset folder or another output.
    static std::string outputClash(const HostOptions& options);

    // Where a windowed game keeps its settings and pictures: $XDG_DATA_HOME/bridal,
    // else ~/.local/share/bridal, else a folder in the temporary directory.
    static std::string defaultWritableDir();
    // True when neither an X11 nor a Wayland display nor an SDL video driver is named in
    // the environment.
    static bool noDisplay();
};

}  // namespace host
