/*
 * Draws solid sprites into small off-screen textures and checks the result pixel by pixel. A test
 * creates a RenderTexture, puts its drawNode calls between begin or beginWithClear and end, then
 * reads the pixels back with newImage and compares them through pixelUp, whose y counts from the
 * bottom row. The order matters, since drawing counts only inside an open begin. One test also
 * steps the director and captures the screen, to see that drawing off-screen leaves the scene
 * alone, and another saves PNG files and loads them again.
 */
#include "engine/scene/RenderTexture.hpp"

#include "NodeTestSupport.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

using engine::BlendFunc;
using engine::Color4B;
using engine::RefPtr;
using engine::RenderTexture;
using engine::Vec2;

namespace {

class RenderTextureTest : public rendertest::SceneGLTest {};

const Color4B kClear(0, 0, 0, 0);
const Color4B kRed(255, 0, 0, 255);

TEST_F(RenderTextureTest, NewOneIsFullyTransparentAndSizedInWholePixels)
{
    RenderTexture* rt = RenderTexture::create(9, 7);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getContentSize(), engine::Size(9, 7));
    EXPECT_EQ(rt->getSprite()->getContentSize(), engine::Size(9, 7));
    RefPtr<engine::Image> image = rt->newImage();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getDataLen(), 9u * 7u * 4u);
    // Nothing has been drawn or cleared yet, so creation itself must have zeroed the pixels.
    // Colour bytes are checked as well as alpha.
    for (std::size_t i = 0; i < image->getDataLen(); ++i)
        ASSERT_EQ(image->getData()[i], 0);
}

// One row of the placement table: the transform given to a 2 x 3 sprite and the block it must
// cover. The position is that of the sprite's bottom-left corner, so at (5, 4) it covers x 5 to 6
// and y 4 to 6.
struct PlacementCase {
    const char* name;
    Vec2 position;
    float scale;
    float rotation;
    int x0, y0, x1, y1;  // the covered pixels, y up, inclusive
};

class RenderTexturePlacement : public RenderTextureTest,
                               public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RenderTexturePlacement, SpriteLandsWhereItsTransformSays)
{
    const PlacementCase& c = GetParam();
    RenderTexture* rt = RenderTexture::create(12, 12);
    engine::Sprite* sprite = solidSprite(2, 3, kRed);
    sprite->setPosition(c.position);
    sprite->setScale(c.scale);
    sprite->setRotation(c.rotation);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(sprite);
    rt->end();
    RefPtr<engine::Image> image = rt->newImage();
    // The whole texture is scanned, so a stray pixel outside the block fails just as a missing one
    // inside does.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
            EXPECT_EQ(pixelUp(*image, x, y), inside ? kRed : kClear) << x << "," << y;
        }
}

