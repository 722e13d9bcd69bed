#include "tools/placeholders/Manifest.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

namespace assets {
namespace {

// What each kind accepts. Keys not listed for a kind are an error, so a typo in the
// manifest shows up at once instead of silently giving a default.
struct KindRule {
    AssetKind kind;
    const char* name;
    std::array<std::string_view, 3> extensions;
    bool needsSize;
    std::array<std::string_view, 5> keys;
};

constexpr std::array<KindRule, 7> kKindRules{{
    {AssetKind::Image, "image", {".png"}, true, {}},
    {AssetKind::Effect, "effect", {".mp3", ".wav", ".ogg"}, false, {"seconds"}},
    {AssetKind::Voice, "voice", {".mp3", ".wav", ".ogg"}, false, {"say"}},
    {AssetKind::Music, "music", {".mp3", ".wav", ".ogg"}, false, {"seconds"}},
    {AssetKind::Skeleton, "skeleton", {".json"}, true, {"atlas", "page", "anims", "slots", "bones"}},
    {AssetKind::Particle, "particle", {".plist"}, false, {"emit", "duration", "count", "texture"}},
    {AssetKind::Font, "font", {".ttf"}, false, {"from"}},
}};

constexpr int kMaxImageSide = 4096;
constexpr double kMaxSoundSeconds = 60.0;
constexpr int kMaxParticles = 2000;

const KindRule& ruleFor(AssetKind kind)
{
    return *std::find_if(kKindRules.begin(), kKindRules.end(),
                         [kind](const KindRule& r) { return r.kind == kind; });
}

std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::optional<double> parseNumber(std::string_view s)
{
    s = trim(s);
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<int> parseInt(std::string_view s)
{
    int v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Fields are separated by one or more tabs, so columns can be lined up.
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos <= line.size()) {
        const std::size_t tab = line.find('\t', pos);
        const std::size_t end = tab == std::string_view::npos ? line.size() : tab;
        fields.push_back(line.substr(pos, end - pos));
        if (tab == std::string_view::npos) break;
        pos = line.find_first_not_of('\t', tab);
        if (pos == std::string_view::npos) {
            fields.emplace_back();
            break;
        }
    }
    return fields;
}

std::vector<std::string> splitList(std::string_view s, char separator)
{
    std::vector<std::string> items;
    std::size_t pos = 0;
    while (pos <= s.size()) {
        std::size_t end = s.find(separator, pos);
        if (end == std::string_view::npos) end = s.size();
        const std::string_view item = trim(s.substr(pos, end - pos));
        if (!item.empty()) items.emplace_back(item);
        pos = end + 1;
    }
    return items;
}

std::string stem(std::string_view name)
{
    const auto dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

// A pack file name must stay inside the pack: relative, no "..", no empty segment.
std::optional<std::string> unsafePathReason(std::string_view path)
{
    if (path.empty()) return "is empty";
    if (path.front() == '/') return "is an absolute path";
    if (path.find('\\') != std::string_view::npos) return "contains a backslash";
    if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        return "contains a control character";
    }
    for (const std::string& segment : splitList(path, '/')) {
        if (segment == ".." || segment == ".") return "has a '.' or '..' folder";
    }
    if (path.find("//") != std::string_view::npos || path.back() == '/') return "has an empty folder name";
    return std::nullopt;
}

class RowParser {
  public:
    RowParser(std::string_view text, int line) : text_(text), line_(line) {}

    // The parsed row, or nullopt with error() telling why.
    std::optional<ManifestRow> parse()
    {
        const std::vector<std::string_view> fields = splitFields(text_);
        if (fields.size() != 4) {
            reject("expected 4 tab-separated columns (kind, size, details, name), found " +
                   std::to_string(fields.size()));
            return std::nullopt;
        }
        ManifestRow row;
        row.line = line_;
        row.text = std::string(text_);
        const std::string_view kindText = trim(fields[0]);
        const auto kind = kindFromName(kindText);
        if (!kind) {
            reject("unknown kind '" + std::string(kindText) + "'");
            return std::nullopt;
        }
        row.kind = *kind;
        row.name = std::string(fields[3]);
        const KindRule& rule = ruleFor(row.kind);
        if (!checkName(row.name, rule) || !parseSize(trim(fields[1]), rule, row) ||
            !parseDetails(trim(fields[2]), rule, row) || !checkDetails(row)) {
            return std::nullopt;
        }
        return row;
    }

    const std::string& error() const { return error_; }

  private:
    bool reject(std::string message)
    {
        error_ = std::move(message);
        return false;
    }

    bool checkName(const std::string& name, const KindRule& rule)
    {
        if (name.empty()) return reject("the name is empty");
        if (name.front() == ' ' || name.back() == ' ')
            return reject("the name has leading or trailing spaces");
        if (name.find('%') != std::string::npos) {
            return reject("the name '" + name + "' holds an unexpanded printf pattern");
        }
        if (const auto reason = unsafePathReason(name)) return reject("the name '" + name + "' " + *reason);
        const bool extensionOk =
            std::any_of(rule.extensions.begin(), rule.extensions.end(),
                        [&](std::string_view e) { return !e.empty() && name.ends_with(e); });
        if (!extensionOk) {
            return reject("a " + std::string(rule.name) + " name must end with " +
                          std::string(rule.extensions[0]));
        }
        return true;
    }

