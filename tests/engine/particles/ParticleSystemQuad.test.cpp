/*
 * Runs particle systems inside a real scene, with the director stepped by hand and plist files
 * written to a temporary folder. The cases follow a system from its file through the parsed copy
 * kept between creations, the scene's updates and its own removal to the quads it hands to the
 * renderer. A renderer that only records makes those quads available for checking. The director,
 * the file search paths, the texture cache and the random generator are shared by the whole
 * process, so the fixture sets up and restores most of that state around every test, and tests
 * that need repeatable particles seed the generator themselves.
 */
#include "engine/particles/ParticleSystemQuad.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/particles/ParticleFixtures.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Scene.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace particles_test;
using engine::ParticleSystemQuad;
namespace fs = std::filesystem;

constexpr double FRAME = 1.0 / 60.0;

// Records the quads each draw call hands over.
class RecordingRenderer : public engine::Renderer {
  public:
    void drawQuads(engine::Texture2D* texture, const engine::BlendFunc& blend,
                   const engine::V2F_C4B_T2F_Quad* quads, std::size_t count) override
    {
        // Copies the quads, so they can be examined after the draw call has returned. The texture
        // is kept as a bare pointer and is good only for comparing while its owner lives.
        calls.push_back({texture, blend, {quads, quads + count}});
    }
    struct Call {
        engine::Texture2D* texture;
        engine::BlendFunc blend;
        std::vector<engine::V2F_C4B_T2F_Quad> quads;
    };
    std::vector<Call> calls;
};

// The midpoint of two opposite corners, which is the centre even when the quad is rotated. Corners
// (40, 50) and (60, 70) give (50, 60).
engine::Vec2 centreOf(const engine::V2F_C4B_T2F_Quad& q) { return (q.bl.vertices + q.tr.vertices) * 0.5f; }

// Gives every test its own folder, named after the test, and a running scene that is otherwise
// empty. The empty scene matters because several tests count its children to see whether a system
// has removed itself.
class ParticleSystemQuadTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() /
                ("particle-system-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was interrupted may have left files behind, and these would be found through
        // the search path.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Saved before the paths are replaced. From here on, a bare file name is looked up in the
        // test's folder.
        saved_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({root_.string() + "/"});
        director()->reset();
        scene_ = engine::Scene::create();
        director()->runWithScene(scene_);
        step(1);  // the scene enters
    }
    void TearDown() override
    {
        director()->reset();
        engine::TextureCache::getInstance()->removeAllTextures();
        // The old paths go back before the folder they were replaced with is deleted.
        engine::FileUtils::getInstance()->setSearchPaths(saved_);
        fs::remove_all(root_);
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void step(int frames)
    {
        for (int i = 0; i < frames; ++i)
            director()->stepFrame(FRAME);
    }
    void put(const std::string& name, const std::string& text)
    {
        // A failed assertion returns only from this function. The calling test is marked as failed
        // but carries on.
        ASSERT_TRUE(engine::writeFileAtomically((root_ / name).string(), text.data(), text.size()));
    }
    // A system from rows written to `name`, added to the scene.
    ParticleSystemQuad* add(const std::string& name, const Rows& rows)
    {
        put(name, plistXml(rows));
        // The caller gets a plain pointer while the scene's child list keeps the system alive. A
        // test that uses the system after it has left the scene has to hold a RefPtr.
        ParticleSystemQuad* system = ParticleSystemQuad::create(name);
        scene_->addChild(system);
        return system;
    }

    fs::path root_;
    std::vector<std::string> saved_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(ParticleSystemQuadTest, FileGivesItsSettingsEmbeddedTextureBlendAndSourcePosition)
{
    Rows rows = gravityRows();
    rows.push_back({"sourcePositionx", real(160)});
    rows.push_back({"sourcePositiony", real(240)});
    rows.push_back({"textureFileName", text("not-shipped.png")});
    rows.push_back({"textureImageData", text(base64(deflateBytes(makePng(32, 16))))});
    // Starts capturing before the system is created. The named texture file does not exist, so an
    // empty log shows that the embedded image was used without complaint.
    engine::LogCapture log;
    ParticleSystemQuad* system = add("Spark.plist", rows);
    EXPECT_EQ(log.records().size(), 0u);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 32);
    EXPECT_EQ(system->getTexture()->getPixelsHigh(), 16);
    EXPECT_EQ(system->getBlendFunc(),
              (engine::BlendFunc{engine::BlendFunc::SRC_ALPHA, engine::BlendFunc::ONE}));
    // The source position in the file becomes the position of the node itself.
    EXPECT_EQ(system->getPosition(), engine::Vec2(160, 240));
    EXPECT_EQ(system->getTotalParticles(), 50);
    EXPECT_FLOAT_EQ(system->getDuration(), 0.5f);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSystemQuadTest, MissingOrCorruptFileGivesAnEmptySystemThatFinishesAtOnce)
{
    put("Empty.plist", "");
    put("Garbage.plist", "\x01\x02 not a plist at all");
    put("Array.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>");
    for (const char* file : {"Missing.plist", "Empty.plist", "Garbage.plist", "Array.plist"}) {
        engine::LogCapture log;
        // Held here: once it removes itself, the frame's end would free it.
        const engine::RefPtr<ParticleSystemQuad> system(ParticleSystemQuad::create(file));
        ASSERT_TRUE(system) << file;
        // One record, naming the file, for each bad input: neither silence nor a report from every
        // layer.
        EXPECT_EQ(log.records().size(), 1u) << file;
        EXPECT_TRUE(log.contains(file)) << file;
        EXPECT_FALSE(system->isActive()) << file;
        system->setAutoRemoveOnFinish(true);
        scene_->addChild(system.get());
        // A reset restarts a normal system. An empty one has nothing to emit, so it must still
        // finish and leave the scene within the two frames below.
        system->resetSystem();
        step(2);
        EXPECT_EQ(system->getParticleCount(), 0u) << file;
        EXPECT_EQ(scene_->getChildrenCount(), 0u) << file;
    }
}