// In the scaled row the sprite grows to 4 x 6 from (1, 2), so its last pixel is (1 + 4 - 1, 2 + 6
// - 1) = (4, 7).
INSTANTIATE_TEST_SUITE_P(Table, RenderTexturePlacement,
                         ::testing::Values(PlacementCase{"origin", {0, 0}, 1, 0, 0, 0, 1, 2},
                                           PlacementCase{"moved", {5, 4}, 1, 0, 5, 4, 6, 6},
                                           PlacementCase{"scaled", {1, 2}, 2, 0, 1, 2, 4, 7},
                                           // 90 degrees clockwise about the bottom-left corner:
                                           // the 2 x 3 sprite lies 3 wide and 2 tall below its position.
                                           PlacementCase{"rotated", {4, 8}, 1, 90, 4, 6, 6, 7}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(RenderTextureTest, MaskBlendClearsWhereTheMaskIsOpaqueWhite)
{
    RenderTexture* rt = RenderTexture::create(4, 4);
    engine::Sprite* face = solidSprite(4, 4, Color4B(200, 100, 50, 255));
    engine::Sprite* mask = solidSprite(2, 4, Color4B(255, 255, 255, 255));
    // The mask adds no colour of its own and multiplies what is already there by one minus its
    // colour. White gives a factor of 0, which wipes colour and alpha alike, so the face has to be
    // drawn first. The mask is 2 wide, so columns 2 and 3 keep the face.
    mask->setBlendFunc({BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_COLOR});
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(face);
    rt->drawNode(mask);
    rt->end();
    RefPtr<engine::Image> image = rt->newImage();
    EXPECT_EQ(pixelUp(*image, 0, 0), kClear);
    EXPECT_EQ(pixelUp(*image, 1, 3), kClear);
    EXPECT_EQ(pixelUp(*image, 2, 0), Color4B(200, 100, 50, 255));
}

TEST_F(RenderTextureTest, DrawingIntoItLeavesTheNodeWhereItIsOnScreen)
{
    // A node drawn into a texture by its own transform must still draw by its real
    // one in the next frame.
    engine::Director* director = engine::Director::getInstance();
    RefPtr<engine::Scene> scene(engine::Scene::create());
    director->runWithScene(scene.get());
    engine::Node* holder = engine::Node::create();
    // A 512 x 384 sprite hung from this point covers x 512 to 1024 and y 384 to 768, while its own
    // transform, without the holder, starts at the origin.
    holder->setPosition(Vec2(512, 384));
    scene->addChild(holder);
    engine::Sprite* sprite = solidSprite(512, 384, kRed);
    holder->addChild(sprite);
    // Without a frame before the off-screen draw there would be no cached transform for that draw
    // to disturb, and the test would prove nothing.
    director->stepFrame(1.0 / 60.0);  // world transforms cached
    RenderTexture* rt = RenderTexture::create(4, 4);
    rt->begin();
    rt->drawNode(sprite);
    rt->end();
    director->stepFrame(1.0 / 60.0);
    RefPtr<engine::Image> shot = gl_->captureScreen();
    ASSERT_TRUE(shot);
    // The sprite fills the design space's upper-right quarter, and so the framebuffer's.
    EXPECT_EQ(pixelUp(*shot, kWidth - 1, kHeight - 1), kRed);
    // Red in this corner would mean that the sprite was drawn from the origin, with the holder's
    // offset lost.
    EXPECT_EQ(pixelUp(*shot, 0, 0), Color4B(0, 0, 0, 255));
}

TEST_F(RenderTextureTest, ItsSpriteShowsThePictureUpright)
{
    RenderTexture* rt = RenderTexture::create(4, 4);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(solidSprite(4, 1, kRed));  // the bottom row
    rt->end();
    RenderTexture* copy = RenderTexture::create(4, 4);
    rt->setPosition(Vec2(2, 2));  // centred: its pixels on the copy's
    copy->beginWithClear(0, 0, 0, 0);
    copy->drawNode(rt);
    copy->end();
    RefPtr<engine::Image> image = copy->newImage();
    // Only the bottom row was painted, so a vertical flip in the second pass would move the red to
    // y 3 and fail both checks.
    EXPECT_EQ(pixelUp(*image, 1, 0), kRed);
    EXPECT_EQ(pixelUp(*image, 1, 3), kClear);
}

TEST_F(RenderTextureTest, SavedPngLoadsBackAsTheTextureHeldIt)
{
    rendertest::ScratchDir dir;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The writable path is state of the shared FileUtils instance, so the old value is kept for
    // the last line of the test to put back.
    const std::string saved = files->getWritablePath();
    files->setWritablePath(dir.path().string() + "/");
    RenderTexture* rt = RenderTexture::create(3, 2);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(solidSprite(2, 2, Color4B(64, 32, 0, 128)));
    rt->end();
    engine::TraceCapture trace;
    ASSERT_TRUE(rt->saveToFile("eyeShadowIMG.png", true));
    ASSERT_TRUE(rt->saveToFile("PhotoSave_Save.png", false));
    // The capture starts after the drawing and sees one "file" event for each save, with the path
    // as the caller gave it and not the full one.
    ASSERT_EQ(trace.events("file").size(), 2u);
    EXPECT_EQ(trace.events("file")[0].fieldText("path"), "eyeShadowIMG.png");
    RefPtr<engine::Image> held = rt->newImage();
    engine::Image withAlpha, opaque;
    ASSERT_TRUE(withAlpha.initWithImageFile(dir.file("eyeShadowIMG.png")));
    ASSERT_TRUE(opaque.initWithImageFile(dir.file("PhotoSave_Save.png")));
    EXPECT_EQ(std::vector<std::uint8_t>(withAlpha.getData(), withAlpha.getData() + withAlpha.getDataLen()),
              std::vector<std::uint8_t>(held->getData(), held->getData() + held->getDataLen()));
    EXPECT_EQ(opaque.getPixelFormat(), engine::PixelFormat::RGB888);
    // The texture holds premultiplied colour, and the save without alpha divides it out again: 64
    // * 255 / 128 = 127.5, which rounds to 128.
    EXPECT_EQ(opaque.getData()[0], 128);  // the straight colour of (64, 32, 0) at half alpha
    files->setWritablePath(saved);
}

TEST_F(RenderTextureTest, UnbalancedBeginAndEndAreLoggedAndHarmless)
{
    RenderTexture* rt = RenderTexture::create(2, 2);
    engine::LogCapture log;
    rt->end();
    rt->drawNode(solidSprite(1, 1, kRed));
    rt->begin();
    rt->begin();
    rt->end();
    // The three records come from the end without a begin, the draw outside a begin, and the
    // second begin. The last end closes the first begin and logs nothing.
    EXPECT_EQ(log.records().size(), 3u);
    EXPECT_EQ(pixelUp(*rt->newImage(), 0, 0), kClear);
}

}  // namespace
