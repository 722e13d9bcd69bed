/*
 * Turns manifest text into ManifestRow records and an index from each file name to the row that
 * supplies it. Manifest::load picks the files and hands each one's text to parseInto, which cuts
 * it into lines and gives each non-comment line to a RowParser. The parser checks the columns
 * against the kind's entry in kKindRules, expands {FIRST..LAST} groups into one row per number,
 * and returns either rows or an error text. parseInto then compares the files those rows supply
 * with byFile_ before storing anything, so a refused line leaves rows_ and byFile_ untouched and
 * adds one entry to errors_. The ManifestRow accessors parse the detail strings again on each
 * call, using the same helpers as the checks.
 */
#include "tools/placeholders/Manifest.hpp"

#include "engine/platform/FileUtils.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assets {
namespace {

// What each kind accepts. Keys not listed for a kind are an error, so a typo in the
// manifest shows up at once instead of silently giving a default.
struct KindRule {
    AssetKind kind;
    const char* name;
    // Unused places are empty views. Every string ends with an empty suffix, so checkName has to
    // skip them or it would accept any extension.
    std::array<std::string_view, 3> extensions;
    bool needsSize;
    // Unused places are empty here too, which is why parseDetails refuses an empty key separately:
    // a detail such as "=5" would otherwise match a spare place.
    std::array<std::string_view, 5> keys;
};

// Each AssetKind needs an entry here, because ruleFor dereferences its search result without
// testing for the end. The first extension of an entry is the one quoted when a name is refused.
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
// Counts numbers, not the highest value: {0..999} is allowed and {0..1000} is not.
constexpr int kMaxNumbersPerRange = 1000;
// Limits the product of all groups in one name, since several groups that are each within their
// own limit can still multiply into a huge row.
constexpr std::size_t kMaxNamesPerRow = 10000;
// Upper bound for the "seconds" of sounds and also for the "duration" of particles.
constexpr double kMaxSoundSeconds = 60.0;
constexpr int kMaxParticles = 2000;

const KindRule& ruleFor(AssetKind kind)
{
    return *std::find_if(kKindRules.begin(), kKindRules.end(),
                         [kind](const KindRule& r) { return r.kind == kind; });
}

// Strips spaces and tabs only, and returns a view into the argument, so the result lives no longer
// than the text it came from.
std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// The whole trimmed text must be a number: "1.5" parses, while "1.5s" stops before the end and
// gives nullopt. from_chars ignores the locale, so the decimal separator is a point on every
// machine.
std::optional<double> parseNumber(std::string_view s)
{
    s = trim(s);
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Does not trim, unlike parseNumber, so a size written "64 x 64" is refused. A value too large for
// int sets ec and gives nullopt as well.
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
        // Jumps over the whole run of tabs, so an empty column cannot be written as two tabs in a
        // row; the columns that may be left out use '-' instead.
        pos = line.find_first_not_of('\t', tab);
        // A line that ends in tabs gets one last empty field. With three filled columns before it,
        // the row still counts four fields and is reported as having an empty name rather than a
        // wrong column count.
        if (pos == std::string_view::npos) {
            fields.emplace_back();
            break;
        }
    }
    return fields;
}

// "a, ,b" gives "a" and "b": items are trimmed and empty ones dropped, so callers that care about
// empty items must look for them themselves.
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
    // Cutting at the last dot keeps the folder and any earlier dots: "ui/hero.big.json" becomes
    // "ui/hero.big".
    const auto dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

// A pack file name must stay inside the pack: relative, no "..", no empty segment.
std::optional<std::string> unsafePathReason(std::string_view path)
{
    // Must come first, because front() and back() below need a non-empty path.
    if (path.empty()) return "is empty";
    if (path.front() == '/') return "is an absolute path";
    if (path.find('\\') != std::string_view::npos) return "contains a backslash";
    // Where char is signed, the bytes of non-ASCII UTF-8 letters are negative and would count as
    // control characters without the cast.
    if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        return "contains a control character";
    }
    // Segments arrive trimmed, so a folder written " .. " is caught as "..".
    for (const std::string& segment : splitList(path, '/')) {
        if (segment == ".." || segment == ".") return "has a '.' or '..' folder";
    }
    // splitList has dropped empty segments, so the loop above cannot see them and they are looked
    // for in the raw text.
    if (path.find("//") != std::string_view::npos || path.back() == '/') return "has an empty folder name";
    return std::nullopt;
}