    bool parseSize(std::string_view size, const KindRule& rule, ManifestRow& row)
    {
        if (!rule.needsSize) {
            if (size != "-") return reject("a " + std::string(rule.name) + " row takes no size: write '-'");
            return true;
        }
        const auto x = size.find('x');
        const auto w = x == std::string_view::npos ? std::nullopt : parseInt(size.substr(0, x));
        const auto h = x == std::string_view::npos ? std::nullopt : parseInt(size.substr(x + 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > kMaxImageSide || *h > kMaxImageSide) {
            return reject("size '" + std::string(size) + "' is not WIDTHxHEIGHT with sides 1 to " +
                          std::to_string(kMaxImageSide));
        }
        row.width = *w;
        row.height = *h;
        return true;
    }

    bool parseDetails(std::string_view details, const KindRule& rule, ManifestRow& row)
    {
        if (details == "-") return true;
        for (const std::string& pair : splitList(details, ';')) {
            const auto eq = pair.find('=');
            if (eq == std::string::npos) return reject("detail '" + pair + "' is not key=value");
            const std::string key(trim(std::string_view(pair).substr(0, eq)));
            const std::string value(trim(std::string_view(pair).substr(eq + 1)));
            if (std::find(rule.keys.begin(), rule.keys.end(), key) == rule.keys.end() || key.empty()) {
                return reject("a " + std::string(rule.name) + " row has no detail '" + key + "'");
            }
            if (value.empty()) return reject("detail '" + key + "' has no value");
            if (!row.details.emplace(key, value).second) return reject("detail '" + key + "' is given twice");
        }
        return true;
    }

    bool checkNumber(const ManifestRow& row, std::string_view key, double low, double high)
    {
        const auto it = row.details.find(key);
        if (it == row.details.end()) return true;
        const auto v = parseNumber(it->second);
        if (!v || *v <= low || *v > high) {
            return reject("detail '" + std::string(key) + "' must be a number above " + std::to_string(low) +
                          " and at most " + std::to_string(high));
        }
        return true;
    }

    bool checkFileDetail(const ManifestRow& row, std::string_view key, std::string_view extension)
    {
        const auto it = row.details.find(key);
        if (it == row.details.end()) return true;
        if (const auto reason = unsafePathReason(it->second)) {
            return reject("detail '" + std::string(key) + "' " + *reason);
        }
        if (!it->second.ends_with(extension)) {
            return reject("detail '" + std::string(key) + "' must end with " + std::string(extension));
        }
        return true;
    }

    bool checkDetails(const ManifestRow& row)
    {
        switch (row.kind) {
        case AssetKind::Image:
            return true;
        case AssetKind::Effect:
        case AssetKind::Voice:
        case AssetKind::Music:
            return checkNumber(row, "seconds", 0.0, kMaxSoundSeconds);
        case AssetKind::Skeleton:
            return checkSkeleton(row);
        case AssetKind::Particle:
            return checkParticle(row);
        case AssetKind::Font: {
            const std::string from = row.detail("from");
            if (from.empty()) return reject("a font row needs from=<a Debian .ttf file>");
            if (!from.ends_with(".ttf")) return reject("detail 'from' must name a .ttf file");
            return true;
        }
        }
        return true;
    }

    bool checkSkeleton(const ManifestRow& row)
    {
        if (!checkFileDetail(row, "atlas", ".atlas") || !checkFileDetail(row, "page", ".png")) return false;
        if (!row.details.contains("anims")) return reject("a skeleton row needs anims=name:seconds,...");
        for (const std::string& item : splitList(row.detail("anims"), ',')) {
            const auto colon = item.rfind(':');
            const auto seconds = colon == std::string::npos
                                     ? std::nullopt
                                     : parseNumber(std::string_view(item).substr(colon + 1));
            if (!seconds || *seconds <= 0.0 || colon == 0) {
                return reject("animation '" + item + "' is not name:seconds with seconds above 0");
            }
        }
        for (const std::string& item : splitList(row.detail("slots"), ',')) {
            const auto colon = item.rfind(':');
            if (colon == std::string::npos) continue;
            const auto alpha = parseNumber(std::string_view(item).substr(colon + 1));
            if (!alpha || *alpha < 0.0 || *alpha > 1.0 || colon == 0) {
                return reject("slot '" + item + "' is not name or name:alpha with alpha from 0 to 1");
            }
        }
        return true;
    }

    bool checkParticle(const ManifestRow& row)
    {
        const std::string emit = row.detail("emit");
        if (emit != "burst" && emit != "continuous")
            return reject("a particle row needs emit=burst or emit=continuous");
        if (emit == "burst" && !row.details.contains("duration")) {
            return reject("a burst needs duration=<seconds>");
        }
        if (!checkNumber(row, "duration", 0.0, kMaxSoundSeconds) ||
            !checkFileDetail(row, "texture", ".png")) {
            return false;
        }
        if (row.details.contains("count")) {
            const auto count = parseInt(row.detail("count"));
            if (!count || *count < 1 || *count > kMaxParticles) {
                return reject("detail 'count' must be a whole number from 1 to " +
                              std::to_string(kMaxParticles));
            }
        }
        return true;
    }

    std::string_view text_;
    int line_;
    std::string error_;
};

}  // namespace

std::optional<AssetKind> kindFromName(std::string_view name)
{
    for (const KindRule& rule : kKindRules) {
        if (name == rule.name) return rule.kind;
    }
    return std::nullopt;
}

const char* kindName(AssetKind kind) { return ruleFor(kind).name; }

std::string ManifestRow::detail(std::string_view key, std::string_view fallback) const
{
    const auto it = details.find(key);
    return it == details.end() ? std::string(fallback) : it->second;
}

double ManifestRow::number(std::string_view key, double fallback) const
{
    const auto it = details.find(key);
    if (it == details.end()) return fallback;
    return parseNumber(it->second).value_or(fallback);
}

std::vector<std::string> ManifestRow::list(std::string_view key) const { return splitList(detail(key), ','); }

std::vector<ManifestAnimation> ManifestRow::animations() const
{
    std::vector<ManifestAnimation> result;
    for (const std::string& item : list("anims")) {
        const auto colon = item.rfind(':');
        if (colon == std::string::npos) continue;
        result.push_back({std::string(trim(std::string_view(item).substr(0, colon))),
                          parseNumber(std::string_view(item).substr(colon + 1)).value_or(0.0)});
    }
    return result;
}

std::vector<ManifestSlot> ManifestRow::slots() const
{
    std::vector<ManifestSlot> result;
    for (const std::string& item : list("slots")) {
        const auto colon = item.rfind(':');
        if (colon == std::string::npos) {
            result.push_back({item, 1.0});
            continue;
        }
        result.push_back({std::string(trim(std::string_view(item).substr(0, colon))),
                          parseNumber(std::string_view(item).substr(colon + 1)).value_or(1.0)});
    }
    return result;
}

std::vector<std::string> ManifestRow::files() const
{
    std::vector<std::string> result{name};
    const std::string folder = name.find('/') == std::string::npos ? "" : name.substr(0, name.rfind('/') + 1);
    if (kind == AssetKind::Skeleton) {
        result.push_back(detail("atlas", stem(name) + ".atlas"));
        result.push_back(detail("page", stem(name) + ".png"));
    } else if (kind == AssetKind::Particle) {
        // The texture is looked up beside the description, so it lives in the same folder.
        result.push_back(folder + detail("texture", stem(name.substr(folder.size())) + "_particle.png"));
    }
    return result;
}

Manifest Manifest::parse(std::string_view text, std::string_view origin)
{
    Manifest manifest;
    manifest.origin_ = std::string(origin);
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view content = trim(line);
        if (content.empty() || content.front() == '#') continue;

        RowParser parser(line, lineNumber);
        std::optional<ManifestRow> row = parser.parse();
        if (!row) {
            manifest.errors_.push_back({lineNumber, parser.error()});
            continue;
        }
        const std::vector<std::string> files = row->files();
        const auto clash = std::find_if(files.begin(), files.end(),
                                        [&](const std::string& f) { return manifest.byFile_.contains(f); });
        if (clash != files.end()) {
            const int first = manifest.rows_[manifest.byFile_.find(*clash)->second].line;
            manifest.errors_.push_back(
                {lineNumber, "'" + *clash + "' is already listed on line " + std::to_string(first)});
            continue;
        }
        for (const std::string& f : files)
            manifest.byFile_.emplace(f, manifest.rows_.size());
        manifest.rows_.push_back(std::move(*row));
    }
    return manifest;
}

Manifest Manifest::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Manifest manifest;
        manifest.origin_ = path;
        manifest.errors_.push_back({0, "cannot read the manifest file"});
        return manifest;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

std::vector<std::string> Manifest::errorLines() const
{
    std::vector<std::string> lines;
    for (const ManifestError& e : errors_) {
        lines.push_back(origin_ + ":" + std::to_string(e.line) + ": " + e.message);
    }
    return lines;
}

const ManifestRow* Manifest::find(std::string_view fileName) const
{
    const auto it = byFile_.find(fileName);
    return it == byFile_.end() ? nullptr : &rows_[it->second];
}

std::vector<std::string> Manifest::fileNames() const
{
    std::vector<std::string> names;
    for (const ManifestRow& row : rows_) {
        for (std::string& f : row.files())
            names.push_back(std::move(f));
    }
    return names;
}

}  // namespace assets
