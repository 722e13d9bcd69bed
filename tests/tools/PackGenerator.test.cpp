/*
 * Runs the pack generator over small manifests in a temporary folder and inspects what it leaves
 * there: pictures, sounds, a skeleton, particle plists and a font. The fixture gives a test its
 * own folder and options, and generate() parses a manifest and runs a generator built for that one
 * call, so repeated runs meet through the files in the folder. Several tests run twice, with an
 * edited manifest or a deleted file between the runs, and compare the counts in the report.
 */
#include "tools/placeholders/PackGenerator.hpp"

#include "tools/placeholders/PackIndex.hpp"
#include "tools/placeholders/Process.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <plist/plist++.h>
#include <png.h>
#include <simdjson.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace assets {
namespace {

// The parser skips the first line, so these nine lines give eight rows. Edits made with replaced()
// count on the first match being the intended row: "seconds=1" reaches the music row because the
// effect row says "seconds=0.25".
constexpr const char* kTinyManifest =
    "# a few rows of every kind; names with spaces, quotes and folders\n"
    "image\t30x20\t-\tsub dir/It's \"odd\".png\n"
    "effect\t-\tseconds=0.25\ttone.mp3\n"
    "voice\t-\t-\tsub dir/Say \"this\", it's fine.mp3\n"
    "music\t-\tseconds=1\tloop.mp3\n"
    "skeleton\t120x200\tanims=Idle:1.5, Tap_Smile:0.75; slots=eyes, mouth:0.4; bones=head\tgirl.json\n"
    "particle\t-\temit=burst; duration=0.4; count=30\tfx/Burst.plist\n"
    "particle\t-\temit=continuous\tStream.plist\n"
    "font\t-\tfrom=DejaVuSans.ttf\tbubble_sharp.ttf\n";
// Counts rows, not files: the skeleton stands for three files and a particle for two, so the eight
// rows name twelve files.
constexpr std::size_t kTinyRows = 8;

// A file that cannot be opened gives the same empty string as an empty file, so callers must check
// the size or the content.
std::string readText(const fs::path& path)
{
    // Opening at the end makes tellg() return the size to allocate; the seek back has to come
    // before the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

// Width and height stay 0 when the file could not be read, so a size check also proves that the
// read worked.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* at(int x, int y) const
    {
        // Rows lie one after another, four bytes to a pixel: in a picture 30 wide, at(2, 2) starts
        // at byte (2 * 30 + 2) * 4 = 248. The caller keeps x and y inside the picture.
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) *
                     4];
    }
};

Picture readPng(const fs::path& path)
{
    png_image image{};
    // libpng's simplified API checks this field, so it is set before the first call.
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    // Asking for RGBA makes libpng convert whatever the file holds. PNG_IMAGE_SIZE depends on the
    // format, so the format is set before the buffer is sized.
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    // Returns a fresh Picture instead of the half-filled one, so a failed decode leaves no pixels
    // behind.
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return {};
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

class PackGeneratorTest : public testing::Test {
  protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel test processes apart, and the suite and test names keep
        // tests of one process apart. The folder is not created here: that is left to the
        // generator.
        dir_ = fs::temp_directory_path() / ("placeholders-" + std::to_string(getpid()) + "-" +
                                            info->test_suite_name() + "-" + info->name());
        // Clears what an earlier process with the same id may have left, which would otherwise
        // look like the result of a first run.
        fs::remove_all(dir_);
        options_.outDir = dir_.string();
        options_.jobs = 2;
    }
    void TearDown() override { fs::remove_all(dir_); }

    GeneratorReport generate(const std::string& manifest = kTinyManifest)
    {
        const Manifest m = Manifest::parse(manifest);
        // A parse error is recorded but does not stop the run, so the checks that follow still
        // report what was made.
        EXPECT_TRUE(m.errors().empty());
        return PackGenerator(options_).run(m);
    }

    // Path and write time of the regular files in the pack. Comparing two of these maps shows
    // rewritten files as well as added and removed ones.
    std::map<std::string, fs::file_time_type> stamps() const
    {
        std::map<std::string, fs::file_time_type> result;
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            if (e.is_regular_file()) result[e.path().string()] = e.last_write_time();
        }
        return result;
    }

    fs::path dir_;
    GeneratorOptions options_;
};

