// Every asset name the game's sources spell out is in the manifest, so a misspelt name fails
// here rather than as a missing picture or voice on a device. The rules (plain names, printf
// patterns against numbered rows, "// assets A..B" and "// not an asset" comments) are those
// of assets/manifest/README.md.

#include "tools/placeholders/Manifest.hpp"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A string literal of a source, with the comment that ends its line.
struct Literal {
    std::string text;
    // Starts at its "//" and is empty when the line has none. A joined literal keeps the comment
    // and position of its first piece.
    std::string lineComment;
    std::string where;  // file:line
};

// The string literals of C++ source text, escapes resolved and adjacent literals joined;
// comments and character literals are skipped.
std::vector<Literal> literalsOf(const std::string& src, const std::string& file)
{
    std::vector<Literal> out;
    // Called with the index of the closing quote, so a "//" inside that literal is not taken for
    // the comment.
    const auto commentOfLine = [&src](std::size_t pos) {
        const std::size_t end = src.find('\n', pos);
        const std::string rest = src.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        const std::size_t slashes = rest.find("//");
        return slashes == std::string::npos ? std::string() : rest.substr(slashes);
    };
    int line = 1;
    bool joinNext = false;
    for (std::size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            const std::size_t end = src.find('\n', i);
            if (end == std::string::npos) break;
            // Stops one short of the newline, so the loop's own increment lands on it and the line
            // count stays right.
            i = end - 1;
            joinNext = false;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            const std::size_t end = src.find("*/", i + 2);
            if (end == std::string::npos) break;
            // The jump past the comment skips its newlines, so they are counted here; otherwise
            // the line numbers of later literals would be too low.
            for (std::size_t k = i; k < end; ++k)
                line += src[k] == '\n' ? 1 : 0;
            i = end + 1;
        } else if (c == '\'') {
            // Jumps from the opening quote to the closing one: two characters on for 'x', three
            // for '\n'. Without this a '"' character would seem to open a string.
            i += src[i + 1] == '\\' ? 3u : 2u;
        } else if (c == '"') {
            std::string text;
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] != '\\') {
                    text += src[i];
                    continue;
                }
                // Takes the character after the backslash at once, so an escaped quote does not
                // end the literal. Apart from n and t, an escaped character stands for itself.
                const char e = src[++i];
                text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            }
            // Newlines and blanks leave joinNext set, so pieces on successive lines join as well:
            // "Bath_Tub_" "1.png" becomes the single entry Bath_Tub_1.png, which is what the
            // manifest must hold.
            if (joinNext && !out.empty()) {
                out.back().text += text;
            } else {
                out.push_back({text, commentOfLine(i), file + ":" + std::to_string(line)});
            }
            joinNext = true;
            continue;
        } else if (c != ' ' && c != '\t') {
            // Other code between two literals, such as the comma of a list, ends the run, so the
            // next literal becomes an entry of its own.
            joinNext = false;
        }
    }
    return out;
}

bool namesAnAsset(const std::string& text)
{
    static constexpr std::array<const char*, 9> kExtensions = {".png",  ".jpg",   ".mp3",   ".wav", ".ogg",
                                                               ".json", ".atlas", ".plist", ".ttf"};
    // The size test asks for at least one character before the extension, so a bare ".png" used as
    // a suffix in code is not taken for a name. The comparison is case-sensitive.
    for (const char* ext : kExtensions)
        if (text.size() > std::string_view(ext).size() && text.ends_with(ext)) return true;
    return false;
}

// One entry of a "// assets" comment: the numbers FIRST..LAST of a %d, or the words of a %s.
struct AnnotatedValues {
    // The default 0..-1 is an empty range: an entry of words adds no numbers when expand() runs
    // its number loop.
    int first = 0;
    int last = -1;
    std::vector<std::string> words;  // empty for a range
};

// The entries of a "// assets 1..4, pose|pose_2" comment, one per conversion; nullopt without one.
std::optional<std::vector<AnnotatedValues>> annotatedValues(const std::string& comment)
{
    // The comment must begin with "// assets". Items hold no blanks or commas, and text after the
    // list is ignored, so "// assets 1..4 for the hair" gives just 1..4.
    static const std::regex annotation(R"(^//\s*assets\s+([^\s,]+(?:\s*,\s*[^\s,]+)*))");
    static const std::regex range(R"((\d+)\.\.(\d+))");
    std::smatch m;
    if (!std::regex_search(comment, m, annotation)) return std::nullopt;
    std::vector<AnnotatedValues> entries;
    std::stringstream list(m[1].str());
    for (std::string item; std::getline(list, item, ',');) {
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        AnnotatedValues values;
        std::smatch r;
        // The whole item must have the form N..M to be a range. Anything else is split at '|', so
        // "1|2" is two words and can fill only a %s.
        if (std::regex_match(item, r, range)) {
            values.first = std::stoi(r[1].str());
            values.last = std::stoi(r[2].str());
        } else {
            std::stringstream words(item);
            for (std::string w; std::getline(words, w, '|');)
                values.words.push_back(w);
        }
        entries.push_back(values);
    }
    return entries;
}