TEST_F(ParticleSystemQuadTest, UnchangedFileIsParsedOnceAndARewrittenOneAgain)
{
    // These rows already hold a maxParticles of 50, so the row appended next is the second with
    // that key. The test relies on the later one being read.
    Rows rows = gravityRows();
    rows.push_back({"maxParticles", integer(1000000000)});  // clamped, with one log line per parse
    put("Burst.plist", plistXml(rows));
    {
        engine::LogCapture log;
        const engine::RefPtr<ParticleSystemQuad> first(ParticleSystemQuad::create("Burst.plist"));
        const engine::RefPtr<ParticleSystemQuad> second(ParticleSystemQuad::create("Burst.plist"));
        // The repair is logged while parsing, so the number of log lines counts the parses.
        EXPECT_EQ(log.count("maxParticles"), 1u);  // the second came from the parsed copy
        EXPECT_EQ(first->getTotalParticles(), second->getTotalParticles());
        EXPECT_FLOAT_EQ(second->getDuration(), 0.5f);
    }
    // Same name, new content: the duration differs and the oversized row is gone. A copy looked up
    // by name alone would still give 0.5 s and the clamped count.
    put("Burst.plist", plistXml(gravityRows(1.25)));
    const engine::RefPtr<ParticleSystemQuad> rewritten(ParticleSystemQuad::create("Burst.plist"));
    EXPECT_FLOAT_EQ(rewritten->getDuration(), 1.25f);
    EXPECT_EQ(rewritten->getTotalParticles(), 50);
}