TEST_F(PackGeneratorTest, ImagesHaveTheirSizeAnOpaqueFillAndADarkerBorder)
{
    const GeneratorReport report = generate();
    // front() on an empty list is undefined, hence the test before the first problem is added to
    // the message.
    EXPECT_EQ(report.written, kTinyRows) << (report.problems.empty() ? "" : report.problems.front());
    const Picture p = readPng(dir_ / "sub dir/It's \"odd\".png");
    ASSERT_EQ(p.width, 30);
    ASSERT_EQ(p.height, 20);
    // Starts at byte 3 and steps by 4, which visits the alpha bytes alone.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4)
        ASSERT_EQ(p.rgba[i], 255);
    const auto brightness = [](const std::uint8_t* px) { return px[0] + px[1] + px[2]; };
    // Column 1 must belong to the border and column 2 to the fill, so these two checks fix the
    // left border of this picture at two pixels.
    EXPECT_LT(brightness(p.at(0, 0)), brightness(p.at(2, 2)));
    EXPECT_LT(brightness(p.at(1, 10)), brightness(p.at(2, 10)));
}

TEST_F(PackGeneratorTest, SoundsWithoutAnEncoderAreWavBytesOfTheirLength)
{
    generate();
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    };
    for (const Case& c : {Case{"tone.mp3", 0.24, 0.26}, Case{"loop.mp3", 0.99, 1.01},
                          Case{"sub dir/Say \"this\", it's fine.mp3", 0.2, 3.0}}) {
        const std::string bytes = readText(dir_ / c.name);
        // Must stop the test here: substr(8, 4) throws when the text is shorter than 8 bytes.
        ASSERT_GT(bytes.size(), 44u) << c.name;
        EXPECT_EQ(bytes.substr(0, 4), "RIFF") << c.name;
        EXPECT_EQ(bytes.substr(8, 4), "WAVE") << c.name;
        // Takes off the 44 header bytes and divides by two bytes a sample at 22050 Hz: 11068 bytes
        // give 11024 / 44100, just under 0.25 s. The voice row states no length, so its range is
        // wide.
        const double seconds = static_cast<double>(bytes.size() - 44) / (2.0 * 22050.0);
        EXPECT_GE(seconds, c.minSeconds) << c.name;
        EXPECT_LE(seconds, c.maxSeconds) << c.name;
    }
}

TEST_F(PackGeneratorTest, ExternalToolsGetNamesWithQuotesAndSpacesIntact)
{
    options_.espeak = findExecutable("espeak-ng");
    options_.lame = findExecutable("lame");
    if (options_.espeak.empty() || options_.lame.empty())
        GTEST_SKIP() << "espeak-ng or lame is not installed";
    const GeneratorReport report = generate();
    EXPECT_EQ(report.failed, 0u) << (report.problems.empty() ? "" : report.problems.front());
    for (const char* name : {"tone.mp3", "sub dir/Say \"this\", it's fine.mp3"}) {
        const std::string bytes = readText(dir_ / name);
        ASSERT_GT(bytes.size(), 100u) << name;
        const bool id3 = bytes.substr(0, 3) == "ID3";
        // An MP3 frame begins with eleven set bits. The first byte needs the cast because a signed
        // char 0xFF equals -1; the second does not, since the mask drops the sign extension.
        const bool frameSync = static_cast<unsigned char>(bytes[0]) == 0xFF && (bytes[1] & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || frameSync) << name;
    }
}

