/*
 * Checks what a sprite takes from its texture (size, rectangle, blend mode), the quad it draws,
 * and the actions that change its picture. The suite writes small images to a temporary folder
 * once, adds that folder as a search path, and removes it at the end. Each image has its own
 * width, so the content size tells which picture a sprite shows. Drawing is checked by visiting a
 * sprite with RecordingRenderer, which keeps the calls for the test to read.
 */
#include "engine/scene/Sprite.hpp"

#include "engine/action/Animate.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Animation.hpp"
#include "engine/scene/EngineFixture.hpp"
#include "engine/scene/SpriteFrame.hpp"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// Draws nothing; keeps what it was asked to draw.
class RecordingRenderer : public Renderer {
  public:
    struct Call {
        Texture2D* texture;
        BlendFunc blend;
        std::vector<V2F_C4B_T2F_Quad> quads;
    };
    void drawQuads(Texture2D* texture, const BlendFunc& blend, const V2F_C4B_T2F_Quad* quads,
                   std::size_t count) override
    {
        // Copies the quads, so the record does not depend on the caller's buffer after the call.
        // The texture is kept as a bare pointer, without a reference.
        calls.push_back(Call{texture, blend, std::vector<V2F_C4B_T2F_Quad>(quads, quads + count)});
    }
    std::vector<Call> calls;
};

class SpriteTest : public enginetest::EngineFixture {
  protected:
    static void SetUpTestSuite()
    {
        // The process id in the name keeps test processes that run side by side out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("sprite-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        for (const auto& [name, w, h] :
             std::vector<std::tuple<std::string, int, int>>{{"wide.png", 40, 30},
                                                            {"tall.png", 10, 20},
                                                            {"frame1.png", 4, 4},
                                                            {"frame2.png", 5, 5},
                                                            {"frame3.png", 6, 6}}) {
            // Four bytes for each pixel, all with the same value: the tests look at sizes, not at
            // the picture.
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4), 200);
            auto image = RefPtr<Image>::adopt(new Image());
            ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), w, h));
            ASSERT_TRUE(image->saveToFile((folder / name).string()));
        }
        // Lets the tests name the images without a path.
        FileUtils::getInstance()->addSearchPath(folder.string(), true);
    }
    static void TearDownTestSuite()
    {
        // The cache is a shared instance that outlives the suite, so textures made from these
        // files are dropped along with them.
        TextureCache::getInstance()->removeAllTextures();
        std::filesystem::remove_all(folder);
    }

    // Static, because the suite's set-up and tear-down are static and run outside the life of a
    // single test object.
    static std::filesystem::path folder;
};

std::filesystem::path SpriteTest::folder;