// A "{FIRST..LAST}" group of a numbered name: where it stands and the numbers it gives. A
// FIRST written with a leading zero pads every number to its width ("{01..12}").
struct NumberRange {
    // Offset of the '{'; length covers both braces. For "Hair_{01..12}.png" the group has at 5,
    // length 8, first 1, last 12 and width 2.
    std::size_t at = 0;
    std::size_t length = 0;
    int first = 0;
    int last = 0;
    int width = 0;  // 0: no padding
};

// The groups of `name`, left to right; nullopt with `why` set for a brace that is not one.
std::optional<std::vector<NumberRange>> findRanges(std::string_view name, std::string& why)
{
    std::vector<NumberRange> ranges;
    for (std::size_t open = name.find_first_of("{}"); open != std::string_view::npos;
         open = name.find_first_of("{}", open + 1)) {
        const std::size_t close = name.find('}', open);
        const std::size_t dots = name.find("..", open);
        // A '}' reached here has no opening brace before it, as the loop resumes after each closed
        // group. A ".." beyond the closing brace belongs to later text, not to this group.
        if (name[open] == '}' || close == std::string_view::npos || dots == std::string_view::npos ||
            dots > close) {
            why = "has a brace that is not a range {FIRST..LAST}";
            return std::nullopt;
        }
        const std::string_view firstText = name.substr(open + 1, dots - open - 1);
        const std::string_view lastText = name.substr(dots + 2, close - dots - 2);
        // from_chars would accept a minus sign, so the characters are checked first. Digits that
        // overflow int pass this test but come back from parseInt as nullopt and get the same
        // message.
        const bool digits =
            !firstText.empty() && !lastText.empty() &&
            std::all_of(firstText.begin(), firstText.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            std::all_of(lastText.begin(), lastText.end(), [](char c) { return c >= '0' && c <= '9'; });
        const auto first = digits ? parseInt(firstText) : std::nullopt;
        const auto last = digits ? parseInt(lastText) : std::nullopt;
        if (!first || !last) {
            why = "has a range that is not {FIRST..LAST} with whole numbers from 0";
            return std::nullopt;
        }
        // The first comparison also protects the subtraction: both numbers are at least 0 and in
        // order when it runs, so it cannot overflow. {5..5} is valid and stands for one number.
        if (*first > *last || *last - *first >= kMaxNumbersPerRange) {
            why = "has a range {" + std::string(firstText) + ".." + std::string(lastText) +
                  "} that does not count up by at most " + std::to_string(kMaxNumbersPerRange) + " numbers";
            return std::nullopt;
        }
        // Only FIRST decides the padding, and a lone "0" does not count as a leading zero: {0..10}
        // gives 0, 1, ... 10, while {00..10} gives 00, 01, ... 10.
        const int width =
            firstText.size() > 1 && firstText.front() == '0' ? static_cast<int>(firstText.size()) : 0;
        ranges.push_back({open, close - open + 1, *first, *last, width});
        open = close;
    }
    return ranges;
}

// The width is a minimum, as in printf: 7 with width 2 gives "07" and 100 stays "100". Expanded
// names therefore agree with the conversion that printfPattern writes for the same group.
std::string formatNumber(int value, int width)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// The name with each group replaced by its printf conversion ("%d", "%02d").
std::string printfPattern(std::string_view name, const std::vector<NumberRange>& ranges)
{
    // Literal text is copied without escaping. That works because checkName has already refused
    // names holding '%', so the only conversions in the result are those added here:
    // "Hair_{01..12}.png" gives "Hair_%02d.png".
    std::string out;
    std::size_t pos = 0;
    for (const NumberRange& r : ranges) {
        out.append(name.substr(pos, r.at - pos));
        out += r.width > 0 ? "%0" + std::to_string(r.width) + "d" : std::string("%d");
        pos = r.at + r.length;
    }
    out.append(name.substr(pos));
    return out;
}

// Every name of the groups' numbers, the last group counting fastest.
std::vector<std::string> expandRanges(std::string_view name, const std::vector<NumberRange>& ranges)
{
    // Starts from one empty name, not an empty list, because each group multiplies the names
    // gathered so far. "a{1..2}_{1..2}" grows to a1, a2 and then a1_1, a1_2, a2_1, a2_2. checkName
    // has bounded the total before this runs.
    std::vector<std::string> names{""};
    std::size_t pos = 0;
    for (const NumberRange& r : ranges) {
        const std::string_view before = name.substr(pos, r.at - pos);
        std::vector<std::string> next;
        next.reserve(names.size() * static_cast<std::size_t>(r.last - r.first + 1));
        for (const std::string& head : names)
            for (int n = r.first; n <= r.last; ++n)
                next.push_back(head + std::string(before) + formatNumber(n, r.width));
        names = std::move(next);
        pos = r.at + r.length;
    }
    for (std::string& n : names)
        n.append(name.substr(pos));
    return names;
}

// Parses one manifest line. Create one per line and call parse() before error(); error_ and
// ranges_ carry results between its steps and are not cleared for a second line.
class RowParser {
  public:
    RowParser(std::string_view text, int line) : text_(text), line_(line) {}

    // The parsed row, one per number of a numbered row, or nothing with error() telling why.
    std::vector<ManifestRow> parse()
    {
        std::optional<ManifestRow> row = parseRow();
        if (!row) return {};
        // A plain row keeps its empty pattern, which is how it differs from a numbered row that
        // happens to expand to a single name.
        if (ranges_.empty()) return {std::move(*row)};
        std::vector<ManifestRow> rows;
        const std::string written = row->name;
        // Set before the copies are made so that each of them carries it. The copies also share
        // line, text, size and details and differ only in name. A valid range has at least one
        // number, so an empty result means failure and nothing else.
        row->pattern = printfPattern(written, ranges_);
        for (std::string& name : expandRanges(written, ranges_)) {
            rows.push_back(*row);
            rows.back().name = std::move(name);
        }
        return rows;
    }

    const std::string& error() const { return error_; }

  private:
    std::optional<ManifestRow> parseRow()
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
        // Taken untrimmed, unlike the other columns, so that checkName can report stray spaces
        // instead of silently changing the name the game asks for.
        row.name = std::string(fields[3]);
        const KindRule& rule = ruleFor(row.kind);
        // The order matters: checkName fills ranges_ and parseDetails fills row.details, and
        // checkDetails reads both. Evaluation stops at the first failure, so error_ holds that
        // step's message.
        if (!checkName(row.name, rule) || !parseSize(trim(fields[1]), rule, row) ||
            !parseDetails(trim(fields[2]), rule, row) || !checkDetails(row)) {
            return std::nullopt;
        }
        return row;
    }

    // Returns false so that a check can record its message and fail in one return statement.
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
            return reject("the name '" + name +
                          "' holds a printf pattern: write its numbers as {FIRST..LAST}");
        }
        std::string why;
        const auto ranges = findRanges(name, why);
        if (!ranges) return reject("the name '" + name + "' " + why);
        ranges_ = *ranges;
        std::size_t count = 1;
        for (const NumberRange& r : ranges_) {
            count *= static_cast<std::size_t>(r.last - r.first + 1);
            // Tested after each group, so the product is at most 10000 times 1000 before the loop
            // gives up and cannot wrap. {1..100}{1..100} makes exactly 10000 names and passes.
            if (count > kMaxNamesPerRow) {
                return reject("the name '" + name + "' stands for more than " +
                              std::to_string(kMaxNamesPerRow) + " names");
            }
        }
        // Checking the name as written covers its expansions too, since numbers add neither
        // slashes nor dots. The ".." inside a group is harmless here because only a whole segment
        // equal to ".." is refused.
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
            // The '-' is compulsory, so a size given to a kind that ignores it is reported; width
            // and height then keep their default 0.
            if (size != "-") return reject("a " + std::string(rule.name) + " row takes no size: write '-'");
            return true;
        }
        // Splits at the first 'x'. In "64x32x1" the second part is "32x1", which parseInt refuses
        // because of the text left over.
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
            // Only the first '=' separates, so a value may hold more of them: "say=a=b" has the
            // value "a=b". A ';' always ends the pair and cannot be part of a value.
            const auto eq = pair.find('=');
            if (eq == std::string::npos) return reject("detail '" + pair + "' is not key=value");
            const std::string key(trim(std::string_view(pair).substr(0, eq)));
            const std::string value(trim(std::string_view(pair).substr(eq + 1)));
            if (std::find(rule.keys.begin(), rule.keys.end(), key) == rule.keys.end() || key.empty()) {
                return reject("a " + std::string(rule.name) + " row has no detail '" + key + "'");
            }
            if (value.empty()) return reject("detail '" + key + "' has no value");
            // emplace leaves an existing entry alone and reports false, which is what reveals a
            // repeated key.
            if (!row.details.emplace(key, value).second) return reject("detail '" + key + "' is given twice");
        }
        return true;
    }

    // The low bound is excluded and the high one included: with 0 and 60, "0" fails and "60"
    // passes. An absent detail passes, so a caller that requires one must test for it separately.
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
        // Absence is fine because files() derives a default name from the row's own name.
        if (it == row.details.end()) return true;
        // All rows of a numbered row share the same details, so one explicit file name would be
        // claimed by each of them. The defaults differ with each row's name.
        if (!ranges_.empty()) {
            return reject("a numbered row cannot name its '" + std::string(key) +
                          "': each of its files follows its own name");
        }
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
            // Voice rows pass without a test here, as parseDetails has already refused "seconds"
            // for them.
            return checkNumber(row, "seconds", 0.0, kMaxSoundSeconds);
        case AssetKind::Skeleton:
            return checkSkeleton(row);
        case AssetKind::Particle:
            return checkParticle(row);
        case AssetKind::Font: {
            const std::string from = row.detail("from");
            // A missing "from" reads as an empty string, so this test makes the detail compulsory.
            // It is not among the names files() returns, hence no checkFileDetail and no ban on
            // numbered rows.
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
            // The last colon separates, so a name may contain colons: "run:fast:0.5" is the
            // animation "run:fast" of half a second. A colon at position 0 means the name is
            // missing.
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
            // A slot without a colon is just a name; slots() gives it alpha 1. Unlike animation
            // seconds, an alpha of exactly 0 is allowed.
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
        // "emit" has no default: when it is missing, detail() returns an empty string, which fails
        // here too.
        if (emit != "burst" && emit != "continuous")
            return reject("a particle row needs emit=burst or emit=continuous");
        // Needed on its own because checkNumber lets a missing duration through. A continuous
        // particle may leave it out, but a duration it does give is still range-checked.
        if (emit == "burst" && !row.details.contains("duration")) {
            return reject("a burst needs duration=<seconds>");
        }
        if (!checkNumber(row, "duration", 0.0, kMaxSoundSeconds) ||
            !checkFileDetail(row, "texture", ".png")) {
            return false;
        }
        if (row.details.contains("count")) {
            // parseInt rather than checkNumber, so that a fraction such as "2.5" is refused.
            const auto count = parseInt(row.detail("count"));
            if (!count || *count < 1 || *count > kMaxParticles) {
                return reject("detail 'count' must be a whole number from 1 to " +
                              std::to_string(kMaxParticles));
            }
        }
        return true;
    }

    // A view, not a copy: the line must outlive the parser. The rows it returns own their strings.
    std::string_view text_;
    int line_;
    std::string error_;
    // Set by checkName and empty for a plain row. parse() uses it to expand the row and
    // checkFileDetail to refuse shared file names.
    std::vector<NumberRange> ranges_;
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
    // Returns a copy either way, so the result does not depend on the lifetime of the fallback or
    // of the row.
    const auto it = details.find(key);
    return it == details.end() ? std::string(fallback) : it->second;
}