// Every name of a pattern whose conversions (%d, %i, %0Nd, %s) take the given entries in
// order; empty when the entries do not fit the conversions one by one.
std::vector<std::string> expand(const std::string& pattern, const std::vector<AnnotatedValues>& entries)
{
    static const std::regex conversion(R"(%(0?\d*)([dis]))");
    // Begins with one empty name so that the first conversion has a head to extend. For
    // "Bath_%s_%d.png" with Tub and 1..1 the list goes from "" to "Bath_Tub" to "Bath_Tub_1", and
    // the tail ".png" is added at the end.
    std::vector<std::string> names{""};
    std::size_t pos = 0;
    std::size_t k = 0;
    for (auto it = std::sregex_iterator(pattern.begin(), pattern.end(), conversion);
         it != std::sregex_iterator(); ++it, ++k) {
        if (k >= entries.size()) return {};
        const AnnotatedValues& values = entries[k];
        std::vector<std::string> choices = values.words;
        // A %s needs words and a number conversion needs a range; a mismatch rejects the whole
        // pattern.
        if ((*it)[2].str() == "s" ? choices.empty() : !choices.empty()) return {};
        const std::string flags = (*it)[1].str();
        const int width = flags.empty() ? 0 : std::stoi(flags);
        // Does nothing for an entry of words. A reversed range such as 4..1 gives no choices
        // either, which leaves the result empty and makes checkLiteral() report the comment.
        for (int n = values.first; n <= values.last; ++n) {
            std::string number = std::to_string(n);
            // %02d turns 1 into "01", while 10 already fills the width and stays as it is.
            if (flags.starts_with('0') && static_cast<int>(number.size()) < width)
                number.insert(0, static_cast<std::size_t>(width) - number.size(), '0');
            choices.push_back(number);
        }
        const std::string before = pattern.substr(pos, static_cast<std::size_t>(it->position()) - pos);
        // Each name so far is combined with each choice, so ranges of 3 and 2 values give 6 names.
        std::vector<std::string> next;
        for (const std::string& head : names)
            for (const std::string& choice : choices)
                next.push_back(head + before + choice);
        names = std::move(next);
        pos = static_cast<std::size_t>(it->position() + it->length());
    }
    // Rejects entries left over without a conversion, and a '%' after the last conversion that the
    // regex did not recognise.
    if (k != entries.size() || pattern.find('%', pos) != std::string::npos) return {};
    for (std::string& n : names)
        n += pattern.substr(pos);
    return names;
}

// What is wrong with one literal, or "" when it is fine.
std::string checkLiteral(const Literal& lit, const assets::Manifest& manifest)
{
    if (lit.lineComment.find("not an asset") != std::string::npos) return {};
    // Without a '%' the text is a plain name and must be in the manifest exactly as written.
    if (lit.text.find('%') == std::string::npos) {
        return manifest.contains(lit.text) ? "" : "\"" + lit.text + "\" is not in assets/manifest";
    }
    // The comment takes precedence over the manifest's numbered rows. "Odd_%d.png" with 1..1
    // passes although Odd has no numbered row, and "Hair_%d.png" with 1..4 fails on Hair_4.png
    // although Hair_{1..3} is one.
    if (const auto entries = annotatedValues(lit.lineComment)) {
        const std::vector<std::string> names = expand(lit.text, *entries);
        // Has to be caught here: the loop below would find nothing missing in an empty list and
        // let the literal pass.
        if (names.empty()) {
            return "\"" + lit.text +
                   "\": its \"// assets\" comment needs one entry per conversion (FIRST..LAST "
                   "for a %d, WORD|WORD for a %s)";
        }
        // Reports the first missing name only, so one literal gives at most one problem.
        for (const std::string& name : names)
            if (!manifest.contains(name))
                return "\"" + name + "\" (of \"" + lit.text + "\") is not in assets/manifest";
        return {};
    }
    // The number format counts too: against the row F_{01..02}.png, "F_%02d.png" matches and
    // "F_%d.png" does not.
    if (manifest.hasPattern(lit.text)) return {};
    return "\"" + lit.text +
           "\" is no numbered row of assets/manifest (write its range as {FIRST..LAST}, or give the code's "
           "range "
           "in a \"// assets FIRST..LAST\" comment on its line)";
}

