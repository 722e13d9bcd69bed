#pragma once
// Turns a manifest into a placeholder pack in a folder: pictures, sounds, skeletons,
// particle descriptions and fonts under the names the game asks for. Only rows that
// changed since the last run are made again (see PackIndex); the work is spread over
// threads. Outside programs (a speech synthesiser, an MP3 encoder) are used when their
// paths are given and replaced by in-process stand-ins when not.

#include "tools/placeholders/Manifest.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

class PackIndex;
class TextPainter;

struct GeneratorOptions {
    std::string outDir;
    // The font the labels are drawn in; labels are left out when it cannot be read.
    std::string labelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Where a font row's from=NAME is looked for (absolute names are used as they are).
    std::vector<std::string> fontDirs{"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype"};
    std::string espeak;  // espeak-ng executable; empty: voice lines are tones
    std::string lame;    // lame executable; empty: .mp3 names hold WAV bytes
    unsigned jobs = 0;   // worker threads; 0: one per hardware thread
};

struct GeneratorReport {
    std::size_t rows = 0;     // rows of the manifest
    std::size_t written = 0;  // rows made on this run
    std::size_t skipped = 0;  // rows already up to date
    std::size_t failed = 0;   // rows that could not be made (see problems)
    std::size_t removed = 0;  // files of rows no longer in the manifest, deleted
    std::vector<std::string> problems;
};

class PackGenerator {
  public:
    explicit PackGenerator(GeneratorOptions options);

    GeneratorReport run(const Manifest& manifest);

    // The file in the pack that records what was made.
    static constexpr const char* kIndexFile = ".placeholders-index";

  private:
    std::string rowHash(const ManifestRow& row) const;
    bool upToDate(const ManifestRow& row, const std::string& hash, const PackIndex& index) const;
    // Each make* writes the row's files and returns "" or what went wrong.
    std::string makeRow(const ManifestRow& row, std::size_t slot, TextPainter& painter) const;
    std::string makeImage(const ManifestRow& row, TextPainter& painter) const;
    std::string makeSound(const ManifestRow& row, std::size_t slot) const;
    std::string makeSkeleton(const ManifestRow& row, TextPainter& painter) const;
    std::string makeParticle(const ManifestRow& row) const;
    std::string makeFont(const ManifestRow& row) const;
    std::string resolveFont(const std::string& from) const;

    GeneratorOptions options_;
    std::vector<std::uint8_t> labelFontBytes_;
};

}  // namespace assets
