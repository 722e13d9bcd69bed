#pragma once
// The asset manifest: one row per file name the game loads, with its kind and what a
// placeholder of it needs (image size, sound length, skeleton animations, ...).
// The format is documented in assets/manifest/README.md: a manifest is one file, or a folder
// of "*.manifest" files read in name order as one. A numbered row ("Hair_{1..12}.png")
// stands for one row per number. Reading never throws: a bad row is reported with its file
// and line number and left out; the other rows stay usable.
// Engine-independent, so tests and tools can check names against it.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

enum class AssetKind { Image, Effect, Voice, Music, Skeleton, Particle, Font };

std::optional<AssetKind> kindFromName(std::string_view name);
const char* kindName(AssetKind kind);

struct ManifestAnimation {
    std::string name;
    double seconds = 0.0;
};

// A slot of a skeleton row, with the colour alpha the skeleton is authored with.
struct ManifestSlot {
    std::string name;
    double alpha = 1.0;
};

struct ManifestRow {
    AssetKind kind = AssetKind::Image;
    int width = 0;  // images and skeleton bodies, in pixels; 0 otherwise
    int height = 0;
    std::map<std::string, std::string, std::less<>> details;  // key=value pairs of the details column
    std::string name;                                         // exactly as the game asks for it
    std::string pattern;  // a numbered row's name as a printf pattern ("Hair_%d.png"), else empty
    std::string origin;   // the file the row is written in
    int line = 0;
    std::string text;  // the row as written, without the line break

    // A detail's text, or `fallback` when the row has none.
    std::string detail(std::string_view key, std::string_view fallback = {}) const;
    // A detail as a number, or `fallback` when the row has none.
    double number(std::string_view key, double fallback) const;
    // Comma-separated detail values ("slots", "bones"), trimmed, empties dropped.
    std::vector<std::string> list(std::string_view key) const;
    // "anims" of a skeleton row: name:seconds pairs in row order.
    std::vector<ManifestAnimation> animations() const;
    // "slots" of a skeleton row: each a name, or name:alpha for a slot authored partly or
    // wholly transparent (alpha 0 to 1; 1 when not given), in row order.
    std::vector<ManifestSlot> slots() const;

    // Every file this row puts in the pack, the row's own name first: a skeleton adds
    // its atlas and page image, a particle description its texture.
    std::vector<std::string> files() const;
};

struct ManifestError {
    int line = 0;  // 0: the file itself
    std::string message;
    std::string origin;  // the file
};

class Manifest {
  public:
    // Parses manifest text; `origin` names it in error messages.
    static Manifest parse(std::string_view text, std::string_view origin = "manifest");
    // Reads and parses a file, or every "*.manifest" file of a folder in name order; a missing
    // file or a folder without manifest files gives an empty manifest and one error (line 0).
    static Manifest load(const std::string& path);

    const std::vector<ManifestRow>& rows() const { return rows_; }
    const std::vector<ManifestError>& errors() const { return errors_; }
    // "origin:line: message" for each error, in line order.
    std::vector<std::string> errorLines() const;

    // The row that puts `fileName` in the pack (its own name or a companion file).
    const ManifestRow* find(std::string_view fileName) const;
    bool contains(std::string_view fileName) const { return find(fileName) != nullptr; }
    // Every file of every row, in row order.
    std::vector<std::string> fileNames() const;
    // Whether a numbered row has the printf pattern `pattern` ("Hair_%d.png").
    bool hasPattern(std::string_view pattern) const;

  private:
    void parseInto(std::string_view text, const std::string& origin);
    void addError(int line, std::string message, const std::string& origin);

    std::vector<ManifestRow> rows_;
    std::vector<ManifestError> errors_;
    std::map<std::string, std::size_t, std::less<>> byFile_;  // file name -> row index
};

}  // namespace assets
