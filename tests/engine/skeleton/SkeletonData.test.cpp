/*
 * Exercises the skeleton JSON reader end to end: text goes in through fromJson (no atlas) or
 * tinyData (the small skeleton with its atlas), and the asserts query the SkeletonData that comes
 * out. Input the reader refuses must still yield an object, an empty one, together with exactly
 * one log line naming its source. Tests that count log lines create a LogCapture before they load,
 * since it collects just what is written while it lives. Expected values are worked out by hand
 * from the JSON in each test or in SkeletonTestData.hpp, so a change to that shared text must be
 * carried over here.
 */
#include "engine/skeleton/SkeletonData.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/skeleton/Atlas.hpp"
#include "engine/skeleton/MeshAttachment.hpp"
#include "engine/skeleton/RegionAttachment.hpp"
#include "engine/skeleton/SkeletonTestData.hpp"
#include "engine/skeleton/Skin.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using engine::RefPtr;
using engine::SkeletonData;

using skeletontest::fromJson;

TEST(SkeletonData, ReadsBonesSlotsAndSkinsInDataOrder)
{
    RefPtr<SkeletonData> data(skeletontest::tinyData());
    ASSERT_FALSE(data->isEmpty());
    EXPECT_EQ(data->getVersion(), "3.8.99");
    ASSERT_EQ(data->getBones().size(), 3u);
    EXPECT_EQ(data->getBones()[2].name, "arm");
    // Parents are stored as indices into the bone list: root is 0, body 1, arm 2, so arm's parent
    // is 1.
    EXPECT_EQ(data->getBones()[2].parent, 1);
    EXPECT_FLOAT_EQ(data->getBones()[1].y, 50.0f);
    ASSERT_EQ(data->getSlots().size(), 3u);
    EXPECT_EQ(data->getSlots()[1].name, "arm");
    // The slot's colour is "ffffff80"; its last two hex digits give alpha 0x80 = 128, and 128 /
    // 255 is about 0.502.
    EXPECT_NEAR(data->getSlots()[1].color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(data->getSlots()[2].blendMode, engine::BlendMode::Additive);
    ASSERT_NE(data->getDefaultSkin(), nullptr);
    // Attachments are looked up by slot index and name, and slot 1 is "arm". The atlas has no
    // "arm2" region, so this attachment finds its picture through its "path" of "arm", which the
    // region check below confirms.
    const engine::Attachment* arm2 = data->getDefaultSkin()->getAttachment(1, "arm2");
    ASSERT_NE(arm2, nullptr);
    EXPECT_EQ(arm2->getPath(), "arm");
    ASSERT_NE(arm2->getRegion(), nullptr);
    EXPECT_EQ(arm2->getRegion()->name, "arm");
    const engine::Attachment* glow = data->getDefaultSkin()->getAttachment(2, "glow");
    ASSERT_NE(glow, nullptr);
    ASSERT_EQ(glow->getType(), engine::AttachmentType::Mesh);
    // The mesh lists 8 uv numbers, two per vertex, which makes 4 vertices. The type check just
    // above must come first, as the static_cast itself verifies nothing.
    EXPECT_EQ(static_cast<const engine::MeshAttachment*>(glow)->getVertexCount(), 4u);
}

TEST(SkeletonData, DurationIsTheLastKeyOverAllTimelines)
{
    RefPtr<SkeletonData> data(skeletontest::tinyData());
    struct Case {
        const char* name;
        float duration;
    };
    // Wave has a bone key at 0.5 and an attachment key at 0.25, so the later one, 0.5, is its
    // length. Blink has a slot timeline alone, and Empty has no timelines and lasts 0. The order
    // must match the JSON, because the loop compares by index.
    const Case cases[] = {{"Idle", 1.5f}, {"Wave", 0.5f}, {"Fade", 2.0f}, {"Blink", 0.25f}, {"Empty", 0.0f}};
    // Stops the test on a size mismatch, so the loop cannot index past the animations that were
    // read.
    ASSERT_EQ(data->getAnimations().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(data->getAnimations()[i].getName(), cases[i].name);  // file order
        ASSERT_NE(data->findAnimation(cases[i].name), nullptr);
        EXPECT_FLOAT_EQ(data->findAnimation(cases[i].name)->getDuration(), cases[i].duration);
    }
    EXPECT_EQ(data->findAnimation("idle"), nullptr);  // names are case-sensitive
}

// Every timeline the file has counts toward an animation's length, whether this runtime applies
// it or not: constraint keys (at any nesting), timelines of unknown bones and slots.
TEST(SkeletonData, DurationCountsTimelinesThatAreNotApplied)
{
    // Each animation is spliced into the same small skeleton. IkMix has a bone key at 1 and a
    // constraint key at 2, so it lasts 2; PathNested takes 3.5 over 1.25 from two lists inside one
    // constraint; AppliedIsLonger turns it round, with the bone key at 3 outlasting the constraint
    // key at 1.
    const struct {
        const char* name;
        const char* animation;
        float duration;
    } cases[] = {
        {"IkMix", R"({"bones":{"t":{"translate":[{"time":1,"x":2}]}},"ik":{"k":[{"time":2,"mix":0.5}]}})",
         2.0f},
        {"TransformMix", R"({"transform":{"c":[{"time":0.5},{"time":2.5,"mixRotate":1}]}})", 2.5f},
        {"PathNested", R"({"path":{"p":{"position":[{"time":1.25}],"mix":[{"time":3.5}]}}})", 3.5f},
        {"PhysicsNested", R"({"physics":{"":{"inertia":[{"time":4}]}}})", 4.0f},
        {"UnknownBone", R"({"bones":{"nobody":{"rotate":[{"time":1.75,"value":5}]}}})", 1.75f},
        {"UnknownSlot", R"({"slots":{"noslot":{"attachment":[{"time":0.75,"name":null}]}}})", 0.75f},
        {"AppliedIsLonger", R"({"bones":{"t":{"rotate":[{"time":3}]}},"ik":{"k":[{"time":1}]}})", 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Bones "a" and "t" and the constraint "k" exist so that the cases can refer to them;
        // "nobody" and "noslot" are left undeclared on purpose. The final "}}" closes the
        // animations object and the whole document.
        const std::string json =
            std::string(R"({"skeleton":{"spine":"3.8.99"},)") +
            R"("bones":[{"name":"root"},{"name":"a","parent":"root"},{"name":"t","parent":"root"}],)" +
            R"("ik":[{"name":"k","bones":["a"],"target":"t"}],)" + R"("animations":{"m":)" + c.animation +
            "}}";
        // Holds the notes the reader may write about kinds it does not apply; this test looks at
        // durations and leaves the lines unchecked.
        engine::LogCapture log;
        RefPtr<SkeletonData> data = fromJson(json);
        ASSERT_NE(data->findAnimation("m"), nullptr);
        EXPECT_FLOAT_EQ(data->findAnimation("m")->getDuration(), c.duration);
    }
}

// Duplicate bone names are noted in the file's one line (the first of each name is used).
TEST(SkeletonData, DuplicateBoneNamesAreNotedNamingTheFile)
{
    engine::LogCapture log;
    RefPtr<SkeletonData> data = fromJson(
        R"({"bones":[{"name":"root"},{"name":"arm","parent":"root","x":1},{"name":"arm","parent":"root","x":9}]})",
        "twins.json");
    ASSERT_FALSE(data->isEmpty());
    // One line for the whole file, and the guard that makes records()[0] valid below.
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_NE(log.records()[0].message.find("twins.json"), std::string::npos);
    EXPECT_NE(log.records()[0].message.find("duplicate bone names"), std::string::npos);
    // Both arms stay in the list, at indices 1 (x 1) and 2 (x 9); the lookup by name must give the
    // first.
    EXPECT_EQ(data->findBoneIndex("arm"), 1);
}

TEST(SkeletonData, LoadScaleAppliesToPositionsAndSizes)
{
    RefPtr<SkeletonData> data(skeletontest::tinyData(2.0f));
    EXPECT_FLOAT_EQ(data->getBones()[1].y, 100.0f);
    EXPECT_FLOAT_EQ(data->getBones()[1].length, 200.0f);
    // Scale factors are ratios, not lengths, so the load scale of 2 must leave them at 1.
    EXPECT_FLOAT_EQ(data->getBones()[1].scaleX, 1.0f);
    // The cast is unchecked: it relies on "body" having no "type" in the JSON, which makes it a
    // region.
    const auto* body =
        static_cast<const engine::RegionAttachment*>(data->getDefaultSkin()->getAttachment(0, "body"));
    EXPECT_FLOAT_EQ(body->width, 80.0f);
    const auto* glow =
        static_cast<const engine::MeshAttachment*>(data->getDefaultSkin()->getAttachment(2, "glow"));
    // The first number is the x of the first vertex, -10 in the JSON, doubled to -20; mesh
    // vertices are scaled as positions are.
    EXPECT_FLOAT_EQ(glow->vertices[0], -20.0f);
}

TEST(SkeletonData, MalformedInputGivesAnEmptySkeletonAndOneLine)
{
    struct Case {
        const char* name;
        const char* json;
    };
    // Each text breaks one rule. The mesh with index 3 has 6 uv numbers, so 3 vertices and a
    // highest index of 2. The weighted mesh has 2 vertices but 7 numbers: the first vertex uses
    // five (bone count 1, bone 0, x 5, y 5, weight 1), and the second ends after its count and
    // bone. A time of 1e300 is a valid double but lies beyond the largest float, about 3.4e38.
    const Case cases[] = {
        {"empty text", ""},
        {"not JSON", "bones: root"},
        {"truncated", R"({"bones": [{"name": "root"})"},
        {"top level list", R"([{"name": "root"}])"},
        {"no bones", R"({"slots": []})"},
        {"bones not a list", R"({"bones": {"name": "root"}})"},
        {"bone without a name", R"({"bones": [{"x": 1}]})"},
        {"unknown parent", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "b"}]})"},
        {"parent after child", R"({"bones": [{"name": "a", "parent": "root"}, {"name": "root"}]})"},
        {"number of the wrong type", R"({"bones": [{"name": "root", "x": "left"}]})"},
        {"slot on an unknown bone",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "x"}]})"},
        {"bad slot colour",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "red"}]})"},
        {"mesh index out of range",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
             "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [0,0,1,0,1,1],
                       "vertices": [0,0,1,0,1,1], "triangles": [0,1,3]}}}}})"},
        {"weighted mesh cut short",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
             "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [0,0,1,0],
                       "vertices": [1, 0, 5, 5, 1, 1, 0]}}}}})"},
        {"key that is not an object",
         R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"rotate": [3]}}}}})"},
        // Key times are checked alike on every timeline, applied or not.
        {"bone key time past the float range",
         R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1e300}]}}}}})"},
        {"constraint key time past the float range",
         R"({"bones": [{"name": "root"}], "ik": [{"name": "k", "bones": ["root"], "target": "root"}],
             "animations": {"a": {"ik": {"k": [{"time": 1e300}]}}}})"},
        {"constraint key time as text",
         R"({"bones": [{"name": "root"}], "ik": [{"name": "k", "bones": ["root"], "target": "root"}],
             "animations": {"a": {"ik": {"k": [{"time": "2"}]}}}})"},
        {"nested constraint key time as text",
         R"({"bones": [{"name": "root"}], "animations": {"a": {"path": {"p": {"position": [{"time": "2"}]}}}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        RefPtr<SkeletonData> data = fromJson(c.json);
        EXPECT_TRUE(data->isEmpty());
        // Several cases fail late, after a good root bone or slot has been read, so these checks
        // also prove that nothing half read is kept.
        EXPECT_TRUE(data->getSlots().empty());
        EXPECT_TRUE(data->getAnimations().empty());
        EXPECT_EQ(data->getDefaultSkin(), nullptr);
        // The animation cases all call theirs "a", so this lookup would find one that survived the
        // failure.
        EXPECT_EQ(data->findAnimation("a"), nullptr);
        // A failed ASSERT leaves the whole test, so the cases after it do not run; the trace above
        // tells which one it was.
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_NE(log.records()[0].message.find("test.json"), std::string::npos);
    }
}