TEST_F(ParticleSystemQuadTest, FiniteBurstRemovesItselfAfterItsDurationAndLife)
{
    ParticleSystemQuad* system = add("Burst.plist", gravityRows(0.5));
    system->setAutoRemoveOnFinish(true);
    step(30);  // 0.5 s: emitting
    EXPECT_GT(system->getParticleCount(), 0u);
    step(30);  // the duration is over, the last particles still live
    // One second in. The last particles were born at about 0.5 s and live until about 1.5 s, so
    // the system is inactive but not yet finished.
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    step(61);  // past duration + life
    // After 121 frames, about 2.02 s, the system has removed itself and may have been freed. Only
    // the scene is asked from here on.
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemQuadTest, ContinuousEmitterKeepsEmittingAndStays)
{
    ParticleSystemQuad* system = add("Rain.plist", radiusRows());
    system->setAutoRemoveOnFinish(true);
    step(600);
    EXPECT_TRUE(system->isActive());
    // Ten seconds is far beyond the 2 s needed to fill the pool of 30. The margin of two allows
    // for particles that have died and are not yet replaced.
    EXPECT_GE(system->getParticleCount(), 28u);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

TEST_F(ParticleSystemQuadTest, StopLetsTheParticlesLiveOutAndResetStartsOver)
{
    ParticleSystemQuad* system = add("Rain.plist", radiusRows());
    // 120 frames are 2 s, enough to fill the pool before the stop.
    step(120);
    system->stopSystem();
    const std::size_t stopped = system->getParticleCount();
    step(1);
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_LE(system->getParticleCount(), stopped);
    step(121);  // longer than a life of 2 s
    // 122 frames have passed since the stop, about 2.03 s against a life of 2 s, so even the
    // youngest particle is gone.
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);  // no auto-remove: it stays
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    step(30);
    EXPECT_GT(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemQuadTest, InvisibleSystemKeepsSimulatingAndDrawsNothing)
{
    ParticleSystemQuad* system = add("Rain.plist", radiusRows());
    system->setVisible(false);
    step(60);
    // One second at 15 a second gives about 15 particles, although nothing was visible.
    EXPECT_GT(system->getParticleCount(), 10u);
    RecordingRenderer renderer;
    scene_->visit(renderer, engine::AffineTransform::IDENTITY, true);
    EXPECT_TRUE(renderer.calls.empty());
    system->setVisible(true);
    scene_->visit(renderer, engine::AffineTransform::IDENTITY, true);
    // The same renderer was used for both visits, so a single call means that only the visible one
    // drew. Every living particle has one quad.
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].quads.size(), system->getParticleCount());
}

TEST_F(ParticleSystemQuadTest, SystemAddedAgainAfterACleanupRemovalSimulatesAgain)
{
    // Keeps the system alive while it is out of the scene, when no parent holds it.
    const engine::RefPtr<ParticleSystemQuad> system(add("Rain.plist", radiusRows()));
    step(30);
    system->removeFromParentAndCleanup(true);
    // Half a second gives about 7 particles out of 30. The pool is far from full, so an emitter
    // that was still running would show up as a higher count.
    const std::size_t removed = system->getParticleCount();
    step(30);
    EXPECT_EQ(system->getParticleCount(), removed);  // out of the scene: frozen
    scene_->addChild(system.get());
    step(30);
    EXPECT_GT(system->getParticleCount(), removed);
}

TEST_F(ParticleSystemQuadTest, PausedDirectorFreezesTheSimulation)
{
    ParticleSystemQuad* system = add("Rain.plist", radiusRows());
    step(30);
    director()->pause();
    const std::size_t before = system->getParticleCount();
    // Frames are still stepped while the director is paused. The count must stay the same because
    // of the pause and not because no frames ran.
    step(60);
    EXPECT_EQ(system->getParticleCount(), before);
    director()->resume();
    step(30);
    EXPECT_GT(system->getParticleCount(), before);
}

TEST_F(ParticleSystemQuadTest, SeededRunsDrawIdenticalQuads)
{
    auto frame = [this] {
        // Seeded before the system exists, so that every random number it uses comes from the same
        // sequence in both runs.
        engine::Random::seed(7);
        ParticleSystemQuad* system = add("Burst.plist", gravityRows(-1));
        system->setPosition(300, 200);
        step(45);
        RecordingRenderer renderer;
        system->visit(renderer, engine::AffineTransform::IDENTITY, true);
        // The first system has to leave the scene before the second run. Otherwise it would go on
        // emitting there and take numbers from the shared generator, and the two runs would
        // differ.
        system->removeFromParent();
        std::vector<float> out;
        for (const auto& call : renderer.calls)
            for (const auto& q : call.quads)
                out.insert(out.end(), {q.bl.vertices.x, q.bl.vertices.y, q.tr.vertices.x});
        return out;
    };
    const std::vector<float> first = frame();
    // Two empty lists would also compare equal, so this makes sure that something was drawn.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, frame());
}