double ManifestRow::number(std::string_view key, double fallback) const
{
    const auto it = details.find(key);
    if (it == details.end()) return fallback;
    // Text that does not parse as a number also gives the fallback, just like a missing detail.
    return parseNumber(it->second).value_or(fallback);
}

std::vector<std::string> ManifestRow::list(std::string_view key) const { return splitList(detail(key), ','); }

std::vector<ManifestAnimation> ManifestRow::animations() const
{
    std::vector<ManifestAnimation> result;
    for (const std::string& item : list("anims")) {
        const auto colon = item.rfind(':');
        // Rows from RowParser have a colon and valid seconds in each item, as checkSkeleton saw to
        // it. The skip and the 0.0 default matter only for a row filled in some other way.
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
        // "body,glow:0.5" gives body with alpha 1 and glow with alpha 0.5.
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
    // Keeps the trailing slash, so it can be put straight before a file name, and is empty for a
    // name without a folder.
    const std::string folder = name.find('/') == std::string::npos ? "" : name.substr(0, name.rfind('/') + 1);
    if (kind == AssetKind::Skeleton) {
        // Atlas and page names are full pack paths: an explicit one is used as written, without
        // the row's folder, and the default keeps the folder through stem(). "chars/hero.json"
        // gives "chars/hero.atlas" and "chars/hero.png". A particle texture is different, as its
        // folder is always put in front: "fx/spark.plist" gives "fx/spark_particle.png".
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
    manifest.parseInto(text, std::string(origin));
    return manifest;
}

void Manifest::addError(int line, std::string message, const std::string& origin)
{
    errors_.push_back({line, std::move(message), origin});
}

// Appends to what the manifest already holds. load() calls it once per file, so byFile_ spans the
// whole folder and clashes between files are found, while line numbers restart at 1 for each file.
void Manifest::parseInto(std::string_view text, const std::string& origin)
{
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so reported numbers match the file
        // in an editor.
        ++lineNumber;
        // For files with CRLF line ends; the '\r' would otherwise become part of the name, the
        // last column, and spoil its extension check.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view content = trim(line);
        if (content.empty() || content.front() == '#') continue;

        // Gets the line, not the trimmed content: trimming would hide trailing tabs and spaces,
        // which the column split and the name check need to see.
        RowParser parser(line, lineNumber);
        std::vector<ManifestRow> rows = parser.parse();
        if (rows.empty()) {
            addError(lineNumber, parser.error(), origin);
            continue;
        }
        // A numbered row goes in whole or not at all.
        std::vector<std::string> files;
        for (const ManifestRow& row : rows)
            for (std::string& f : row.files())
                files.push_back(std::move(f));
        // Compares companion files as well as row names, so an image row for "hero.png" clashes
        // with an earlier skeleton "hero.json" whose page defaults to that name.
        const auto clash = std::find_if(files.begin(), files.end(),
                                        [&](const std::string& f) { return byFile_.contains(f); });
        if (clash != files.end()) {
            const ManifestRow& first = rows_[byFile_.find(*clash)->second];
            addError(lineNumber,
                     "'" + *clash + "' is already listed on line " + std::to_string(first.line) +
                         (first.origin == origin ? std::string() : " of " + first.origin),
                     origin);
            continue;
        }
        for (ManifestRow& row : rows) {
            row.origin = origin;
            // rows_.size() is the index this row is about to get, so the names must be entered
            // before push_back. The move would also leave nothing dependable for files() to work
            // from.
            for (const std::string& f : row.files())
                byFile_.emplace(f, rows_.size());
            rows_.push_back(std::move(row));
        }
    }
}

Manifest Manifest::load(const std::string& path)
{
    namespace fs = std::filesystem;
    Manifest manifest;
    std::error_code ec;
    std::vector<fs::path> files;
    // With an error code a missing path yields false instead of throwing. It is then treated as a
    // single file, and readFile supplies the error message.
    if (fs::is_directory(path, ec)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(path, ec))
            if (entry.path().extension() == ".manifest") files.push_back(entry.path());
        // Directory order is unspecified. Sorting fixes the order of rows and decides which of two
        // clashing files keeps its entry and which is reported.
        std::sort(files.begin(), files.end());
        if (files.empty()) manifest.addError(0, "the folder holds no .manifest files", path);
    } else {
        files.emplace_back(path);
    }
    for (const fs::path& file : files) {
        std::vector<std::uint8_t> bytes;
        if (std::string problem = engine::readFile(file.string(), engine::FileKind::Manifest, bytes);
            !problem.empty()) {
            manifest.addError(0, problem, file.string());
            continue;
        }
        manifest.parseInto(std::string(bytes.begin(), bytes.end()), file.string());
    }
    return manifest;
}

std::vector<std::string> Manifest::errorLines() const
{
    std::vector<std::string> lines;
    for (const ManifestError& e : errors_) {
        lines.push_back(e.origin + ":" + std::to_string(e.line) + ": " + e.message);
    }
    return lines;
}

const ManifestRow* Manifest::find(std::string_view fileName) const
{
    const auto it = byFile_.find(fileName);
    // Points into rows_, so it is valid only while this manifest lives and its rows stay
    // unchanged.
    return it == byFile_.end() ? nullptr : &rows_[it->second];
}

bool Manifest::hasPattern(std::string_view pattern) const
{
    // The match is on exact text: "Hair_%d.png" does not find a row whose pattern is
    // "Hair_%02d.png", although the two can produce some equal names.
    return std::any_of(rows_.begin(), rows_.end(),
                       [pattern](const ManifestRow& r) { return r.pattern == pattern; });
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