TEST(SkeletonData, MissingFileGivesAnEmptySkeletonAndOneLineNamingIt)
{
    engine::LogCapture log;
    // A valid atlas that loads no page image, so the one line counted below can come only from the
    // missing skeleton file.
    RefPtr<engine::Atlas> atlas(engine::Atlas::createWithText(skeletontest::kTinyAtlas, "", false));
    RefPtr<SkeletonData> data(SkeletonData::createWithJsonFile("missing-girl.json", atlas.get()));
    EXPECT_TRUE(data->isEmpty());
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_NE(log.records()[0].message.find("missing-girl.json"), std::string::npos);
}

// A skeleton or atlas file past its kind's cap is refused before it is read (the files are
// sparse), with one line naming it, and gives the empty stand-in.
TEST(SkeletonData, FilesPastTheirCapAreRefusedUnreadWithOneLine)
{
    // The process id keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("skeleton-caps-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto sparse = [&](const char* name, engine::FileKind kind) {
        const std::filesystem::path path = dir / name;
        // The stream is a temporary, destroyed at the end of this statement, so the byte is
        // flushed and the file closed before it is resized.
        std::ofstream(path) << "{";
        // One byte over the cap is the smallest size that must be refused. The added length is a
        // hole that reads as zeros, which keeps a huge file cheap where the file system supports
        // sparse files.
        std::filesystem::resize_file(path, engine::maxReadBytes(kind) + 1);
        return path.string();
    };
    const std::string atlasFile = sparse("huge.atlas", engine::FileKind::Atlas);
    const std::string jsonFile = sparse("huge.json", engine::FileKind::Skeleton);
    {
        // Each block has a capture of its own, so the atlas line is not counted with the
        // skeleton's.
        engine::LogCapture log;
        RefPtr<engine::Atlas> atlas(engine::Atlas::createWithFile(atlasFile));
        EXPECT_TRUE(atlas->getRegions().empty());
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_NE(log.records()[0].message.find("atlas too large"), std::string::npos);
        EXPECT_NE(log.records()[0].message.find(atlasFile), std::string::npos);
    }
    {
        engine::LogCapture log;
        RefPtr<engine::Atlas> atlas(engine::Atlas::createWithText(skeletontest::kTinyAtlas, "", false));
        RefPtr<SkeletonData> data(SkeletonData::createWithJsonFile(jsonFile, atlas.get()));
        EXPECT_TRUE(data->isEmpty());
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_NE(log.records()[0].message.find("skeleton file too large"), std::string::npos);
        EXPECT_NE(log.records()[0].message.find(jsonFile), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

TEST(SkeletonData, IgnoredKindsAreReadAndNotedInOneLine)
{
    engine::LogCapture log;
    RefPtr<SkeletonData> data = fromJson(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "r"}],
      "ik": [{"name": "k", "bones": ["root"], "target": "root"}],
      "skins": {"default": {"s": {
        "bb": {"type": "boundingbox", "vertexCount": 1, "vertices": [0, 0]},
        "pt": {"type": "point", "x": 1},
        "cl": {"type": "clipping", "end": "s"},
        "pa": {"type": "path", "vertices": []},
        "r": {"width": 2, "height": 2}}}},
      "animations": {"a": {"bones": {"nobone": {"rotate": [{"time": 1}]}},
                           "ik": {"k": [{"time": 2}]}}}
    })");
    ASSERT_FALSE(data->isEmpty());
    EXPECT_NE(data->getDefaultSkin()->getAttachment(0, "r"), nullptr);
    // An ignored attachment is left out of the skin altogether, while the region "r" in the same
    // slot is still read.
    EXPECT_EQ(data->getDefaultSkin()->getAttachment(0, "bb"), nullptr);
    ASSERT_EQ(log.records().size(), 1u);
    const std::string line = log.records()[0].message;
    // "constraint" comes from the "ik" entry and "unknown bones" from the timeline of "nobone";
    // the other four are attachment types. All six must appear in the same line.
    for (const char* kind : {"boundingbox", "point", "clipping", "path", "constraint", "unknown bones"})
        EXPECT_NE(line.find(kind), std::string::npos) << kind;
}