TEST_F(PackGeneratorTest, SkeletonCarriesEveryNamedAnimationSlotAndBone)
{
    generate();
    // The parser and the text are declared before the elements because DOM elements point into the
    // parser's memory.
    simdjson::dom::parser parser;
    simdjson::padded_string json;
    ASSERT_EQ(simdjson::padded_string::load((dir_ / "girl.json").string()).get(json), simdjson::SUCCESS);
    simdjson::dom::element doc;
    ASSERT_EQ(parser.parse(json).get(doc), simdjson::SUCCESS);

    std::map<std::string, double> durations;
    simdjson::dom::object animations;
    ASSERT_EQ(doc["animations"].get(animations), simdjson::SUCCESS);
    for (auto [name, animation] : animations) {
        simdjson::dom::array keys;
        ASSERT_EQ(animation["bones"]["root"]["rotate"].get(keys), simdjson::SUCCESS);
        // The animation's length is read as the time of its latest root rotation key.
        double last = 0.0;
        for (simdjson::dom::element key : keys)
            last = std::max(last, key["time"].get_double().value());
        durations[std::string(name)] = last;
    }
    EXPECT_EQ(durations, (std::map<std::string, double>{{"Idle", 1.5}, {"Tap_Smile", 0.75}}));

    const auto names = [&](const char* list) {
        std::vector<std::string> result;
        for (simdjson::dom::element e : doc[list].get_array())
            result.emplace_back(e["name"].get_string().value());
        return result;
    };
    // Compared as lists, so order counts: the slot "body" and the bone "root" come first although
    // the manifest row does not name them.
    EXPECT_EQ(names("slots"), (std::vector<std::string>{"body", "eyes", "mouth"}));
    EXPECT_EQ(names("bones"), (std::vector<std::string>{"root", "head"}));
    for (const char* slot : {"body", "eyes", "mouth"}) {
        EXPECT_TRUE(doc["skins"]["default"][slot][slot]["width"].is_int64()) << slot;
    }
    EXPECT_EQ(doc["skins"]["default"]["body"]["body"]["height"].get_int64().value(), 200);
    // A slot authored at alpha 0.4 carries it in its colour; the others are left opaque.
    std::map<std::string, std::string> colours;
    for (simdjson::dom::element e : doc["slots"].get_array()) {
        std::string_view colour;
        // A slot without a colour makes get() fail and stays out of the map, so the expected map
        // also proves that the others carry none. Alpha 0.4 is 0.4 * 255 = 102, or 66 in hex.
        if (e["color"].get(colour) == simdjson::SUCCESS)
            colours[std::string(e["name"].get_string().value())] = colour;
    }
    EXPECT_EQ(colours, (std::map<std::string, std::string>{{"mouth", "ffffff66"}}));

    const std::string atlas = readText(dir_ / "girl.atlas");
    // The line breaks around a name make it match a whole line, not part of a longer name.
    for (const char* line : {"\ngirl.png\n", "\nbody\n", "\neyes\n", "\nmouth\n", "size: 120, 200"}) {
        EXPECT_NE(atlas.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(readPng(dir_ / "girl.png").width, 120);
}

TEST_F(PackGeneratorTest, ParticleDescriptionsReadAsPlistsWithTheirTexture)
{
    generate();
    struct Case {
        const char* plist;
        double duration;
        std::uint64_t maxParticles;
        const char* texture;  // relative to the plist's folder
        const char* folder;
    };
    // The Stream row gives neither duration nor count, so its expected values are the defaults: -1
    // and 40 particles.
    for (const Case& c : {Case{"fx/Burst.plist", 0.4, 30, "Burst_particle.png", "fx"},
                          Case{"Stream.plist", -1.0, 40, "Stream_particle.png", ""}}) {
        std::unique_ptr<PList::Structure> root(PList::Structure::FromXml(readText(dir_ / c.plist)));
        auto* dict = dynamic_cast<PList::Dictionary*>(root.get());
        // dynamic_cast gives null for a null root as well as for a root of another type, so one
        // check covers both.
        ASSERT_NE(dict, nullptr) << c.plist;
        EXPECT_DOUBLE_EQ(dynamic_cast<PList::Real*>((*dict)["duration"])->GetValue(), c.duration) << c.plist;
        EXPECT_EQ(dynamic_cast<PList::Integer*>((*dict)["maxParticles"])->GetValue(), c.maxParticles)
            << c.plist;
        EXPECT_EQ(dynamic_cast<PList::Integer*>((*dict)["emitterType"])->GetValue(), 0u) << c.plist;
        const std::string texture = dynamic_cast<PList::String*>((*dict)["textureFileName"])->GetValue();
        EXPECT_EQ(texture, c.texture);
        // The plist names its texture without a folder, so the picture has to be found beside the
        // plist.
        EXPECT_EQ(readPng(dir_ / c.folder / texture).width, 32) << c.plist;
    }
}

TEST_F(PackGeneratorTest, FontIsACopyOfItsDebianFont)
{
    const fs::path source = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Also keeps the comparison meaningful, as readText() would return the same empty string for
    // two missing files.
    if (!fs::exists(source)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    generate();
    EXPECT_EQ(readText(dir_ / "bubble_sharp.ttf"), readText(source));
}

TEST_F(PackGeneratorTest, SecondRunWritesNothing)
{
    ASSERT_EQ(generate().written, kTinyRows);
    const auto before = stamps();
    const GeneratorReport again = generate();
    EXPECT_EQ(again.written, 0u);
    EXPECT_EQ(again.skipped, kTinyRows);
    // The counts alone could hide a rewrite; equal write times show that the files were left as
    // they were.
    EXPECT_EQ(stamps(), before);
}

struct Change {
    const char* what;
    std::string manifest;     // the manifest of the second run
    const char* deletedFile;  // a pack file deleted before the second run, or ""
    // Rows the second run is expected to make again.
    std::size_t written;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Change.
void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

// Uses WithParamInterface because TestWithParam would bring in a second testing::Test base.
class PackGeneratorChange : public PackGeneratorTest, public testing::WithParamInterface<Change> {};

TEST_P(PackGeneratorChange, RemakesOnlyTheRowsThatChanged)
{
    ASSERT_EQ(generate().written, kTinyRows);
    // An empty name must not reach fs::remove, since dir_ / "" is the pack folder itself.
    if (*GetParam().deletedFile) fs::remove(dir_ / GetParam().deletedFile);
    const GeneratorReport again = generate(GetParam().manifest);
    EXPECT_EQ(again.written, GetParam().written) << GetParam().what;
    // Holds when no row failed: what was not written was skipped.
    EXPECT_EQ(again.written + again.skipped, again.rows) << GetParam().what;
}

// Changes the first match alone. A text without `from` makes replace() throw out_of_range, so a
// stale edit cannot pass unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Realigned columns must count as no change, so a row's identity may not rest on its raw text.
// Deleting girl.atlas expects 1 because the skeleton row is remade as a whole.
INSTANTIATE_TEST_SUITE_P(
    Changes, PackGeneratorChange,
    testing::Values(Change{"a sound's length", replaced(kTinyManifest, "seconds=1", "seconds=2"), "", 1},
                    Change{"an image's size", replaced(kTinyManifest, "30x20", "31x20"), "", 1},
                    Change{"an animation", replaced(kTinyManifest, "Idle:1.5", "Idle:2"), "", 1},
                    Change{"columns re-aligned only", replaced(kTinyManifest, "music\t-", "music\t\t\t-"), "",
                           0},
                    Change{"a deleted output", kTinyManifest, "loop.mp3", 1},
                    Change{"a deleted companion file", kTinyManifest, "girl.atlas", 1},
                    Change{"a new row", std::string(kTinyManifest) + "image\t8x8\t-\tnew.png\n", "", 1}));

TEST_F(PackGeneratorTest, RowsLeavingTheManifestLoseTheirFiles)
{
    generate();
    // The added "#" turns the row into a comment, so its json, atlas and png lose their owner;
    // removed counts these files, not the row.
    const GeneratorReport again = generate(replaced(kTinyManifest, "skeleton\t", "# skeleton\t"));
    EXPECT_EQ(again.removed, 3u);
    EXPECT_FALSE(fs::exists(dir_ / "girl.json"));
    EXPECT_FALSE(fs::exists(dir_ / "girl.png"));
    EXPECT_TRUE(fs::exists(dir_ / "tone.mp3"));
}

TEST_F(PackGeneratorTest, RowThatCannotBeMadeIsReportedAndTriedAgainNextRun)
{
    const std::string manifest = replaced(kTinyManifest, "from=DejaVuSans.ttf", "from=NoSuchFont.ttf");
    const GeneratorReport first = generate(manifest);
    EXPECT_EQ(first.failed, 1u);
    EXPECT_EQ(first.written, kTinyRows - 1);
    ASSERT_EQ(first.problems.size(), 1u);
    EXPECT_NE(first.problems.front().find("NoSuchFont.ttf"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "bubble_sharp.ttf"));
    // The failed row must not be recorded as done, or this run would skip it and report no
    // failure.
    EXPECT_EQ(generate(manifest).failed, 1u);
}

TEST_F(PackGeneratorTest, UnreadableLabelFontStillMakesEveryPicture)
{
    options_.labelFont = "/nonexistent/font.ttf";
    const GeneratorReport report = generate();
    // A label font that cannot be read is a problem in the report but fails no row.
    EXPECT_EQ(report.written, kTinyRows);
    EXPECT_EQ(readPng(dir_ / "sub dir/It's \"odd\".png").width, 30);
    ASSERT_FALSE(report.problems.empty());
    EXPECT_NE(report.problems.front().find("label font"), std::string::npos);
}

}  // namespace
}  // namespace assets
