// The brush painter on a headless GL context, on synthetic pictures written for each test: a
// 40 x 20 nail picture whose every pixel has its own colour, with transparent gaps in columns
// 10-19 and 30-39, and a 4 x 2 brush whose top row has alpha 20, 21, 255 and 0 and whose bottom
// row is opaque only in its third column. Strokes go through the input driver, as a finger would.

#include "game/bath/CCSpriteFloodFillMahendi.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "engine/scene/RenderTexture.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/SceneFixture.hpp"
#include "game/WithGLRenderer.hpp"
#include "game/toolkit/CCTexture2DMutable.hpp"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Color4B;
using engine::Vec2;
using Pixel = std::pair<int, int>;

constexpr const char* kNail = "SyntheticNail.png";
constexpr int kNailWidth = 40;
constexpr int kNailHeight = 20;
constexpr const char* kPaintSound = "nail paint apply.mp3";
const Color4B kUnpainted{255, 255, 255, 0};
const Color4B kClear{0, 0, 0, 0};

// The nail picture's colour at (x, y), y up from its bottom row.
Color4B nailColour(int x, int y)
{
    if ((x / 10) % 2 == 1) return kClear;
    return {static_cast<std::uint8_t>(5 * x + 10), static_cast<std::uint8_t>(10 * y + 20), 77, 255};
}

class PainterTest : public gametest::WithGLRenderer<gametest::SceneFixture> {
  protected:
    void SetUp() override
    {
        WithGLRenderer::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The synthetic pictures come first, over the pack's brush.
        engine::FileUtils::getInstance()->addSearchPath(writable_.string(), true);

        std::vector<std::uint8_t> nail;
        for (int row = 0; row < kNailHeight; ++row)
            for (int x = 0; x < kNailWidth; ++x) {
                const Color4B c = nailColour(x, kNailHeight - 1 - row);
                nail.insert(nail.end(), {c.r, c.g, c.b, c.a});
            }
        writePicture(kNail, kNailWidth, kNailHeight, nail);
        // clang-format off
        writePicture("drawingBrush.png", 4, 2, {
            255, 255, 255, 20,   255, 255, 255, 21,   255, 255, 255, 255,   255, 255, 255, 0,
            255, 255, 255, 0,    255, 255, 255, 0,    255, 255, 255, 255,   255, 255, 255, 0,
        });
        // clang-format on
    }