TEST(SkeletonData, ReadsTheFourLayout)
{
    // The 4.x names and shapes differ from the tiny skeleton's: skins are a list with an
    // "attachments" object, or none as in "other"; rotate keys hold "value" instead of "angle";
    // translation may come one axis at a time; and slot colours are "rgba" and "alpha" timelines.
    RefPtr<SkeletonData> data = fromJson(R"({
      "skeleton": {"spine": "4.1.17"},
      "bones": [{"name": "root"}, {"name": "b", "parent": "root", "inherit": "noScale"}],
      "slots": [{"name": "s", "bone": "b", "attachment": "r", "blend": "screen"}],
      "skins": [{"name": "default", "attachments": {"s": {"r": {"width": 4, "height": 4}}}},
                {"name": "other"}],
      "animations": {"go": {
        "bones": {"b": {"rotate": [{"value": 10}, {"time": 2, "value": 350}],
                        "translatex": [{"time": 0.5, "value": 3}]}},
        "slots": {"s": {"rgba": [{"color": "ff000080"}, {"time": 3, "color": "ffffffff"}],
                        "alpha": [{"time": 1, "value": 0.5}]}}}}
    })");
    ASSERT_FALSE(data->isEmpty());
    EXPECT_EQ(data->getBones()[1].transformMode, engine::TransformMode::NoScale);
    EXPECT_EQ(data->getSlots()[0].blendMode, engine::BlendMode::Screen);
    ASSERT_EQ(data->getSkins().size(), 2u);
    EXPECT_NE(data->findSkin("other"), nullptr);
    ASSERT_NE(data->findAnimation("go"), nullptr);
    // The last keys are at 2 (rotate), 0.5 (translatex), 3 (rgba) and 1 (alpha), so the length is
    // 3. First keys without a "time" count as 0.
    EXPECT_FLOAT_EQ(data->findAnimation("go")->getDuration(), 3.0f);
    // 4.x rotations run the long way when the keys say so.
    const engine::Timeline& rotate = data->findAnimation("go")->getTimelines()[0];
    // From 10 to 350 the keys ask for a turn of +340 degrees; the shortest way would be -20. Index
    // 0 relies on the rotate timeline being stored first.
    EXPECT_FALSE(rotate.shortestRotation);
}

TEST(SkeletonData, LinkedMeshSharesItsParentsGeometry)
{
    RefPtr<SkeletonData> data = fromJson(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root"}],
      "skins": {"default": {"s": {
        "m": {"type": "mesh", "uvs": [0,0,1,0,1,1], "vertices": [0,0,5,0,5,5], "triangles": [0,1,2]},
        "l": {"type": "linkedmesh", "parent": "m", "path": "other"}}}}
    })");
    const auto* linked =
        static_cast<const engine::MeshAttachment*>(data->getDefaultSkin()->getAttachment(0, "l"));
    const auto* parent =
        static_cast<const engine::MeshAttachment*>(data->getDefaultSkin()->getAttachment(0, "m"));
    ASSERT_NE(linked, nullptr);
    // The linked mesh lists no uvs of its own, so its 3 vertices can come only from the 6 uv
    // numbers of "m".
    EXPECT_EQ(linked->getVertexCount(), 3u);
    EXPECT_EQ(linked->parentMesh, parent);
    // Deform keys made for the parent must move the linked mesh too, although its path names
    // another picture.
    EXPECT_TRUE(linked->appliesDeform(parent));
}

}  // namespace
