// The game fixtures' watch over missing files: each not-found line of the engine's loaders
// fails the test, naming the file, unless the test allowed that name.

#include "game/MissingAssetWatch.hpp"

#include "engine/core/Log.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

struct NotFoundLine {
    const char* tag;
    const char* message;
    const char* name;  // the file the failure names
};

// The loaders' own lines, one per kind of file.
constexpr NotFoundLine kLines[] = {
    {"textures", "image not found: \"Bath_Tub_1.png\"", "Bath_Tub_1.png"},
    {"audio", "sound file not found: \"Tap Buton.mp3\" (playing silence)", "Tap Buton.mp3"},
    {"files", "file not found: \"main.json\" (searched 2 asset paths)", "main.json"},
    {"skeleton", "atlas not found: \"main.atlas\"; its skeleton draws nothing", "main.atlas"},
    {"particles", "particle description not found: \"Shower.plist\"; no particles", "Shower.plist"},
    {"particles",
     "\"Shower.plist\": texture \"drop.png\" not found and no image inside; the particles draw untextured",
     "drop.png"},
    {"fonts", "font not found: \"bubble_sharp.ttf\"", "bubble_sharp.ttf"},
};

TEST(MissingAssetWatch, EveryNotFoundLineFailsTheTestAndNamesTheFile)
{
    for (const NotFoundLine& line : kLines) {
        gametest::MissingAssetWatch watch;
        engine::Log::write(engine::LogLevel::Warning, line.tag, line.message);
        EXPECT_NONFATAL_FAILURE(watch.check(), std::string("allowMissingAsset(\"") + line.name + "\")");
    }
}

TEST(MissingAssetWatch, AllowedNamesAndOtherLinesPass)
{
    gametest::MissingAssetWatch watch;
    watch.allow("drop.png");
    watch.allow("Tap Buton.mp3");
    engine::Log::write(engine::LogLevel::Warning, "particles", kLines[5].message);
    engine::Log::write(engine::LogLevel::Warning, "audio", kLines[1].message);
    engine::Log::write(engine::LogLevel::Info, "bridge", "show 3");
    watch.check();
}

}  // namespace
