/*
 * Checks how asset manifest text becomes rows and errors. Tables of good and bad rows cover the
 * format of one row; the single tests cover numbered names, folders, companion files and skeleton
 * lists. Most of them parse text held in the test, while the folder test writes temporary files
 * and the fuzz test replays stored inputs through the same invariant check as the fuzz target. The
 * last two read the committed manifest and are built only when its path is defined.
 */
#include "tools/placeholders/Manifest.hpp"

#include "tests/tools/fuzz/ManifestInvariants.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace assets {
namespace {

// One manifest line and what it must parse to. Kinds that take no size, written "-", are expected
// to read back as 0 by 0.
struct GoodRow {
    const char* text;
    AssetKind kind;
    int width, height;
    const char* name;
    const char* key;  // a detail to read back ("" for none)
    const char* value;
};

// Short case names in test listings.
void PrintTo(const GoodRow& c, std::ostream* os) { *os << c.name; }

class ManifestGoodRow : public testing::TestWithParam<GoodRow> {};

TEST_P(ManifestGoodRow, ParsesKindSizeDetailsAndName)
{
    const GoodRow& c = GetParam();
    const Manifest m = Manifest::parse(c.text);
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(m.errors().empty()) << m.errorLines().front();
    ASSERT_EQ(m.rows().size(), 1u);
    const ManifestRow& row = m.rows().front();
    EXPECT_EQ(row.kind, c.kind);
    EXPECT_EQ(row.width, c.width);
    EXPECT_EQ(row.height, c.height);
    EXPECT_EQ(row.name, c.name);
    if (*c.key) {
        EXPECT_EQ(row.detail(c.key), c.value);
    }
}

// Some rows pin down the splitting. A run of tabs counts as one separator, so the sub/dir row
// still has four columns; spaces inside a name stay; a final carriage return is dropped. Details
// are split at ";" and not at ",", so "Let's go, now!" and "a, b" read back whole.
INSTANTIATE_TEST_SUITE_P(
    Rows, ManifestGoodRow,
    testing::Values(
        GoodRow{"image\t1280x768\t-\tBath_Bg_Ipad.png", AssetKind::Image, 1280, 768, "Bath_Bg_Ipad.png", "",
                ""},
        GoodRow{"image\t100x120\t-\tIndication Hand.png", AssetKind::Image, 100, 120, "Indication Hand.png",
                "", ""},
        GoodRow{"image\t\t\t8x8\t\t-\t\tsub/dir/a b.png", AssetKind::Image, 8, 8, "sub/dir/a b.png", "", ""},
        GoodRow{"effect\t-\tseconds=1.56\tshampoo conditioner rub.mp3", AssetKind::Effect, 0, 0,
                "shampoo conditioner rub.mp3", "seconds", "1.56"},
        GoodRow{"voice\t-\t-\tWow! she feels so fresh after this bath. Thank you so much.mp3",
                AssetKind::Voice, 0, 0, "Wow! she feels so fresh after this bath. Thank you so much.mp3", "",
                ""},
        GoodRow{"voice\t-\tsay=Let's go, now!\tStory.mp3", AssetKind::Voice, 0, 0, "Story.mp3", "say",
                "Let's go, now!"},
        GoodRow{"music\t-\t-\tlevel screen.mp3", AssetKind::Music, 0, 0, "level screen.mp3", "", ""},
        GoodRow{"skeleton\t400x720\tanims=Idle:3; slots=a, b\tmain.json", AssetKind::Skeleton, 400, 720,
                "main.json", "slots", "a, b"},
        GoodRow{"particle\t-\temit=burst; duration=0.3; count=60\tToolCompleteParticle.plist",
                AssetKind::Particle, 0, 0, "ToolCompleteParticle.plist", "count", "60"},
        GoodRow{"particle\t-\temit=continuous\tBathShower.plist", AssetKind::Particle, 0, 0,
                "BathShower.plist", "emit", "continuous"},
        GoodRow{"font\t-\tfrom=DejaVuSans.ttf\tbubble_sharp.ttf", AssetKind::Font, 0, 0, "bubble_sharp.ttf",
                "from", "DejaVuSans.ttf"},
        GoodRow{"image\t4x4\t-\tCRLF.png\r", AssetKind::Image, 4, 4, "CRLF.png", "", ""}));

// A line that must be refused, with enough of the error text to tell which rule refused it.
struct BadRow {
    const char* text;
    const char* message;  // a part of the error
};

void PrintTo(const BadRow& c, std::ostream* os)
{
    // Shows a tab as " | " and other control characters as "?", so a case stays on one line of the
    // listing. The cast matters where char is signed: bytes from 0x80 up would be negative and
    // count as control characters.
    for (const char* p = c.text; *p; ++p) {
        *os << (*p == '\t'                              ? std::string(" | ")
                : static_cast<unsigned char>(*p) < 0x20 ? "?"
                                                        : std::string(1, *p));
    }
}

class ManifestBadRow : public testing::TestWithParam<BadRow> {};

TEST_P(ManifestBadRow, IsReportedWithItsLineAndSkipped)
{
    const BadRow& c = GetParam();
    const std::string text =
        std::string("# comment\nimage\t4x4\t-\tbefore.png\n") + c.text + "\nimage\t4x4\t-\tafter.png\n";
    const Manifest m = Manifest::parse(text, "m");
    ASSERT_EQ(m.errors().size(), 1u);
    EXPECT_EQ(m.errors().front().line, 3);
    EXPECT_NE(m.errors().front().message.find(c.message), std::string::npos) << m.errors().front().message;
    // rfind with position 0 tests for a prefix: the origin given to parse, then the line number.
    EXPECT_EQ(m.errorLines().front().rfind("m:3: ", 0), 0u);
    ASSERT_EQ(m.rows().size(), 2u);
    EXPECT_EQ(m.rows()[0].name, "before.png");
    EXPECT_EQ(m.rows()[1].name, "after.png");
    EXPECT_EQ(m.rows()[1].line, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ManifestBadRow,
    testing::Values(
        BadRow{"image 4x4 - spaces.png", "4 tab-separated columns"},
        BadRow{"image\t4x4\tspaces.png", "4 tab-separated columns"},
        BadRow{"picture\t4x4\t-\ta.png", "unknown kind 'picture'"},
        BadRow{"image\t4\t-\ta.png", "WIDTHxHEIGHT"}, BadRow{"image\t0x4\t-\ta.png", "WIDTHxHEIGHT"},
        BadRow{"image\t5000x4\t-\ta.png", "WIDTHxHEIGHT"}, BadRow{"effect\t4x4\t-\ta.mp3", "takes no size"},
        BadRow{"image\t4x4\t-\ta.jpg", "must end with .png"},
        BadRow{"image\t4x4\t-\tItem%d.png", "write its numbers as {FIRST..LAST}"},
        BadRow{"image\t4x4\t-\tItem_{1.3}.png", "not a range"},
        BadRow{"image\t4x4\t-\tItem_{1..3.png", "not a range"},
        BadRow{"image\t4x4\t-\tItem_1..3}.png", "not a range"},
        BadRow{"image\t4x4\t-\tItem_{a..c}.png", "whole numbers"},
        BadRow{"image\t4x4\t-\tItem_{-1..3}.png", "whole numbers"},
        BadRow{"image\t4x4\t-\tItem_{5..3}.png", "does not count up"},
        BadRow{"image\t4x4\t-\tItem_{1..5000}.png", "does not count up"},
        BadRow{"image\t4x4\t-\tItem_{1..999}_{1..999}.png", "more than 10000 names"},
        BadRow{"particle\t-\temit=continuous; texture=t.png\tp_{1..2}.plist", "cannot name its 'texture'"},

        BadRow{"image\t4x4\t-\t../outside.png", "'..'"}, BadRow{"image\t4x4\t-\t/etc/a.png", "absolute"},
        BadRow{"image\t4x4\t-\t a.png", "leading or trailing spaces"},
        BadRow{"image\t4x4\t-\ta\x01b.png", "control character"},
        BadRow{"image\t4x4\tseconds=2\ta.png", "no detail 'seconds'"},
        BadRow{"effect\t-\tseconds\ta.mp3", "not key=value"},
        BadRow{"effect\t-\tseconds=soon\ta.mp3", "must be a number"},
        BadRow{"effect\t-\tseconds=-1\ta.mp3", "must be a number"},
        BadRow{"effect\t-\tseconds=1; seconds=2\ta.mp3", "given twice"},
        BadRow{"skeleton\t4x4\tslots=a\ts.json", "needs anims"},
        BadRow{"skeleton\t4x4\tanims=Idle\ts.json", "name:seconds"},
        BadRow{"skeleton\t4x4\tanims=Idle:0\ts.json", "name:seconds"},
        BadRow{"skeleton\t4x4\tanims=Idle:1; slots=a:1.5\ts.json", "name:alpha"},
        BadRow{"skeleton\t4x4\tanims=Idle:1; slots=a:dim\ts.json", "name:alpha"},
        BadRow{"skeleton\t4x4\tanims=Idle:1; slots=:0.5\ts.json", "name:alpha"},
        BadRow{"skeleton\t4x4\tanims=Idle:1; atlas=s.txt\ts.json", "must end with .atlas"},
        BadRow{"particle\t-\tduration=1\tp.plist", "emit=burst or emit=continuous"},
        BadRow{"particle\t-\temit=burst\tp.plist", "needs duration"},
        BadRow{"particle\t-\temit=continuous; count=0\tp.plist", "count"},
        BadRow{"font\t-\t-\tf.ttf", "needs from="},
        BadRow{"image\t4x4\t-\tbefore.png", "already listed on line 2"}));

// A numbered row stands for one row per number, each with the row's kind, size and details,
// and keeps its printf pattern so code patterns can be checked against it.
TEST(Manifest, NumberedRowStandsForOneRowPerNumber)
{
    struct Case {
        const char* name;
        std::vector<std::string> names;
        const char* pattern;
    };
    // A leading zero in the first number sets the width: {08..10} gives 08, 09, 10 and the pattern
    // %02d. With two ranges the right one runs fastest, so N_1_1 comes before N_2_0. A range of
    // one number still has a pattern.
    const Case cases[] = {
        {"Hair_{1..3}.png", {"Hair_1.png", "Hair_2.png", "Hair_3.png"}, "Hair_%d.png"},
        {"{9..11} a.png", {"9 a.png", "10 a.png", "11 a.png"}, "%d a.png"},
        {"F_{08..10}.png", {"F_08.png", "F_09.png", "F_10.png"}, "F_%02d.png"},
        {"N_{1..2}_{0..1}.png", {"N_1_0.png", "N_1_1.png", "N_2_0.png", "N_2_1.png"}, "N_%d_%d.png"},
        {"One_{4..4}.png", {"One_4.png"}, "One_%d.png"},
    };
    for (const Case& c : cases) {
        const Manifest m =
            Manifest::parse(std::string("image\t8x6\t-\t") + c.name + "\nimage\t4x4\t-\tafter.png\n");
        ASSERT_TRUE(m.errors().empty()) << m.errorLines().front();
        // One more than the generated names, for after.png. It must hold before the loop indexes
        // the rows.
        ASSERT_EQ(m.rows().size(), c.names.size() + 1) << c.name;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            const ManifestRow& row = m.rows()[i];
            EXPECT_EQ(row.name, c.names[i]) << c.name;
            EXPECT_EQ(row.pattern, c.pattern) << c.name;
            EXPECT_EQ(row.width, 8);
            EXPECT_EQ(row.line, 1);
            EXPECT_TRUE(m.contains(c.names[i]));
        }
        EXPECT_TRUE(m.hasPattern(c.pattern)) << c.name;
        // A row without a range has an empty pattern.
        EXPECT_EQ(m.rows().back().pattern, "");
        EXPECT_EQ(m.rows().back().line, 2);
    }
    // Each generated skeleton brings its own .atlas and .png, so two numbers give six files.
    const Manifest skeletons = Manifest::parse("skeleton\t4x4\tanims=Idle:1\tc/Girl_{1..2}.json\n");
    EXPECT_EQ(skeletons.fileNames(),
              (std::vector<std::string>{"c/Girl_1.json", "c/Girl_1.atlas", "c/Girl_1.png", "c/Girl_2.json",
                                        "c/Girl_2.atlas", "c/Girl_2.png"}));
    // The pattern covers the row's own name and not its companions: c/Girl_1.png is a file of the
    // manifest, yet c/Girl_%d.png is no pattern.
    EXPECT_FALSE(skeletons.hasPattern("c/Girl_%d.png"));
}

// A folder is read as one manifest, its *.manifest files in name order; a name listed in two
// files is reported in the second with the line and file of the first.
TEST(Manifest, FolderReadsItsManifestFilesInNameOrder)
{
    // The process id keeps test runs going on at the same time apart; remove_all then clears what
    // an earlier process with the same id may have left.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bridal-manifest-folder-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // load reads the file.
    const auto write = [&dir](const char* file, const char* text) { std::ofstream(dir / file) << text; };
    // b is written before a, so the order in which the files were made cannot pass for name order.
    write("b.manifest", "image\t4x4\t-\tb.png\nimage\t4x4\t-\tshared_{1..2}.png\n");
    write("a.manifest", "# first\nimage\t4x4\t-\ta.png\nimage\t4x4\t-\tshared_2.png\n");
    write("notes.txt", "image\t4x4\t-\tignored.png\n");
    const Manifest m = Manifest::load(dir.string());
    std::vector<std::string> names;
    for (const ManifestRow& row : m.rows())
        names.push_back(row.name);
    // One clash drops the whole numbered row: shared_2.png is already in a.manifest, so
    // shared_1.png is missing here too. The row in notes.txt is ignored because of its file name.
    EXPECT_EQ(names, (std::vector<std::string>{"a.png", "shared_2.png", "b.png"}));
    EXPECT_EQ(m.rows().back().origin, (dir / "b.manifest").string());
    ASSERT_EQ(m.errors().size(), 1u);
    EXPECT_EQ(m.errorLines().front(), (dir / "b.manifest").string() +
                                          ":2: 'shared_2.png' is already listed on line 3 of " +
                                          (dir / "a.manifest").string());

    std::filesystem::remove(dir / "a.manifest");
    std::filesystem::remove(dir / "b.manifest");
    const Manifest empty = Manifest::load(dir.string());
    ASSERT_EQ(empty.errors().size(), 1u);
    EXPECT_EQ(empty.errors().front().line, 0);
    EXPECT_NE(empty.errors().front().message.find("no .manifest files"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(Manifest, CompanionFilesBelongToTheirRow)
{
    // The first skeleton gets its companions by default: same folder and stem, with .atlas and
    // .png. The second names both with atlas= and page=. A particle's default image adds
    // "_particle" to the stem, so fx/Shower.plist brings fx/Shower_particle.png.
    const Manifest m =
        Manifest::parse("skeleton\t4x4\tanims=Idle:1\tchars/main.json\n"
                        "skeleton\t4x4\tanims=Idle:1; atlas=b.atlas; page=b_page.png\tbride.json\n"
                        "particle\t-\temit=continuous\tfx/Shower.plist\n");
    ASSERT_TRUE(m.errors().empty());
    EXPECT_EQ(m.fileNames(), (std::vector<std::string>{
                                 "chars/main.json", "chars/main.atlas", "chars/main.png", "bride.json",
                                 "b.atlas", "b_page.png", "fx/Shower.plist", "fx/Shower_particle.png"}));
    // Looking up a companion gives the row that owns it, so the name found is that of the
    // skeleton.
    ASSERT_NE(m.find("b_page.png"), nullptr);
    EXPECT_EQ(m.find("b_page.png")->name, "bride.json");
    // Names are matched with their folder; this file is listed as chars/main.atlas.
    EXPECT_FALSE(m.contains("main.atlas"));
}

TEST(Manifest, CompanionFileClashingWithAnotherRowIsReported)
{
    const Manifest m = Manifest::parse("image\t4x4\t-\tmain.png\nskeleton\t4x4\tanims=Idle:1\tmain.json\n");
    ASSERT_EQ(m.errors().size(), 1u);
    EXPECT_EQ(m.errors().front().line, 2);
    EXPECT_FALSE(m.contains("main.json"));
}

TEST(Manifest, SkeletonListsKeepTheirOrderAndDurations)
{
    // The space after a comma is optional: "Idle:3, Idle_EB:2.5,Look_smile:0.75" has both forms
    // and must give three clean names.
    const Manifest m =
        Manifest::parse("skeleton\t4x4\tanims=Idle:3, Idle_EB:2.5,Look_smile:0.75; bones=b1,b2\tm.json");
    ASSERT_EQ(m.rows().size(), 1u);
    const std::vector<ManifestAnimation> anims = m.rows().front().animations();
    ASSERT_EQ(anims.size(), 3u);
    EXPECT_EQ(anims[1].name, "Idle_EB");
    EXPECT_DOUBLE_EQ(anims[1].seconds, 2.5);
    EXPECT_DOUBLE_EQ(anims[2].seconds, 0.75);
    EXPECT_EQ(m.rows().front().list("bones"), (std::vector<std::string>{"b1", "b2"}));
}

TEST(Manifest, SlotsCarryTheirAuthoredAlpha)
{
    // Covers a slot with an alpha, one without, which gets 1.0, and one with spaces around the
    // colon, which are trimmed. An alpha of 0 is accepted, while the bad rows above refuse 1.5.
    const Manifest m =
        Manifest::parse("skeleton\t4x4\tanims=Idle:1; slots=Red_body:0.8, mask, G_red : 0\tm.json");
    // Checks for an error before taking the first one, as the row count could be wrong with no
    // error reported.
    ASSERT_EQ(m.rows().size(), 1u) << (m.errorLines().empty() ? "" : m.errorLines().front());
    const std::vector<ManifestSlot> slots = m.rows().front().slots();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0].name, "Red_body");
    EXPECT_DOUBLE_EQ(slots[0].alpha, 0.8);
    EXPECT_EQ(slots[1].name, "mask");
    EXPECT_DOUBLE_EQ(slots[1].alpha, 1.0);
    EXPECT_EQ(slots[2].name, "G_red");
    EXPECT_DOUBLE_EQ(slots[2].alpha, 0.0);
}

TEST(Manifest, MissingFileGivesOneErrorAndNoRows)
{
    const Manifest m = Manifest::load("/nonexistent/manifest");
    ASSERT_EQ(m.errors().size(), 1u);
    EXPECT_EQ(m.errors().front().line, 0);
    EXPECT_TRUE(m.rows().empty());
}

TEST(Manifest, FuzzSeedsAndCrashersKeepEveryFileInsideThePack)
{
    std::size_t replayed = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(MANIFEST_FUZZ_DIR) / folder)) {
            // .gitkeep only keeps an empty folder in the repository and is no fuzz input.
            if (!entry.is_regular_file() || entry.path().filename() == ".gitkeep") continue;
            // Binary mode passes the bytes on as they were stored, without newline translation.
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // An input may give rows, errors or both; an empty result means that no invariant was
            // broken.
            EXPECT_EQ(manifestInvariantBroken(Manifest::parse(text.str())), "") << entry.path();
            ++replayed;
        }
    }
    // Without this the test would pass with both folders empty.
    EXPECT_GT(replayed, 0u);
}

#ifdef BRIDAL_ASSET_MANIFEST
TEST(Manifest, CommittedManifestHasNoBadRows)
{
    const Manifest m = Manifest::load(BRIDAL_ASSET_MANIFEST);
    // Adds one failure per bad row, so a single run lists them all.
    for (const std::string& line : m.errorLines())
        ADD_FAILURE() << line;
    // Catches a manifest that parses without errors but has lost most of its rows.
    EXPECT_GT(m.rows().size(), 100u);
}

TEST(Manifest, CommittedTitleSkeletonHasTheTitleAnimations)
{
    const Manifest m = Manifest::load(BRIDAL_ASSET_MANIFEST);
    const ManifestRow* bride = m.find("main.json");
    // Stops before the row is dereferenced below.
    ASSERT_NE(bride, nullptr);
    EXPECT_TRUE(m.contains("main.atlas"));
    std::vector<std::string> names;
    for (const ManifestAnimation& a : bride->animations())
        names.push_back(a.name);
    // Asks only that these names are present, so the skeleton may have more animations, in any
    // order.
    for (const char* expected : {"Idle", "Idle_EB", "Happy", "Look_smile"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }
}
#endif

}  // namespace
}  // namespace assets
