/*
 * Drives a skeleton node from files on disk to recorded draw calls and bounding boxes. The fixture
 * gives each test a directory holding the tiny skeleton, its atlas and a page image, points the
 * search paths at it, and puts the shared singletons back afterwards. Tests pose the node
 * directly, by update() or through the director, then visit it with a renderer that only records.
 * The expected numbers follow from the tiny skeleton's setup pose, so a change to that data
 * changes the boxes, vertex counts and list sizes here.
 */
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/skeleton/AnimationState.hpp"
#include "engine/skeleton/Skeleton.hpp"
#include "engine/skeleton/SkeletonData.hpp"
#include "engine/skeleton/SkeletonTestData.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::BlendFunc;
using engine::Rect;
using engine::RefPtr;
using engine::SkeletonAnimation;

// Keeps every draw call it is given.
class RecordingRenderer : public engine::Renderer {
  public:
    struct Call {
        // A bare pointer that keeps nothing alive; the tests only compare it with null.
        engine::Texture2D* texture;
        BlendFunc blend;
        std::vector<engine::V2F_C4B_T2F> vertices;
        // Stays 0 for quads, so a non-zero count also shows that the call came through
        // drawTriangles.
        std::size_t indexCount;
    };
    void drawQuads(engine::Texture2D* texture, const BlendFunc& blend, const engine::V2F_C4B_T2F_Quad* quads,
                   std::size_t count) override
    {
        Call call{texture, blend, {}, 0};
        // Each quad becomes four vertices in the order bl, br, tl, tr, so quad n starts at vertex
        // 4n: the second quad's bottom left is vertex 4.
        for (std::size_t i = 0; i < count; ++i)
            call.vertices.insert(call.vertices.end(), {quads[i].bl, quads[i].br, quads[i].tl, quads[i].tr});
        calls.push_back(std::move(call));
    }
    void drawTriangles(engine::Texture2D* texture, const BlendFunc& blend,
                       const engine::V2F_C4B_T2F* vertices, std::size_t vertexCount, const std::uint16_t*,
                       std::size_t indexCount) override
    {
        // The vertices are copied, so the record does not depend on the caller's buffer after the
        // call.
        calls.push_back({texture, blend, {vertices, vertices + vertexCount}, indexCount});
    }
    std::vector<Call> calls;
};

class SkeletonAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The test's name is part of the path, so differently named tests running at the same time
        // in separate processes do not overwrite each other's files.
        root_ =
            std::filesystem::temp_directory_path() /
            ("skeleton-node-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root_);
        write("tiny.json", skeletontest::kTinyJson);
        write("tiny.atlas", skeletontest::kTinyAtlas);
        // 64 x 64 pixels of four bytes, all 255: opaque white, in the size the atlas states for
        // its page.
        std::vector<std::uint8_t> pixels(std::size_t{64} * 64 * 4, 255);
        RefPtr<engine::Image> image = RefPtr<engine::Image>::adopt(new engine::Image());
        ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), 64, 64));
        ASSERT_TRUE(image->saveToFile((root_ / "tiny.png").string()));
        // The search paths live in a singleton that outlasts the test, so the old ones are kept
        // for TearDown. Afterwards a bare name such as tiny.json is looked up in root_.
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({root_.string()});
    }
    void TearDown() override
    {
        // Runs even when a test fails half way. The pool is drained last, so whatever the reset
        // and the cache leave to it is freed before the next test.
        engine::Director::getInstance()->reset();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        std::filesystem::remove_all(root_);
        engine::AutoreleasePool::current().drain();
    }
    void write(const char* name, std::string_view text)
    {
        // A failure returns from write() alone, but GoogleTest skips the test body once SetUp has
        // recorded a fatal failure.
        ASSERT_TRUE(engine::writeFileAtomically((root_ / name).string(), text.data(), text.size()));
    }
    RefPtr<SkeletonAnimation> tiny()
    {
        RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithJsonFile("tiny.json", "tiny.atlas"));
        // Non-fatal because the ASSERT macros need a function that returns void.
        EXPECT_FALSE(node->getSkeletonData()->isEmpty());
        return node;
    }
    // Compares in the node's parent space. The tolerance absorbs the rounding of rotated poses,
    // and all four values are reported even when the first is wrong.
    static void expectBox(const Rect& box, float x, float y, float w, float h)
    {
        EXPECT_NEAR(box.origin.x, x, 1e-3f);
        EXPECT_NEAR(box.origin.y, y, 1e-3f);
        EXPECT_NEAR(box.size.width, w, 1e-3f);
        EXPECT_NEAR(box.size.height, h, 1e-3f);
    }

    std::filesystem::path root_;
    std::vector<std::string> savedPaths_;
};