// Reads each .cpp and .hpp below game/, at any depth, and keeps the literals that end like an
// asset file. Their positions are relative to the source directory, for short failure messages.
std::vector<Literal> gameAssetLiterals()
{
    std::vector<Literal> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(BRIDAL_SOURCE_DIR) / "game")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".hpp") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string rel = fs::relative(entry.path(), BRIDAL_SOURCE_DIR).string();
        for (Literal& lit : literalsOf(text.str(), rel))
            if (namesAnAsset(lit.text)) found.push_back(std::move(lit));
    }
    return found;
}

TEST(AssetNames, EveryNameAndPatternOfTheGameIsInTheManifest)
{
    const assets::Manifest manifest = assets::Manifest::load(BRIDAL_ASSET_MANIFEST);
    ASSERT_TRUE(manifest.errors().empty()) << manifest.errorLines().front();
    const std::vector<Literal> literals = gameAssetLiterals();
    // Guards against a test that passes because it looked at nothing, for example after the
    // sources moved or the scanner broke.
    ASSERT_GT(literals.size(), 100u) << "the scan of game/ found too few names to be working";
    // ADD_FAILURE does not stop the test, so one run lists every bad literal.
    for (const Literal& lit : literals)
        if (const std::string problem = checkLiteral(lit, manifest); !problem.empty())
            ADD_FAILURE() << lit.where << ": " << problem;
}

// The checker on its own: each rule, against a small manifest.
TEST(AssetNames, EachRuleCatchesItsKindOfMistake)
{
    // Odd_1 and Odd_3 are separate plain rows with a gap between them, so "Odd_%d.png" has no
    // numbered row and 1..3 fails on Odd_2.png.
    const assets::Manifest manifest = assets::Manifest::parse("image\t4x4\t-\tBath_Tub_1.png\n"
                                                              "image\t4x4\t-\tHair_{1..3}.png\n"
                                                              "image\t4x4\t-\tF_{01..02}.png\n"
                                                              "image\t4x4\t-\tOdd_1.png\n"
                                                              "image\t4x4\t-\tOdd_3.png\n");
    struct Case {
        const char* source;
        bool fine;
    };
    // The misspelt Bath_Tub_l.png ends in a letter l in place of the digit 1.
    const Case cases[] = {
        {R"(auto a = "Bath_Tub_1.png";)", true},
        {R"(auto a = "Bath_Tub_l.png";)", false},
        {R"(auto a = "Bath_Tub_" "1.png";)", true},
        {R"(// "Bath_Tub_l.png" in a comment
            auto a = 1;)",
         true},
        {R"(/* "Bath_Tub_l.png" */ auto a = 1;)", true},
        {R"(auto a = "Hair_%d.png";)", true},
        {R"(auto a = "Hiar_%d.png";)", false},
        {R"(auto a = "F_%02d.png";)", true},
        {R"(auto a = "F_%d.png";)", false},
        {R"(auto a = "Odd_%d.png";)", false},
        {R"(auto a = "Odd_%d.png";  // assets 1..1)", true},
        {R"(auto a = "Odd_%d.png";  // assets 1..3)", false},
        {R"(auto a = "Hair_%d.png";  // assets 1..4)", false},
        {R"(auto a = "Hair_%d_%d.png";  // assets 1..3)", false},
        {R"(auto a = "%s.png";)", false},
        {R"(auto a = "Bath_%s_%d.png";  // assets Tub, 1..1)", true},
        {R"(auto a = "Hair_%s.png";  // assets 1|2|3)", true},
        {R"(auto a = "Hair_%s.png";  // assets 1|2|4)", false},
        {R"(auto a = "Hair_%s.png";  // assets 1..3)", false},
        {R"(auto a = "Hair_%d.png";  // assets 1|2)", false},
        {R"(auto a = "PhotoSave_Save.png";  // not an asset)", true},
    };
    for (const Case& c : cases) {
        const std::vector<Literal> lits = literalsOf(c.source, "case");
        std::string problems;
        // Takes the same path as the scan of game/: literalsOf, namesAnAsset, checkLiteral. A
        // source with no asset literal, such as a name inside a comment, leaves problems empty and
        // so counts as fine.
        for (const Literal& lit : lits)
            if (namesAnAsset(lit.text)) problems += checkLiteral(lit, manifest);
        EXPECT_EQ(problems.empty(), c.fine) << c.source << "\n" << problems;
    }
}

}  // namespace
