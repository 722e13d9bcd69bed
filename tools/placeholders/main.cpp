// bridal_placeholders: makes the placeholder asset pack from the asset manifest.
//   bridal_placeholders --manifest assets/manifest --out build/assets/pack
// Rows that did not change since the last run are skipped; bad rows are reported with
// their line numbers and left out. Exits 1 only when the manifest cannot be read or the
// pack folder cannot be made (or, with --strict, when any row is bad or fails).

#include <cstdio>

// CLI11's header-only code trips -Wnull-dereference inside the standard library.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop

#include "tools/placeholders/Manifest.hpp"
#include "tools/placeholders/PackGenerator.hpp"
#include "tools/placeholders/Process.hpp"

int main(int argc, char** argv)
{
    CLI::App app{"Makes the placeholder asset pack from the asset manifest"};
    std::string manifestPath;
    assets::GeneratorOptions options;
    bool noSpeech = false;
    bool noMp3 = false;
    bool strict = false;
    app.add_option("--manifest", manifestPath, "the manifest: a folder of *.manifest files or one file")
        ->required();
    app.add_option("--out", options.outDir, "the pack folder (created when missing)")->required();
    app.add_option("--label-font", options.labelFont, "TrueType font the names are drawn in");
    app.add_option("--jobs", options.jobs, "worker threads (0: one per hardware thread)");
    app.add_flag("--no-speech", noSpeech, "voice lines as tones even when espeak-ng is installed");
    app.add_flag("--no-mp3", noMp3, "WAV bytes under .mp3 names even when lame is installed");
    app.add_flag("--strict", strict, "fail when a row is bad or cannot be made");
    CLI11_PARSE(app, argc, argv);

    const assets::Manifest manifest = assets::Manifest::load(manifestPath);
    for (const std::string& line : manifest.errorLines())
        std::fprintf(stderr, "%s\n", line.c_str());
    if (!manifest.errors().empty() && manifest.errors().front().line == 0) return 1;

    if (!noSpeech) options.espeak = assets::findExecutable("espeak-ng");
    if (!noMp3) options.lame = assets::findExecutable("lame");

    assets::PackGenerator generator(options);
    const assets::GeneratorReport report = generator.run(manifest);
    for (const std::string& problem : report.problems)
        std::fprintf(stderr, "placeholders: %s\n", problem.c_str());
    std::printf(
        "placeholders: %zu rows, %zu made, %zu up to date, %zu failed, %zu stale files removed (%s, %s)\n",
        report.rows, report.written, report.skipped, report.failed, report.removed,
        options.espeak.empty() ? "voices as tones" : "voices spoken",
        options.lame.empty() ? "WAV audio" : "MP3 audio");
    if (report.failed == report.rows && report.rows > 0) return 1;
    return strict && (report.failed > 0 || !manifest.errors().empty()) ? 1 : 0;
}