// Three slots give two calls: neighbours with the same texture and blend are merged, and the
// change of blend at the glow starts a new batch.
TEST_F(SkeletonAnimationTest, DrawsSlotsInOrderBatchedByTextureAndBlend)
{
    RefPtr<SkeletonAnimation> node = tiny();
    node->setPosition(100.0f, 200.0f);
    RecordingRenderer renderer;
    node->visit(renderer, engine::AffineTransform::IDENTITY, true);
    // body and arm share the page and the normal blend; the glow mesh is additive.
    ASSERT_EQ(renderer.calls.size(), 2u);
    ASSERT_NE(renderer.calls[0].texture, nullptr);
    EXPECT_EQ(renderer.calls[0].blend, BlendFunc::ALPHA_PREMULTIPLIED);
    // Two quads of four vertices, body first because it is the first slot.
    ASSERT_EQ(renderer.calls[0].vertices.size(), 8u);
    EXPECT_TRUE(renderer.calls[0].vertices[0].vertices.equals({80.0f, 200.0f}));  // body, bottom left
    // Vertex 4 is the arm's first corner. Its slot colour ffffff80 has alpha 128, and white times
    // 128/255 gives 128 in the colour channels too.
    const engine::Color4B arm = renderer.calls[0].vertices[4].colors;
    EXPECT_EQ(arm.a, 128);
    EXPECT_EQ(arm.r, 128);  // premultiplied
    EXPECT_EQ(renderer.calls[1].blend, (BlendFunc{BlendFunc::ONE, BlendFunc::ONE}));
    EXPECT_EQ(renderer.calls[1].vertices.size(), 4u);
    // The glow's two triangles, sharing four vertices.
    EXPECT_EQ(renderer.calls[1].indexCount, 6u);
}

