/*
 * Brings a pack folder in line with a manifest by making only the placeholder files that are out
 * of date. A run hashes the rows, compares them with the index left by the previous run, and
 * shares the stale rows among worker threads. The makers return an empty string for success or a
 * message for failure, and these outcomes are gathered on the calling thread once the workers have
 * been joined. Files of departed rows are then deleted and the index is written last, so an
 * interrupted run leaves the old index and its changed rows are made again.
 */
#include "tools/placeholders/PackGenerator.hpp"

#include "tools/placeholders/AudioSynth.hpp"
#include "tools/placeholders/PackIndex.hpp"
#include "tools/placeholders/ParticleWriter.hpp"
#include "tools/placeholders/Placeholder.hpp"
#include "tools/placeholders/Process.hpp"
#include "tools/placeholders/SkeletonWriter.hpp"
#include "tools/placeholders/TextPainter.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace assets {
namespace {

// Goes into every row's hash: raise it whenever the generator makes a file differently,
// so the next build remakes the whole pack.
constexpr std::string_view kGeneratorVersion = "placeholders 1";
// Scratch folder inside the pack folder, where sounds are built before they are renamed into
// place. It is deleted at the end of a run.
constexpr const char* kWorkFolder = ".work";

// Default lengths of sounds whose row gives no seconds=.
constexpr double kEffectSeconds = 0.3;
constexpr double kMusicSeconds = 4.0;

// A file that cannot be opened and an empty file both give an empty vector, and callers treat the
// two alike.
std::vector<std::uint8_t> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes through a temp file and a rename, so an interrupted run never leaves a torn
// file that a later run would take as made.
bool writeAtomically(const fs::path& path, const void* data, std::size_t size)
{
    fs::path temp = path;
    // The temp file sits beside its target, because a rename replaces a file in one step only
    // within one filesystem.
    temp += ".part";
    {
        // The inner block closes the stream before the rename, since some platforms refuse to
        // rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

bool writeAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    return writeAtomically(path, bytes.data(), bytes.size());
}

bool writeAtomically(const fs::path& path, const std::string& text)
{
    return writeAtomically(path, text.data(), text.size());
}

// The file name without folder and last extension: "voice/hello.mp3" gives "hello". Without a dot,
// rfind returns npos and substr keeps the whole name.
std::string baseStem(const std::string& name)
{
    const std::string base = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    return base.substr(0, base.rfind('.'));
}

// A missing or unreadable file counts as 0 bytes, so callers can test a tool's output with one
// comparison.
std::uintmax_t sizeOf(const fs::path& path)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// `target` as the file `from` (a file in the pack) refers to it: relative to its folder.
std::string relativeTo(const std::string& from, const std::string& target)
{
    // With from "fx/fire.plist", the target "fx/fire.png" becomes "fire.png". A target outside
    // that folder is returned unchanged, not rewritten with "../".
    const auto slash = from.rfind('/');
    if (slash == std::string::npos) return target;
    const std::string folder = from.substr(0, slash + 1);
    return target.starts_with(folder) ? target.substr(folder.size()) : target;
}

}  // namespace

// The font is read through options_, because the parameter has already been moved from. This needs
// options_ to be declared before labelFontBytes_ in the class, as members are initialised in
// declaration order.
PackGenerator::PackGenerator(GeneratorOptions options)
    : options_(std::move(options)), labelFontBytes_(readFile(options_.labelFont))
{
}

std::string PackGenerator::rowHash(const ManifestRow& row) const
{
    // The row as parsed, not as written, so re-aligning columns remakes nothing.
    std::string text(kGeneratorVersion);
    text += '\n' + std::string(kindName(row.kind)) + '\n' + std::to_string(row.width) + 'x' +
            std::to_string(row.height) + '\n';
    // The map iterates in key order, so reordering the details within a row leaves the hash
    // unchanged.
    for (const auto& [key, value] : row.details)
        text += key + '=' + value + '\n';
    text += row.name + '\n';
    // What the output also depends on: the tools and fonts found on this machine.
    switch (row.kind) {
    case AssetKind::Image:
    case AssetKind::Skeleton:
        text += labelFontBytes_.empty() ? "no labels" : "labels";
        break;
    case AssetKind::Voice:
        // Falls through to add the encoder as well: a voice row ends in "speech mp3" with both
        // tools, and in "tones wav" with neither.
        text += options_.espeak.empty() ? "tones " : "speech ";
        [[fallthrough]];
    case AssetKind::Effect:
    case AssetKind::Music:
        text += options_.lame.empty() ? "wav" : "mp3";
        break;
    case AssetKind::Particle:
        break;
    case AssetKind::Font:
        // The resolved path is hashed, so a font that turns up in another folder, or appears after
        // being missing, causes the row to be remade.
        text += resolveFont(row.detail("from"));
        break;
    }
    return hashText(fnv1a(text));
}

// A row is skipped only if its hash matches, its file list is the recorded one and those files
// still exist. File contents are not examined, so a file edited by hand is kept until its row
// changes.
bool PackGenerator::upToDate(const ManifestRow& row, const std::string& hash, const PackIndex& index) const
{
    const IndexEntry* entry = index.find(row.name);
    if (!entry || entry->hash != hash || entry->files != row.files()) return false;
    return std::all_of(entry->files.begin(), entry->files.end(), [&](const std::string& f) {
        return fs::is_regular_file(fs::path(options_.outDir) / f);
    });
}

GeneratorReport PackGenerator::run(const Manifest& manifest)
{
    GeneratorReport report;
    const fs::path out(options_.outDir);
    const std::vector<ManifestRow>& rows = manifest.rows();
    report.rows = rows.size();

    std::error_code ec;
    fs::create_directories(out, ec);
    // The folder itself is tested instead of ec, since what matters is that it exists now, whoever
    // created it.
    if (!fs::is_directory(out)) {
        report.problems.push_back("cannot create the pack folder " + out.string());
        report.failed = rows.size();
        return report;
    }
    if (labelFontBytes_.empty()) {
        report.problems.push_back("cannot read the label font " + options_.labelFont +
                                  "; pictures carry no names");
    }

    // The raw text is kept beside the parsed index so that the end of the run can tell whether
    // anything changed.
    const std::string indexText = [&] {
        const std::vector<std::uint8_t> bytes = readFile(out / kIndexFile);
        return std::string(bytes.begin(), bytes.end());
    }();
    const PackIndex oldIndex = PackIndex::parse(indexText);
    PackIndex newIndex;

    std::vector<std::string> hashes(rows.size());
    std::vector<std::size_t> todo;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        hashes[i] = rowHash(rows[i]);
        if (upToDate(rows[i], hashes[i], oldIndex)) {
            newIndex.set(rows[i].name, {hashes[i], rows[i].files()});
            ++report.skipped;
        } else {
            todo.push_back(i);
        }
    }

