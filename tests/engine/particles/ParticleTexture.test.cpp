/*
 * Pins down where a particle texture's image comes from when several sources could supply it. The
 * fixture builds a temporary tree in which "effects" stands for the description's folder and
 * "assets" is the single search path, and it restores the shared FileUtils and TextureCache state
 * afterwards. Every source holds a PNG of a different width, so the width of the loaded texture
 * tells which source won, and the captured log shows whether a failed source was reported.
 */
#include "engine/particles/ParticleTexture.hpp"

#include "engine/core/Log.hpp"
#include "engine/particles/ParticleDescription.hpp"
#include "engine/particles/ParticleFixtures.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/render/TextureCache.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace particles_test;
namespace fs = std::filesystem;

class ParticleTextureTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() /
                ("particle-texture-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The folder name depends on the test name alone, so a tree left by an interrupted run is
        // deleted first.
        fs::remove_all(root_);
        fs::create_directories(root_ / "effects");
        fs::create_directories(root_ / "assets");
        saved_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({(root_ / "assets").string() + "/"});
    }
    void TearDown() override
    {
        // The cache is a process-wide singleton, so its textures are dropped here rather than
        // carried into the next test.
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths(saved_);
        fs::remove_all(root_);
    }
    void put(const fs::path& p, const Bytes& data)
    {
        // A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_TRUE(engine::writeFileAtomically(p.string(), data.data(), data.size()));
    }

    fs::path root_;
    std::vector<std::string> saved_;
};

TEST_F(ParticleTextureTest, TextureComesFromBesideTheFileThenSearchPathsThenTheEmbeddedImage)
{
    put(root_ / "effects" / "beside.png", makePng(3, 3));
    put(root_ / "assets" / "beside.png", makePng(5, 5));
    put(root_ / "assets" / "shared.png", makePng(7, 7));
    // beside.png is 3 pixels wide next to the description and 5 in the search path, so a width of
    // 3 proves the order. "../assets/beside.png" names a file that exists, so getting no texture
    // there means refusal, not absence.
    const struct {
        const char* fileName;
        Bytes embedded;
        int expectedWidth;  // 0: no texture
        std::size_t logLines;
    } cases[] = {
        {"beside.png", {}, 3, 0},              // the description's own folder wins
        {"shared.png", makePng(2, 2), 7, 0},   // a file found in the search paths beats the embedded image
        {"missing.png", makePng(9, 4), 9, 0},  // no file: the embedded image
        {"", makePng(6, 1), 6, 0},             // no name at all
        {"missing.png", {}, 0, 1},             // nothing: untextured, one line
        {"missing.png", Bytes{'n', 'o', 'p', 'e'}, 0, 1},  // an embedded image that is no PNG
        // Names that leave the asset folder are refused unread, with one line; the embedded
        // image still serves.
        {"../assets/beside.png", {}, 0, 1},
        {"../../../../etc/passwd", makePng(4, 2), 4, 1},
        {"sub/../../beside.png", {}, 0, 1},
    };
    // No file is created at this path; it supplies the folder to look in and the name expected in
    // log lines.
    const std::string descriptionPath = (root_ / "effects" / "Spark.plist").string();
    // An absolute name too, here one that exists.
    const std::string absolute = (root_ / "assets" / "shared.png").string();
    {
        engine::ParticleDescription d;
        d.textureFileName = absolute;
        engine::LogCapture log;
        EXPECT_FALSE(engine::loadParticleTexture(d, descriptionPath));
        EXPECT_EQ(log.count("outside the asset folder"), 1u);
    }
    for (const auto& c : cases) {
        engine::ParticleDescription d;
        d.textureFileName = c.fileName;
        d.textureImage = c.embedded;
        engine::LogCapture log;
        const engine::RefPtr<engine::Texture2D> texture = engine::loadParticleTexture(d, descriptionPath);
        if (c.expectedWidth == 0) {
            EXPECT_FALSE(texture) << c.fileName;
        } else {
            ASSERT_TRUE(texture) << c.fileName;
            EXPECT_EQ(texture->getPixelsWide(), c.expectedWidth) << c.fileName;
        }
        // Counts all captured lines, so an unexpected extra message fails the case too.
        EXPECT_EQ(log.records().size(), c.logLines) << c.fileName;
        if (c.logLines > 0) {
            EXPECT_TRUE(log.contains("Spark.plist")) << c.fileName;
        }
    }
}

}  // namespace