// Reads the colour of the body's first vertex, which is the product of slot colour, node colour
// and opacity, with the alpha multiplied into the colour channels. At opacity 128, white becomes
// 128 in all four channels.
TEST_F(SkeletonAnimationTest, SlotColourNodeColourAndOpacityMultiply)
{
    struct Case {
        const char* name;
        float slotAlpha;
        std::uint8_t opacity;
        engine::Color3B color;
        engine::Color4B expected;
    };
    const Case cases[] = {
        {"plain", 1.0f, 255, {255, 255, 255}, {255, 255, 255, 255}},
        {"half opacity", 1.0f, 128, {255, 255, 255}, {128, 128, 128, 128}},
        {"tinted", 1.0f, 255, {255, 0, 100}, {255, 0, 100, 255}},
        {"alpha above one clamps", 3.0f, 255, {255, 255, 255}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<SkeletonAnimation> node = tiny();
        // Set before the visit, as the colours are worked out while drawing. The value 3 lies
        // outside 0..1 and has to be clamped, or it would overflow a byte.
        node->findSlot("body")->getColor().a = c.slotAlpha;
        node->setOpacity(c.opacity);
        node->setColor(c.color);
        RecordingRenderer renderer;
        node->visit(renderer, engine::AffineTransform::IDENTITY, true);
        ASSERT_FALSE(renderer.calls.empty());
        EXPECT_EQ(renderer.calls[0].vertices[0].colors, c.expected);
    }
}

TEST_F(SkeletonAnimationTest, BoundingBoxFollowsThePoseAndTheNodeTransform)
{
    RefPtr<SkeletonAnimation> node = tiny();
    node->setPosition(100.0f, 200.0f);
    node->setScale(2.0f);
    // Skeleton space: body -20..20 x 0..100, arm 100..120 x 45..55, glow -10..10 x 40..60.
    expectBox(node->getBoundingBox(), 60.0f, 200.0f, 280.0f, 200.0f);

    // Idle turns the body 90 degrees: body -50..50 x 30..70, the arm stands up at x 0.
    node->setAnimation(0, "Idle", false);
    // 100 frames are about 1.67 s, past Idle's 1.5 s. The track is then empty, yet the bones keep
    // the last pose, which the next box relies on.
    for (int i = 0; i < 100; ++i)
        node->update(1.0f / 60.0f);
    EXPECT_EQ(node->getCurrent(0), nullptr);
    expectBox(node->getBoundingBox(), 0.0f, 260.0f, 200.0f, 280.0f);
    // In skeleton space this is (0, 160), above the body's top at 70, so only the raised arm can
    // contain it.
    EXPECT_TRUE(node->getBoundingBox().containsPoint({100.0f, 520.0f}));
}

// Alpha 0 takes the arm out of both the box and the batch. Without it the box shrinks from 140 to
// 40 wide, while the additive glow still makes a second call.
TEST_F(SkeletonAnimationTest, HiddenSlotsLeaveTheBoxAndDrawNothing)
{
    RefPtr<SkeletonAnimation> node = tiny();
    node->findSlot("arm")->getColor().a = 0.0f;
    expectBox(node->getBoundingBox(), -20.0f, 0.0f, 40.0f, 100.0f);
    RecordingRenderer renderer;
    node->visit(renderer, engine::AffineTransform::IDENTITY, true);
    ASSERT_EQ(renderer.calls.size(), 2u);
    EXPECT_EQ(renderer.calls[0].vertices.size(), 4u);  // body only
}

// Mirroring turns x -20..120 into -120..20. The box keeps a positive width of 140 with its origin
// at the new left edge.
TEST_F(SkeletonAnimationTest, MirroredNodeMirrorsItsBox)
{
    RefPtr<SkeletonAnimation> node = tiny();
    node->setScale(-1.0f, 1.0f);
    expectBox(node->getBoundingBox(), -120.0f, 0.0f, 140.0f, 100.0f);
}

// A failed load still returns a node, so callers need no null check on the node itself, only on
// the tracks, slots and bones they ask it for.
TEST_F(SkeletonAnimationTest, MissingFilesGiveAnEmptyNodeThatAnswersSafely)
{
    engine::LogCapture log;
    RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithJsonFile("nobody.json", "nobody.atlas"));
    ASSERT_NE(node.get(), nullptr);
    EXPECT_EQ(log.count("nobody"), 2u);  // one line per missing file
    node->setPosition(30.0f, 40.0f);
    // With nothing to enclose, the box is a point at the node's position, not at the origin.
    EXPECT_EQ(node->getBoundingBox(), Rect(30.0f, 40.0f, 0.0f, 0.0f));
    EXPECT_EQ(node->setAnimation(1, "Idle", false), nullptr);
    EXPECT_EQ(node->addAnimation(1, "Idle", false), nullptr);
    EXPECT_EQ(node->getCurrent(1), nullptr);
    EXPECT_EQ(node->findSlot("arm"), nullptr);
    EXPECT_EQ(node->findBone("root"), nullptr);
    EXPECT_TRUE(node->getAnimationList().empty());
    node->update(0.1f);
    node->clearTracks();
    RecordingRenderer renderer;
    node->visit(renderer, engine::AffineTransform::IDENTITY, true);
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(SkeletonAnimationTest, MissingPageImageDrawsNothingButKeepsTheBox)
{
    // Removed after SetUp wrote it and before the node loads, so the JSON and the atlas text are
    // still found. Geometry comes from those two, which is why the box is unchanged.
    std::filesystem::remove(root_ / "tiny.png");
    engine::LogCapture log;
    RefPtr<SkeletonAnimation> node = tiny();
    EXPECT_EQ(log.count("tiny.png"), 1u);
    RecordingRenderer renderer;
    node->visit(renderer, engine::AffineTransform::IDENTITY, true);
    EXPECT_TRUE(renderer.calls.empty());
    expectBox(node->getBoundingBox(), -20.0f, 0.0f, 140.0f, 100.0f);
}

TEST_F(SkeletonAnimationTest, SharedDataIsRetainedNotOwned)
{
    RefPtr<engine::SkeletonData> data(skeletontest::tinyData());
    // Drops the reference the pool holds, so the count taken next is a settled one to compare
    // with.
    engine::AutoreleasePool::current().drain();
    const auto before = data->getReferenceCount();
    {
        RefPtr<SkeletonAnimation> a(SkeletonAnimation::createWithData(data.get()));
        RefPtr<SkeletonAnimation> b(SkeletonAnimation::createWithData(data.get()));
        a->findSlot("arm")->getColor().a = 0.0f;
        EXPECT_NEAR(b->findSlot("arm")->getColor().a, 128.0f / 255.0f,
                    1e-6f);  // each node poses its own skeleton
        EXPECT_GT(data->getReferenceCount(), before);
    }
    // The nodes may still be held by the pool after their RefPtrs are gone; draining destroys them
    // and makes them release the data.
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(data->getReferenceCount(), before);
    EXPECT_EQ(data->findAnimation("Idle")->getDuration(), 1.5f);
}

// Indices in these lists are positions in the file, so index 2 is the third slot or bone.
TEST_F(SkeletonAnimationTest, DebugListsFollowDataOrder)
{
    RefPtr<SkeletonAnimation> node = tiny();
    const auto animations = node->getAnimationList();
    ASSERT_EQ(animations.size(), 5u);
    EXPECT_EQ(animations[0].name, "Idle");
    EXPECT_FLOAT_EQ(animations[0].duration, 1.5f);
    EXPECT_EQ(animations[4].name, "Empty");
    const auto slots = node->getSlotList();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[2].name, "Green_Body");
    EXPECT_EQ(slots[2].index, 2);
    const auto bones = node->getBoneList();
    ASSERT_EQ(bones.size(), 3u);
    EXPECT_EQ(bones[2].name, "arm");
    // The arm sits 100 along a body placed at (0, 50). World positions are already valid here,
    // without an update or a visit.
    EXPECT_FLOAT_EQ(bones[2].worldX, 100.0f);
    EXPECT_FLOAT_EQ(bones[2].worldY, 50.0f);
}