    // Folders first, on one thread, so the workers never race to create the same one.
    for (std::size_t i : todo) {
        for (const std::string& f : rows[i].files())
            fs::create_directories((out / f).parent_path(), ec);
    }
    if (!todo.empty()) fs::create_directories(out / kWorkFolder, ec);

    std::vector<std::string> outcomes(rows.size());
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        TextPainter painter(labelFontBytes_);
        for (std::size_t k = next++; k < todo.size(); k = next++) {
            outcomes[todo[k]] = makeRow(rows[todo[k]], todo[k], painter);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // With jobs 0, 8 hardware threads and 3 stale rows this gives 3: two pool threads plus the
    // calling thread. With nothing to do it gives 0 and no worker runs.
    const std::size_t threads =
        std::min<std::size_t>(options_.jobs == 0 ? hardware : options_.jobs, todo.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    if (threads > 0) worker();
    for (std::thread& t : pool)
        t.join();

    for (std::size_t i : todo) {
        if (outcomes[i].empty()) {
            newIndex.set(rows[i].name, {hashes[i], rows[i].files()});
            ++report.written;
        } else {
            report.problems.push_back(rows[i].name + " (line " + std::to_string(rows[i].line) +
                                      "): " + outcomes[i]);
            ++report.failed;
        }
    }

    // Files of rows that left the manifest go too, unless a current row makes them.
    const std::vector<std::string> current = manifest.fileNames();
    const std::set<std::string, std::less<>> keep(current.begin(), current.end());
    for (const auto& [name, entry] : oldIndex.entries()) {
        if (manifest.contains(name)) continue;
        for (const std::string& f : entry.files) {
            // The keep test comes first, so a file that a current row shares with a departed one
            // survives. remove returns false for a file already gone, so removed counts actual
            // deletions.
            if (!keep.contains(f) && fs::remove(out / f, ec)) ++report.removed;
        }
    }

    fs::remove_all(out / kWorkFolder, ec);
    const std::string newText = newIndex.serialise();
    // An unchanged index is not rewritten, which leaves its timestamp alone.
    if (newText != indexText && !writeAtomically(out / kIndexFile, newText)) {
        report.problems.push_back("cannot write the pack index");
    }
    return report;
}

std::string PackGenerator::makeRow(const ManifestRow& row, std::size_t slot, TextPainter& painter) const
{
    switch (row.kind) {
    case AssetKind::Image:
        return makeImage(row, painter);
    case AssetKind::Effect:
    case AssetKind::Voice:
    case AssetKind::Music:
        return makeSound(row, slot);
    case AssetKind::Skeleton:
        return makeSkeleton(row, painter);
    case AssetKind::Particle:
        return makeParticle(row);
    case AssetKind::Font:
        return makeFont(row);
    }
    // Reached only by a value outside the enumerators, as the switch returns for each of them.
    return "unknown kind";
}

std::string PackGenerator::makeImage(const ManifestRow& row, TextPainter& painter) const
{
    // The hash depends on the name alone, so the same name passes the same value in every run.
    const std::vector<std::uint8_t> png =
        makePlaceholderImage(row.width, row.height, row.name, fnv1a(row.name), painter).encodePng();
    if (png.empty()) return "PNG encoding failed";
    return writeAtomically(fs::path(options_.outDir) / row.name, png) ? "" : "cannot write the file";
}

// The slot is the row's index in the manifest. It names the scratch files, so workers making
// sounds at the same time do not overwrite each other's.
std::string PackGenerator::makeSound(const ManifestRow& row, std::size_t slot) const
{
    const fs::path work = fs::path(options_.outDir) / kWorkFolder;
    const fs::path wav = work / (std::to_string(slot) + ".wav");
    const std::uint64_t hash = fnv1a(row.name);
    std::error_code ec;

    bool spoken = false;
    if (row.kind == AssetKind::Voice && !options_.espeak.empty()) {
        const fs::path text = work / (std::to_string(slot) + ".txt");
        // The steps run in order and stop at the first failure. The words go through a file, so
        // text starting with a dash cannot be taken for an option. Exit status 0 is not enough:
        // the WAV must exceed 44 bytes, the size of a plain PCM header without samples.
        spoken = writeAtomically(text, row.detail("say", baseStem(row.name))) &&
                 runProcess({options_.espeak, "-v", "en", "-s", "160", "-w", wav.string(), "-f",
                             text.string()}) == 0 &&
                 sizeOf(wav) > 44;
        fs::remove(text, ec);
    }
    // Taken by effects and music, and by voices when speech is unavailable or failed, so a broken
    // speech tool does not fail the row.
    if (!spoken) {
        Samples samples;
        switch (row.kind) {
        case AssetKind::Music:
            samples = synthMelody(hash, row.number("seconds", kMusicSeconds));
            break;
        case AssetKind::Voice:
            samples = synthBabble(hash, row.detail("say", baseStem(row.name)));
            break;
        default:
            samples = synthTone(hash, row.number("seconds", kEffectSeconds));
            break;
        }
        if (!writeAtomically(wav, encodeWav(samples))) return "cannot write the sound";
    }

    const fs::path target = fs::path(options_.outDir) / row.name;
    std::string problem;
    if (row.name.ends_with(".mp3") && !options_.lame.empty()) {
        // Encoding goes to the work folder first, so a failed encoder leaves no partial file under
        // the pack name.
        fs::path mp3 = work / (std::to_string(slot) + ".mp3");
        if (runProcess({options_.lame, "--quiet", wav.string(), mp3.string()}) != 0 || sizeOf(mp3) == 0) {
            problem = "the MP3 encoder failed";
        } else {
            fs::rename(mp3, target, ec);
            if (ec) problem = "cannot move the MP3 into the pack";
        }
    } else {
        // The audio library recognises a WAV by its content, whatever the file is called.
        fs::rename(wav, target, ec);
        if (ec) problem = "cannot move the sound into the pack";
    }
    // Clears the WAV left after encoding. If it was renamed into the pack there is nothing here to
    // remove, which is not an error.
    fs::remove(wav, ec);
    return problem;
}

std::string PackGenerator::makeSkeleton(const ManifestRow& row, TextPainter& painter) const
{
    const std::vector<std::string> files = row.files();  // json, atlas, page
    const SkeletonFiles skeleton = buildSkeleton(row, relativeTo(files[1], files[2]), painter);
    const std::vector<std::uint8_t> page = skeleton.page.encodePng();
    const fs::path out(options_.outDir);
    // Checked before the first write, so an encoding failure leaves the existing files untouched.
    if (page.empty()) return "PNG encoding failed";
    // The page goes first and the JSON last, so each file is written after the one it depends on,
    // and a failure stops the later writes.
    const bool ok = writeAtomically(out / files[2], page) &&
                    writeAtomically(out / files[1], skeleton.atlas) &&
                    writeAtomically(out / files[0], skeleton.json);
    return ok ? "" : "cannot write the skeleton files";
}

std::string PackGenerator::makeParticle(const ManifestRow& row) const
{
    const std::vector<std::string> files = row.files();  // plist, texture
    const ParticleFiles particle = buildParticle(row, relativeTo(files[0], files[1]));
    const fs::path out(options_.outDir);
    // The texture is written before the description that refers to it.
    const bool ok = writeAtomically(out / files[1], particle.texture.encodePng()) &&
                    writeAtomically(out / files[0], particle.plist);
    return ok ? "" : "cannot write the particle files";
}

// An absolute path is returned without checking that it exists; makeFont finds that out when
// reading. Otherwise the first folder in fontDirs holding the file wins, and an empty result means
// it was not found.
std::string PackGenerator::resolveFont(const std::string& from) const
{
    if (!from.empty() && from.front() == '/') return from;
    for (const std::string& dir : options_.fontDirs) {
        const fs::path candidate = fs::path(dir) / from;
        if (fs::is_regular_file(candidate)) return candidate.string();
    }
    return {};
}

std::string PackGenerator::makeFont(const ManifestRow& row) const
{
    const std::string source = resolveFont(row.detail("from"));
    const std::vector<std::uint8_t> bytes = source.empty() ? std::vector<std::uint8_t>{} : readFile(source);
    // An unresolved name, an unreadable file and an empty file all end here with the same message.
    if (bytes.empty()) return "font " + row.detail("from") + " not found (install fonts-dejavu-core)";
    return writeAtomically(fs::path(options_.outDir) / row.name, bytes) ? "" : "cannot write the font";
}

}  // namespace assets