// Where the particles of a moving emitter go, by position type: free ones stay in
// the world, grouped ones move with the node.
TEST_F(ParticleSystemQuadTest, PositionTypeDecidesWhetherParticlesFollowTheNode)
{
    const struct {
        engine::PositionType type;
        float expectedShift;
    } cases[] = {{engine::PositionType::Free, 0.0f}, {engine::PositionType::Grouped, 100.0f}};
    for (const auto& c : cases) {
        // One particle that appears in the first frame, since 1000 a second is far more than one a
        // frame, and outlives the test. No speed or gravity is set, so any shift comes from moving
        // the node.
        engine::ParticleDescription d;
        d.totalParticles = 1;
        d.life = 10.0f;
        d.emissionRate = 1000.0f;
        d.startSize = 4.0f;
        d.positionType = c.type;
        ParticleSystemQuad* system = ParticleSystemQuad::createWithDescription(d);
        system->setPosition(200, 100);
        scene_->addChild(system);
        step(2);
        RecordingRenderer before;
        system->visit(before, engine::AffineTransform::IDENTITY, true);
        system->setPosition(300, 100);
        // The node has moved from x = 200 to 300. The free particle should still be drawn at 200,
        // while the grouped one should be drawn at 300, a shift of 100.
        step(1);
        RecordingRenderer after;
        system->visit(after, engine::AffineTransform::IDENTITY, true);
        ASSERT_EQ(before.calls.size(), 1u);
        ASSERT_EQ(after.calls.size(), 1u);
        EXPECT_NEAR(centreOf(before.calls[0].quads[0]).x, 200.0f, 1e-3f);
        EXPECT_NEAR(centreOf(after.calls[0].quads[0]).x - 200.0f, c.expectedShift, 1e-3f);
        // Leaves the scene empty for the next position type.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemQuadTest, QuadsCarryTheParticleSizeColourAndPremultipliedBlend)
{
    engine::ParticleDescription d;
    d.totalParticles = 1;
    d.life = 10.0f;
    d.emissionRate = 1000.0f;
    d.startSize = 10.0f;
    d.startColor = {1.0f, 0.5f, 0.0f, 0.5f};
    // With equal start and end colours, the expected colour does not depend on the particle's age.
    d.endColor = d.startColor;
    d.blendSource = engine::BlendFunc::SRC_ALPHA;
    d.blendDestination = engine::BlendFunc::ONE_MINUS_SRC_ALPHA;
    auto texture = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
    texture->initWithSize(8, 8);
    ParticleSystemQuad* system = ParticleSystemQuad::createWithDescription(d, texture.get());
    system->setPosition(50, 60);
    system->setScale(2.0f);
    scene_->addChild(system);
    step(1);
    RecordingRenderer renderer;
    system->visit(renderer, engine::AffineTransform::IDENTITY, true);
    ASSERT_EQ(renderer.calls.size(), 1u);
    const RecordingRenderer::Call& call = renderer.calls[0];
    EXPECT_EQ(call.texture, texture.get());
    // The description asks for the plain source-alpha blend, but the draw call has to carry the
    // premultiplied one. The vertex colours must then be multiplied by alpha as well, which is
    // checked below.
    EXPECT_EQ(call.blend, engine::BlendFunc::ALPHA_PREMULTIPLIED);
    ASSERT_EQ(call.quads.size(), 1u);
    const auto& q = call.quads[0];
    EXPECT_NEAR(q.tr.vertices.x - q.bl.vertices.x, 20.0f, 1e-3f);  // size 10 at scale 2
    EXPECT_NEAR(centreOf(q).x, 50.0f, 1e-3f);
    EXPECT_NEAR(centreOf(q).y, 60.0f, 1e-3f);
    // Each colour is multiplied by the alpha of 0.5 and scaled to 255. Red is 1 * 0.5 * 255 =
    // 127.5, rounded to 128, green is 0.5 * 0.5 * 255 = 63.75, rounded to 64, and alpha itself is
    // 128.
    EXPECT_EQ(q.bl.colors, engine::Color4B(128, 64, 0, 128));
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0.0f);  // the picture's top row along the top edge
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, 1.0f);
}

}  // namespace