TEST_F(SkeletonAnimationTest, TheSchedulerAdvancesItAndPauseStopsIt)
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    RefPtr<SkeletonAnimation> node = tiny();
    scene->addChild(node.get());
    director->runWithScene(scene);
    director->stepFrame(1.0 / 60.0);  // the scene becomes running
    // Set after the first step, so that frame does not count: 15 steps of 1/60 s give 0.25 s.
    // Looping keeps the entry on its track, which keeps this pointer usable to the end.
    engine::TrackEntry* wave = node->setAnimation(0, "Wave", true);
    for (int i = 0; i < 15; ++i)
        director->stepFrame(1.0 / 60.0);
    EXPECT_NEAR(wave->getTrackTime(), 0.25f, 1e-3f);
    director->pause();
    for (int i = 0; i < 15; ++i)
        director->stepFrame(1.0 / 60.0);
    EXPECT_NEAR(wave->getTrackTime(), 0.25f, 1e-3f);
    director->resume();
    node->setTimeScale(2.0f);
    for (int i = 0; i < 15; ++i)
        director->stepFrame(1.0 / 60.0);
    // 0.25 s from before the pause plus 15 frames at double speed, 0.5 s. Track time runs on past
    // Wave's 0.5 s length and does not wrap with the loop.
    EXPECT_NEAR(wave->getTrackTime(), 0.75f, 1e-3f);
}

}  // namespace