TEST_F(SpriteTest, ContentSizeFollowsTheImage)
{
    Sprite* sprite = Sprite::create("wide.png");
    EXPECT_EQ(sprite->getContentSize(), Size(40.0f, 30.0f));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setTextureRect(Rect(2.0f, 3.0f, 8.0f, 9.0f));
    EXPECT_EQ(sprite->getContentSize(), Size(8.0f, 9.0f));

    sprite->setTexture("tall.png");  // a new image resets the rectangle
    EXPECT_EQ(sprite->getContentSize(), Size(10.0f, 20.0f));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0.0f, 0.0f, 10.0f, 20.0f));

    sprite->setTexture(TextureCache::getInstance()->addImage("wide.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(40.0f, 30.0f));

    sprite->setSpriteFrame(SpriteFrame::create("frame2.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(5.0f, 5.0f));
    // The rectangle, not the 5 by 5 texture, sets the size.
    EXPECT_EQ(Sprite::createWithTexture(sprite->getTexture(), Rect(0, 0, 2, 3))->getContentSize(),
              Size(2.0f, 3.0f));
    EXPECT_EQ(Sprite::create()->getContentSize(), Size(0.0f, 0.0f));
}

TEST_F(SpriteTest, MissingFileGivesAnEmptySpriteAndOneLogLine)
{
    LogCapture logs;
    Sprite* sprite = Sprite::create("no such picture.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0.0f, 0.0f));
    EXPECT_EQ(sprite->getTexture(), nullptr);
    // Has to be checked before the next missing file is asked for, so that the count covers the
    // first one alone.
    ASSERT_EQ(logs.records().size(), 1u);
    EXPECT_TRUE(logs.contains("no such picture.png"));

    Sprite* shown = Sprite::create("wide.png");
    shown->setTexture("no such picture.png");  // keeps its image
    EXPECT_EQ(shown->getContentSize(), Size(40.0f, 30.0f));
}

TEST_F(SpriteTest, BlendFollowsTheTexturesAlphaUntilSet)
{
    Sprite* sprite = Sprite::create("wide.png");
    EXPECT_TRUE(sprite->getTexture()->hasPremultipliedAlpha());
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);

    auto straight = RefPtr<Texture2D>::adopt(new Texture2D());
    ASSERT_TRUE(straight->initWithSize(2, 2));
    straight->setPremultipliedAlpha(false);
    sprite->setTexture(straight.get());
    // No mode has been set by hand yet, so it switches with the texture.
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);

    sprite->setBlendFunc(BlendFunc::ADDITIVE);
    // This image has premultiplied alpha and would bring its own mode back, but a mode set by hand
    // outlasts a change of texture.
    sprite->setTexture("wide.png");
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ADDITIVE);
}

TEST_F(SpriteTest, DrawsOneQuadWithThePremultipliedColour)
{
    Sprite* sprite = Sprite::create("wide.png");
    sprite->setPosition(100.0f, 50.0f);
    sprite->setColor(Color3B{255, 128, 0});
    sprite->setOpacity(128);
    sprite->setFlippedX(true);
    RecordingRenderer renderer;
    sprite->visit(renderer, AffineTransform::IDENTITY, false);
    ASSERT_EQ(renderer.calls.size(), 1u);
    const auto& call = renderer.calls[0];
    EXPECT_EQ(call.texture, sprite->getTexture());
    ASSERT_EQ(call.quads.size(), 1u);
    const V2F_C4B_T2F_Quad& q = call.quads[0];
    // A 40 by 30 sprite with its centre at (100, 50) spans 80 to 120 and 35 to 65. Flipping
    // changes the texture coordinates and leaves the corners where they are.
    EXPECT_EQ(q.bl.vertices, Vec2(80.0f, 35.0f));
    EXPECT_EQ(q.tr.vertices, Vec2(120.0f, 65.0f));
    EXPECT_EQ(q.bl.colors, premultipliedColor(Color3B{255, 128, 0}, 128));
    EXPECT_EQ(q.bl.texCoords.u, 1.0f);  // flipped: the right edge of the picture on the left
    EXPECT_EQ(q.bl.texCoords.v, 1.0f);  // the bottom row of the picture at the bottom
    EXPECT_EQ(q.tl.texCoords.v, 0.0f);

    RecordingRenderer empty;
    // A sprite without a texture makes no draw call at all.
    Sprite::create()->visit(empty, AffineTransform::IDENTITY, false);
    EXPECT_TRUE(empty.calls.empty());
}

TEST_F(SpriteTest, AnimateShowsEachFrameFromItsStartTime)
{
    Sprite* sprite = Sprite::create("wide.png");
    scene()->addChild(sprite);
    Animation* animation = Animation::create();
    for (const char* file : {"frame1.png", "frame2.png", "frame3.png", "missing frame.png"})
        animation->addSpriteFrameWithFile(file);
    // The missing file is left out instead of adding an empty frame, so one loop lasts 0.3 s.
    EXPECT_EQ(animation->getFrames().size(), 3u);
    animation->setDelayPerUnit(0.1f);
    animation->setLoops(2);
    sprite->runAction(Animate::create(animation));
    struct Case {
        long frames;  // after the start
        float width;
    };
    long at = 0;
    // Each picture lasts 6 frames and a loop 18: at 11 the second picture still shows, 12 brings
    // the third, and 18 starts the second loop. The animation ends at 36, and at 40 the last
    // picture is still there.
    for (const Case c :
         {Case{1, 4}, Case{6, 5}, Case{11, 5}, Case{12, 6}, Case{18, 4}, Case{30, 6}, Case{40, 6}}) {
        // The table counts from the start of the action, so only the difference from the last case
        // is advanced; the cases must stay in rising order.
        advanceFrames(c.frames - at);
        at = c.frames;
        EXPECT_EQ(sprite->getContentSize().width, c.width) << "frame " << c.frames;
    }
}

TEST_F(SpriteTest, AnimationCanGiveTheOriginalImageBack)
{
    Sprite* sprite = Sprite::create("wide.png");
    scene()->addChild(sprite);
    Animation* animation = Animation::createWithSpriteFrames({SpriteFrame::create("frame1.png")}, 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    // Three frames are 0.05 s, half of the time the single picture lasts.
    advanceFrames(3);
    EXPECT_EQ(sprite->getContentSize(), Size(4.0f, 4.0f));
    advance(0.1);
    // Now 0.15 s in, past the 0.1 s of the animation, the sprite shows the image it had before the
    // action began.
    EXPECT_EQ(sprite->getContentSize(), Size(40.0f, 30.0f));
}

TEST_F(SpriteTest, FlipActionsFlipSprites)
{
    Sprite* sprite = Sprite::create("wide.png");
    scene()->addChild(sprite);
    sprite->runAction(Sequence::create(FlipX::create(true), FlipY::create(true)));
    // The flips take no time, so a single step runs both.
    advanceFrames(1);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
}

}  // namespace
