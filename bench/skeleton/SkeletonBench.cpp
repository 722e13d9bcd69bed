// Frame cost of skeleton characters: 20 skeletons of 60 bones and 80 slots, each
// frame advancing their animation and drawing them into the logic-only renderer
// (vertex generation and batching included, rasterising excluded); and the cost of
// reading such a character's file.
#include "engine/core/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/skeleton/Atlas.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/SkeletonData.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The three counts are independent. With more slots than bones, slots 60 to 79 wrap round to bones
// b0 to b19, which then carry two slots each.
constexpr int kBones = 60;
constexpr int kSlots = 80;
constexpr int kSkeletons = 20;

// A tree of bones (each the child of bone i / 2), a region per slot, and a 2-s
// looping walk keying every bone's rotation and position and a quarter of the
// slots' colours every 0.25 s along bezier curves.
std::string characterJson()
{
    // The root stands outside the loop because it has no parent; it also lets every later bone
    // start with a comma. A parent's index is lower than its child's (b1 under b0, b2 and b3 under
    // b1), so parents are listed before the bones that name them.
    std::string json = R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "b0"})";
    for (int i = 1; i < kBones; ++i)
        json += ",{\"name\": \"b" + std::to_string(i) + "\", \"parent\": \"b" + std::to_string(i / 2) +
                "\", \"x\": 12, \"rotation\": " + std::to_string(i * 7 % 90) + "}";
    json += R"(], "slots": [)";
    // Slot s65, for example, hangs on bone b5 and shows region r1.
    for (int i = 0; i < kSlots; ++i)
        json += std::string(i ? "," : "") + "{\"name\": \"s" + std::to_string(i) + "\", \"bone\": \"b" +
                std::to_string(i % kBones) + "\", \"attachment\": \"r" + std::to_string(i % 8) + "\"}";
    json += R"(], "skins": {"default": {)";
    // Every slot's skin entry offers all eight regions, so the one chosen by i % 8 above is found:
    // 640 attachments in all.
    for (int i = 0; i < kSlots; ++i) {
        json += std::string(i ? "," : "") + "\"s" + std::to_string(i) + "\": {";
        for (int r = 0; r < 8; ++r)
            json +=
                std::string(r ? "," : "") + "\"r" + std::to_string(r) + "\": {\"width\": 24, \"height\": 16}";
        json += "}";
    }
    json += R"(}}, "animations": {"walk": {"bones": {)";
    // Builds nine keys, k = 0 to 8, at 0 to 2.0 s, which sets the animation's length. Even keys
    // carry a bezier curve and odd keys none, so the two kinds of interpolation alternate.
    const auto keys = [](const char* value) {
        std::string out;
        for (int k = 0; k <= 8; ++k)
            out += std::string(k ? "," : "") + "{\"time\": " + std::to_string(k * 0.25) + ", " + value +
                   (k % 2 ? "" : ", \"curve\": [0.25, 0, 0.75, 1]") + "}";
        return out;
    };
    for (int i = 0; i < kBones; ++i)
        json += std::string(i ? "," : "") + "\"b" + std::to_string(i) + "\": {\"rotate\": [" +
                keys("\"angle\": 15") + "], \"translate\": [" + keys("\"x\": 2, \"y\": -1") + "]}";
    json += R"(}, "slots": {)";
    // Steps to s0, s4 and so on up to s76, 20 colour timelines.
    for (int i = 0; i < kSlots; i += 4)
        json += std::string(i ? "," : "") + "\"s" + std::to_string(i) + "\": {\"color\": [" +
                keys("\"color\": \"ff80c0e0\"") + "]}";
    json += "}}}}";
    return json;
}

// One 256 x 256 page with r0 to r7 in a row, 30 px apart; the last ends at 210 + 24 = 234, inside
// the page. Names and sizes must match the attachments in characterJson().
std::string characterAtlas()
{
    std::string atlas =
        "\ncharacter.png\nsize: 256,256\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (int r = 0; r < 8; ++r)
        atlas += "r" + std::to_string(r) + "\n  rotate: false\n  xy: " + std::to_string(r * 30) +
                 ", 0\n  size: 24, 16\n  orig: 24, 16\n  offset: 0, 0\n  index: -1\n";
    return atlas;
}

void BM_SkeletonFrame(benchmark::State& state)
{
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    const auto dir = std::filesystem::temp_directory_path() / "skeleton-bench";
    std::filesystem::create_directories(dir);
    const std::string json = characterJson(), atlas = characterAtlas();
    engine::writeFileAtomically((dir / "character.json").string(), json.data(), json.size());
    engine::writeFileAtomically((dir / "character.atlas").string(), atlas.data(), atlas.size());
    // The size must agree with the atlas's size line. The flat fill is enough, as no pixels are
    // rasterised.
    std::vector<std::uint8_t> pixels(std::size_t{256} * 256 * 4, 200);
    auto image = engine::RefPtr<engine::Image>::adopt(new engine::Image());
    image->initWithRawData(pixels.data(), pixels.size(), 256, 256);
    image->saveToFile((dir / "character.png").string());
    // The load below gives bare file names, so the search path has to be set first.
    engine::FileUtils::getInstance()->setSearchPaths({dir.string()});

    // Parsed once and shared by all the characters.
    engine::RefPtr<engine::SkeletonData> data(
        engine::SkeletonData::createWithJsonFile("character.json", "character.atlas"));
    std::vector<engine::RefPtr<engine::SkeletonAnimation>> characters;
    for (int i = 0; i < kSkeletons; ++i) {
        characters.emplace_back(engine::SkeletonAnimation::createWithData(data.get()));
        characters.back()->setPosition(static_cast<float>(50 * i), 100.0f);
        // Speeds run from 1.00 to 1.19, so the characters drift out of step and don't all sample
        // the same moment of the walk.
        characters.back()->setAnimation(0, "walk", true)->setTimeScale(1.0f + 0.01f * static_cast<float>(i));
    }
    engine::Renderer renderer;
    for (auto _ : state) {
        for (auto& character : characters) {
            character->update(1.0f / 60.0f);
            character->visit(renderer, engine::AffineTransform::IDENTITY, true);
        }
        // One flush after all 20 characters, so their quads can be batched together.
        renderer.flush();
    }
    // The renderer outlives the loop, so its total is divided by the iterations. At one quad per
    // region, 20 x 80 gives 1600.
    state.counters["quads/frame"] = benchmark::Counter(static_cast<double>(renderer.getSubmittedQuads()) /
                                                       static_cast<double>(state.iterations()));
    // The library may call this function several times while it settles the iteration count, so
    // each call clears up the characters, cached textures and files it made.
    characters.clear();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::current().drain();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SkeletonFrame)->Unit(benchmark::kMicrosecond);

// Reading the same character's JSON (atlas already parsed, no images).
void BM_SkeletonLoad(benchmark::State& state)
{
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    const std::string json = characterJson();
    engine::RefPtr<engine::Atlas> atlas(engine::Atlas::createWithText(characterAtlas(), "", false));
    for (auto _ : state) {
        engine::RefPtr<engine::SkeletonData> data(
            engine::SkeletonData::createWithJson(json, atlas.get(), 1.0f, "character.json"));
        benchmark::DoNotOptimize(data.get());
        // Drained within the timed loop, so autoreleased objects don't pile up over the
        // iterations; the time therefore includes freeing as well as parsing.
        engine::AutoreleasePool::current().drain();
    }
    // Only the JSON text counts towards the bytes per second, not the atlas.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(json.size()));
}
BENCHMARK(BM_SkeletonLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