    void writePicture(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba) const
    {
        rendertest::PngFile png;
        png.width = width;
        png.height = height;
        png.pixels = std::move(rgba);
        const std::vector<std::uint8_t> bytes = rendertest::makePng(png);
        std::FILE* file = std::fopen((writable_ / name).string().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    void writeSolidPicture(const std::string& name, int width, int height, Color4B colour) const
    {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < width * height; ++i)
            rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
        writePicture(name, width, height, std::move(rgba));
    }

    // A painter set up as the decoration scenes do, at the origin of the running scene, with
    // painting on and the brush at `brushScale`.
    CCSpriteFloodFillMahendi* makePainter(const char* picture = kNail, float brushScale = 1.0f)
    {
        auto* painter = engine::createAutoreleased<CCSpriteFloodFillMahendi>();
        scene()->addChild(painter);
        painter->createTexture(engine::Sprite::create(picture), picture);
        painter->Change_Texture(picture, 0);
        painter->setBrushSize(brushScale);
        painter->setCurrentView(51);
        painter->paintEnabled = true;
        return painter;
    }

    void stroke(const Vec2& from, const Vec2& to)
    {
        down(from);
        move(to);
    }

    static Color4B canvasAt(const CCSpriteFloodFillMahendi* painter, int x, int y)
    {
        return painter->canvasTexture->pixelAt({static_cast<float>(x), static_cast<float>(y)});
    }
    // The canvas as the GPU holds it (what was last uploaded), drawn unblended.
    static Color4B shownAt(CCSpriteFloodFillMahendi* painter, int x, int y)
    {
        engine::RenderTexture* target = engine::RenderTexture::create(kNailWidth, kNailHeight);
        painter->canvasSprite->setBlendFunc(engine::BlendFunc::DISABLE);
        target->beginWithClear(0, 0, 0, 0);
        target->drawNode(painter->canvasSprite);
        target->end();
        engine::RefPtr<engine::Image> image = target->newImage();
        return rendertest::pixelAt(image->getData(), kNailWidth, x, kNailHeight - 1 - y);
    }
};

TEST_F(PainterTest, FreshCanvasIsTransparentWhiteOverTheMasksWholePixels)
{
    CCSpriteFloodFillMahendi* painter = makePainter();
    ASSERT_TRUE(painter->hasCanvas());
    EXPECT_EQ(painter->canvasWidth, kNailWidth);
    EXPECT_EQ(painter->canvasHeight, kNailHeight);
    EXPECT_EQ(painter->maskRect, engine::Rect(0, 0, kNailWidth, kNailHeight));
    for (int x = 0; x < kNailWidth; ++x)
        for (int y = 0; y < kNailHeight; ++y) {
            ASSERT_EQ(canvasAt(painter, x, y), kUnpainted) << x << "," << y;
            ASSERT_EQ(painter->paintedPlane[std::size_t(x)][std::size_t(y)].a, 0) << x << "," << y;
            // The colour picture read back the right way up, gaps transparent.
            ASSERT_EQ(painter->sourcePlanes[0][std::size_t(x)][std::size_t(y)], nailColour(x, y))
                << x << "," << y;
        }
    EXPECT_EQ(painter->brushMode, 0);
    EXPECT_EQ(painter->getBrushWidth(), 4);
    EXPECT_EQ(painter->getBrushHeight(), 2);
}

struct StrokeCase {
    const char* name;
    Vec2 from, to;
    std::set<Pixel> painted;  // every canvas pixel the stroke reveals
};

class PainterStrokes : public PainterTest, public ::testing::WithParamInterface<StrokeCase> {};

// Stamps lie 4 px apart from the previous point, each with its lower-left corner 0.3 of the
// brush (1.2, 0.6) below and left of it; the brush lands mirrored (its top row lowest) and only
// its pixels with alpha above 20 paint.
TEST_P(PainterStrokes, RevealsExactlyTheSourceUnderTheStamps)
{
    const StrokeCase& c = GetParam();
    CCSpriteFloodFillMahendi* painter = makePainter();
    stroke(c.from, c.to);
    for (int x = 0; x < kNailWidth; ++x)
        for (int y = 0; y < kNailHeight; ++y) {
            const bool painted = c.painted.count({x, y}) != 0;
            EXPECT_EQ(canvasAt(painter, x, y), painted ? nailColour(x, y) : kUnpainted) << x << "," << y;
            EXPECT_EQ(painter->paintedPlane[std::size_t(x)][std::size_t(y)],
                      painted ? nailColour(x, y) : kClear)
                << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PainterStrokes,
    ::testing::Values(
        StrokeCase{"OnePixelPaintsNothing", {4, 5}, {5, 5}, {}},
        StrokeCase{"UnderFivePixelsStampsOnceAtThePreviousPoint", {4, 5}, {8, 5}, {{3, 4}, {4, 4}, {4, 5}}},
        StrokeCase{"FivePixelsStampTwiceFourApart",
                   {4, 5},
                   {9, 5},
                   {{3, 4}, {4, 4}, {4, 5}, {7, 4}, {8, 4}, {8, 5}}},
        // Stamps over the gap (x 10-19) write its transparent pixels: only the nails take colour.
        StrokeCase{"AcrossAGapWritesItsTransparentPixels",
                   {5, 5},
                   {14, 5},
                   {{4, 4}, {5, 4}, {5, 5}, {8, 4}, {9, 4}, {9, 5}, {12, 4}, {13, 4}, {13, 5}}},
        StrokeCase{"UpwardStrokeStampsUpward",
                   {24, 3},
                   {24, 12},
                   {{23, 2}, {24, 2}, {24, 3}, {23, 6}, {24, 6}, {24, 7}, {23, 10}, {24, 10}, {24, 11}}},
        // The part of a stamp outside the canvas is skipped.
        StrokeCase{"AtTheEdgeOnlyThePartInside", {0.5f, 20.5f}, {0.5f, 24.5f}, {{0, 19}, {1, 19}}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PainterTest, PaintingOffChangesNothingUploadsNothingAndIsSilent)
{
    CCSpriteFloodFillMahendi* painter = makePainter();
    const Color4B marker{10, 200, 30, 255};
    // A pixel changed on the CPU alone shows only once the canvas is uploaded again.
    painter->canvasTexture->setPixelAt({30, 10}, marker);
    painter->paintEnabled = false;
    stroke({2, 5}, {22, 5});
    EXPECT_EQ(canvasAt(painter, 2, 4), kUnpainted);
    EXPECT_EQ(shownAt(painter, 30, 10), kUnpainted);
    EXPECT_TRUE(playTimes(kPaintSound).empty());

    // With painting on, even a move of 1 px uploads the whole canvas once.
    painter->paintEnabled = true;
    move({23, 5});
    EXPECT_EQ(canvasAt(painter, 23, 4), kUnpainted);
    EXPECT_EQ(shownAt(painter, 30, 10), marker);
}

TEST_F(PainterTest, PaintSoundAtMostOncePerGuardAndOnlyWhileTheCurrentPointMeetsThePicture)
{
    CCSpriteFloodFillMahendi* painter = makePainter();
    // Stamps reach the picture but the current point stays above it: silent.
    stroke({30, 15}, {30, 40});
    EXPECT_TRUE(playTimes(kPaintSound).empty());
    up({30, 40});

    // A continuous stroke over the picture: once at its first move, again only after 0.72 s.
    const double start = now();
    down({2, 5});
    for (int i = 1; i <= 60; ++i)
        move({2.0f + static_cast<float>(i % 2) * 8.0f, 5});
    const std::vector<double> times = playTimes(kPaintSound);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], start + 2 * kFrame, 1e-6);
    EXPECT_GE(times[1] - times[0], 0.72 - 1e-6);
    EXPECT_LE(times[1] - times[0], 0.72 + 2 * kFrame + 1e-6);  // the guard's frame, then the next move
    EXPECT_TRUE(painter->soundBusy);

    // The touch end stops the last paint sound; the guard runs on to its end.
    const unsigned id = painter->soundId;
    up({2, 5});
    const auto stops = audio_->records("stopEffect");
    EXPECT_TRUE(std::any_of(stops.begin(), stops.end(), [id](const auto& r) { return r.id == id; }));
    EXPECT_TRUE(painter->soundBusy);
    advance(0.8);
    EXPECT_FALSE(painter->soundBusy);
}

TEST_F(PainterTest, PaintSoundByView)
{
    struct Row {
        int view;
        int mode;
        const char* file;  // nullptr: none
        bool tagSFX;
    };
    const Row rows[] = {
        {50, 0, "haldi apply.mp3", false}, {51, 0, kPaintSound, false}, {52, 0, kPaintSound, false},
        {52, 1, "cotton ball.mp3", true},  {52, 2, nullptr, false},     {7, 0, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.view * 10 + row.mode);
        CCSpriteFloodFillMahendi* painter = makePainter();
        painter->setCurrentView(row.view);
        painter->brushMode = row.mode;
        TagSFX = 0;
        const std::size_t before = audio_->records("playEffect").size();
        // Modes 1 and 2 move the points; start so that the current point lands on the picture.
        const Vec2 offset = row.mode == 1 ? Vec2(0, -50) : row.mode == 2 ? Vec2(200, -100) : Vec2(0, 0);
        stroke(Vec2(2, 5) + offset, Vec2(12, 5) + offset);
        const auto plays = audio_->records("playEffect");
        if (!row.file) {
            EXPECT_EQ(plays.size(), before);
        } else {
            ASSERT_EQ(plays.size(), before + 1);
            EXPECT_EQ(plays.back().file, row.file);
            EXPECT_EQ(row.tagSFX ? TagSFX : painter->soundId, plays.back().id);
        }
        // A busy guard is set even where no sound plays.
        EXPECT_TRUE(painter->soundBusy);
        up(Vec2(12, 5) + offset);
        painter->removeFromParent();
    }
}

TEST_F(PainterTest, OffsetModesPaintOnlyOverWhatIsPainted)
{
    CCSpriteFloodFillMahendi* painter = makePainter();
    stroke({4, 5}, {8, 5});  // mode 0: (3, 4), (4, 4), (4, 5)
    up({8, 5});
    painter->Change_Texture(kNail, 1);
    ASSERT_EQ(painter->brushMode, 1);
    // Mode 1 adds 50 to y: a stroke 50 below lands on the same stamp and the row above it.
    stroke({4, -45}, {8, -45});
    EXPECT_EQ(canvasAt(painter, 3, 4), nailColour(3, 4));
    EXPECT_EQ(canvasAt(painter, 4, 4), nailColour(4, 4));
    EXPECT_EQ(canvasAt(painter, 4, 5), nailColour(4, 5));
    EXPECT_EQ(canvasAt(painter, 4, 6), kUnpainted);  // not painted before, so mode 1 leaves it
}

struct MaskCase {
    const char* name;
    int width, height;  // 0: no file
    bool accepted;
};

class PainterMasks : public PainterTest, public ::testing::WithParamInterface<MaskCase> {};

// The planes hold 800 x 1000 pixels: any other mask is refused with one line and paints nothing.
TEST_P(PainterMasks, OutsideTheCanvasLimitsIsRefusedAndPaintsNothing)
{
    const MaskCase& c = GetParam();
    const char* file = "SyntheticMask.png";
    if (c.width > 0) writeSolidPicture(file, c.width, c.height, {200, 10, 10, 255});
    engine::LogCapture log;
    CCSpriteFloodFillMahendi* painter = makePainter(c.width > 0 ? file : "NoSuchMask.png");
    const std::size_t refusals = log.count("a canvas takes");
    EXPECT_EQ(painter->hasCanvas(), c.accepted);
    EXPECT_EQ(refusals, c.accepted ? 0u : 1u);
    stroke({2, 5}, {30, 5});
    up({30, 5});
    if (c.accepted) {
        EXPECT_EQ(painter->canvasWidth, c.width);
        EXPECT_EQ(painter->canvasHeight, c.height);
    } else {
        EXPECT_EQ(painter->canvasTexture, nullptr);
        EXPECT_TRUE(playTimes(kPaintSound).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PainterMasks,
                         ::testing::Values(MaskCase{"Missing", 0, 0, false},
                                           MaskCase{"TooWide", 801, 10, false},
                                           MaskCase{"TooTall", 10, 1001, false},
                                           MaskCase{"LargestThatFits", 800, 1000, true},
                                           MaskCase{"SmallestThatFits", 1, 1, true}),
                         [](const auto& c) { return std::string(c.param.name); });

// The brush buffer holds 100 x 100 pixels, whatever the brush image and its scale.
TEST_F(PainterTest, BrushBeyondItsBufferIsCutToIt)
{
    writeSolidPicture("drawingBrush.png", 130, 120, {255, 255, 255, 255});
    engine::LogCapture log;
    CCSpriteFloodFillMahendi* painter = makePainter(kNail, 1.0f);
    EXPECT_EQ(painter->getBrushWidth(), CCSpriteFloodFillMahendi::kMaxBrushSize);
    EXPECT_EQ(painter->getBrushHeight(), CCSpriteFloodFillMahendi::kMaxBrushSize);
    // One line per capture: at init and at the scale the painter is given.
    EXPECT_EQ(log.count("only its first 100 x 100 pixels paint"), 2u);
    stroke({20, 10}, {30, 10});
    EXPECT_EQ(canvasAt(painter, 0, 0), nailColour(0, 0));

    // At 0.25 the same brush fits: 32.5 x 30 points give one whole-pixel size of 32 x 30.
    painter->setBrushSize(0.25f);
    EXPECT_EQ(painter->getBrushWidth(), 32);
    EXPECT_EQ(painter->getBrushHeight(), 30);
    EXPECT_EQ(painter->brushPixels[31][29].a, 255);
    EXPECT_EQ(painter->brushPixels[32][0].a, 0);
    EXPECT_EQ(painter->brushPixels[0][30].a, 0);
}

}  // namespace
