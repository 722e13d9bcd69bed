/*
 * Parses atlas texts, checks the pages and regions that come out, and checks how bad input is
 * turned down. The parse helper covers tests that need only the text; tests about images and files
 * call the factories directly. Even failure gives back an atlas object, so tests look at its
 * contents and at the captured log instead of testing for null. Each log capture is made just
 * before the call it watches, or cleared between calls, so that the counts belong to that call
 * alone.
 */
#include "engine/skeleton/Atlas.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/skeleton/SkeletonTestData.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Atlas;
using engine::AtlasRegion;
using engine::RefPtr;

// The last argument turns off loading of page images. No image file is needed, and a missing one
// cannot add log lines to the tests that count them.
RefPtr<Atlas> parse(std::string_view text) { return RefPtr<Atlas>(Atlas::createWithText(text, "", false)); }

TEST(Atlas, ReadsPagesAndRegionsOfTheThreeLayout)
{
    auto atlas = parse(skeletontest::kTinyAtlas);
    ASSERT_EQ(atlas->getPages().size(), 1u);
    const engine::AtlasPage& page = atlas->getPages()[0];
    EXPECT_EQ(page.name, "tiny.png");
    EXPECT_EQ(page.width, 64);
    EXPECT_EQ(page.height, 64);
    EXPECT_EQ(page.minFilter, engine::TextureFilter::Linear);
    EXPECT_FALSE(page.repeatX);
    ASSERT_EQ(atlas->getRegions().size(), 3u);

    const AtlasRegion* arm = atlas->findRegion("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->degrees, 90);
    EXPECT_EQ(arm->x, 40);
    EXPECT_EQ(arm->width, 20);
    // Rotated regions lie sideways in the page: the box is 10 wide and 20 high.
    EXPECT_FLOAT_EQ(arm->u2 - arm->u, 10.0f / 64.0f);
    // The region is 20 wide and 10 high upright; turned by 90 degrees, its width runs along v.
    EXPECT_FLOAT_EQ(arm->v2 - arm->v, 20.0f / 64.0f);

    const AtlasRegion* glow = atlas->findRegion("glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->originalWidth, 14);  // orig defaults to the packed size
    EXPECT_EQ(atlas->findRegion("nope"), nullptr);
}

TEST(Atlas, ReadsTheFourLayout)
{
    // Here bounds packs x, y, width and height into one line, and offsets packs the two offsets
    // and the original size. The blank line ends the first page, so the next name opens a second
    // one. That page's keys have no indent and no space after the comma, and must read the same.
    auto atlas = parse("page.png\n"
                       "\tsize: 128, 32\n"
                       "\tfilter: Nearest, Linear\n"
                       "\trepeat: xy\n"
                       "\tpma: true\n"
                       "head\n"
                       "\tindex: 3\n"
                       "\tbounds: 2, 4, 30, 20\n"
                       "\toffsets: 1, 2, 34, 24\n"
                       "\trotate: 270\n"
                       "\n"
                       "second.png\n"
                       "size: 16,16\n"
                       "dot\n"
                       "bounds: 0,0,16,16\n");
    ASSERT_EQ(atlas->getPages().size(), 2u);
    EXPECT_TRUE(atlas->getPages()[0].premultipliedAlpha);
    EXPECT_TRUE(atlas->getPages()[0].repeatX && atlas->getPages()[0].repeatY);
    // The filter line names the minifying filter first and the magnifying one second.
    EXPECT_EQ(atlas->getPages()[0].magFilter, engine::TextureFilter::Linear);
    const AtlasRegion* head = atlas->findRegion("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->index, 3);
    EXPECT_EQ(head->degrees, 270);
    EXPECT_EQ(head->originalWidth, 34);
    EXPECT_FLOAT_EQ(head->offsetY, 2.0f);
    const AtlasRegion* dot = atlas->findRegion("dot");
    ASSERT_NE(dot, nullptr);
    // Regions refer to their page by index from 0. This one fills its 16-pixel page, so its right
    // edge lies at 16/16 = 1.
    EXPECT_EQ(dot->page, 1);
    EXPECT_FLOAT_EQ(dot->u2, 1.0f);
}

TEST(Atlas, PageCoordinatesFollowTheRegionRotation)
{
    AtlasRegion region;
    // The region covers the whole page, so the mapped corners come out as plain 0s and 1s that can
    // be compared exactly.
    region.u = 0.0f;
    region.v = 0.0f;
    region.u2 = 1.0f;
    region.v2 = 1.0f;
    struct Case {
        int degrees;
        engine::Vec2 topLeft;
        engine::Vec2 topRight;
    };
    // Where the packed image's top-left and top-right corners land in the page.
    const Case cases[] = {
        {0, {0, 0}, {1, 0}},
        {90, {0, 1}, {0, 0}},
        {180, {1, 1}, {0, 1}},
        {270, {1, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        region.degrees = c.degrees;
        EXPECT_EQ(region.pageUV(0.0f, 0.0f), c.topLeft);
        EXPECT_EQ(region.pageUV(1.0f, 0.0f), c.topRight);
    }
}

TEST(Atlas, MalformedTextGivesAnEmptyAtlasAndOneLine)
{
    // In order: a size that is not a number, a missing coordinate, an angle that is no quarter
    // turn, a key before any page name, a negative width, no text at all, and a page without
    // regions.
    const char* cases[] = {
        "page.png\nsize: a, b\nr\nxy: 1, 2\n",
        "page.png\nr\nxy: 1\n",
        "page.png\nr\nrotate: 45\n",
        "size: 1, 2\n",
        "page.png\nr\nbounds: 1, 2, -3, 4\n",
        "",
        "page.png\nsize: 4, 4\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        engine::LogCapture log;
        auto atlas = parse(text);
        EXPECT_TRUE(atlas->isEmpty());
        // Pages read before the fault are dropped too, so a half-read atlas never comes out.
        EXPECT_TRUE(atlas->getPages().empty());
        EXPECT_EQ(log.count("malformed"), 1u);
        // Together with the count above, this means the complaint is the only line logged.
        EXPECT_EQ(log.records().size(), 1u);
    }
}

// An atlas cut short anywhere inside its last region is refused with one line, instead of a
// region of size 0 (or a cut key line read as a region name) that draws nothing without a word.
TEST(Atlas, FileCutShortInsideARegionIsMalformed)
{
    const std::string whole(skeletontest::kTinyAtlas);
    const std::size_t glow = whole.find("glow");
    for (const char* cut : {"glow", "glow\n  xy: 0, 50", "glow\n  xy: 0, 50\n  si"}) {
        // Everything before glow stays intact and glow is the last region, so the cut piece is the
        // only possible cause of a complaint. The added line end makes the cut key a full line of
        // its own.
        const std::string text = whole.substr(0, glow) + cut + "\n";
        SCOPED_TRACE(text.substr(glow));
        engine::LogCapture log;
        auto atlas = parse(text);
        EXPECT_TRUE(atlas->isEmpty());
        EXPECT_EQ(log.count("has no size"), 1u);
        EXPECT_EQ(log.records().size(), 1u);
    }
    // Cut between regions, it is a whole atlas of the regions before.
    auto shorter = parse(whole.substr(0, glow));
    EXPECT_EQ(shorter->getRegions().size(), 2u);
}

TEST(Atlas, MissingFileOrImageKeepsGoing)
{
    engine::LogCapture log;
    auto missing = RefPtr<Atlas>(Atlas::createWithFile("no-such-atlas.atlas"));
    EXPECT_TRUE(missing->isEmpty());
    EXPECT_EQ(log.count("no-such-atlas.atlas"), 1u);

    // Forgets the line about the missing file, so the count below covers only the image.
    log.clear();
    auto noImage = RefPtr<Atlas>(Atlas::createWithText(skeletontest::kTinyAtlas, "", true));
    ASSERT_EQ(noImage->getPages().size(), 1u);
    EXPECT_EQ(noImage->getPages()[0].texture, nullptr);
    // A page without its image keeps its regions, so sizes and coordinates can still be looked up.
    EXPECT_EQ(noImage->getRegions().size(), 3u);
    EXPECT_EQ(log.count("tiny.png"), 1u);
}

// A page name is read from the atlas file, so it must not lead out of the asset folder.
TEST(Atlas, PageNamedOutsideTheAssetFolderIsNotLoaded)
{
    // A relative path that climbs, an absolute path, and one that enters a folder but then climbs
    // two levels, ending one above its start.
    for (const char* page : {"../../../../etc/passwd", "/etc/passwd", "a/../../b.png"}) {
        std::string text(skeletontest::kTinyAtlas);
        const std::size_t first = text.find("tiny.png");
        ASSERT_NE(first, std::string::npos);
        text.replace(first, std::string("tiny.png").size(), page);
        engine::LogCapture log;
        // Image loading must be on here, since the page name is judged when its image is wanted.
        // The last argument is the name the log line gives for the atlas.
        auto atlas = RefPtr<Atlas>(Atlas::createWithText(text, "", true, "evil.atlas"));
        ASSERT_EQ(atlas->getPages().size(), 1u) << page;
        EXPECT_EQ(atlas->getPages()[0].texture, nullptr) << page;
        EXPECT_EQ(log.count("outside the asset folder"), 1u) << page;
        EXPECT_EQ(log.count("evil.atlas"), 1u) << page;
    }
    // Only a path part that is exactly two dots climbs; two dots inside a file name are ordinary
    // characters.
    EXPECT_TRUE(engine::FileUtils::isSafeAssetReference("pages/tiny..png"));
    EXPECT_TRUE(engine::FileUtils::isSafeAssetReference("a/./b.png"));
    EXPECT_FALSE(engine::FileUtils::isSafeAssetReference(".."));
    EXPECT_FALSE(engine::FileUtils::isSafeAssetReference(""));
}

}  // namespace
