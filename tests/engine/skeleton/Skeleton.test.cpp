/*
 * Builds skeletons from small JSON texts or the shared tiny data and checks bone transforms,
 * slots, attachments, skins and the vertices computed from them. Setters change the local pose or
 * slot state; world positions follow only after updateWorldTransform, while a new skeleton can be
 * read at once. Slots point to attachments that skins supply, and resetting to the setup pose
 * brings back the original choice. Expected numbers are worked out by hand from the bone positions
 * in the data.
 */
#include "engine/skeleton/Skeleton.hpp"

#include "engine/core/Log.hpp"
#include "engine/skeleton/MeshAttachment.hpp"
#include "engine/skeleton/RegionAttachment.hpp"
#include "engine/skeleton/SkeletonData.hpp"
#include "engine/skeleton/SkeletonTestData.hpp"

#include <gtest/gtest.h>

namespace {

using engine::RefPtr;
using engine::Skeleton;
using engine::SkeletonData;

using skeletontest::fromJson;

TEST(Skeleton, BoneWorldPositionFollowsAParentRotation)
{
    RefPtr<SkeletonData> data(skeletontest::tinyData());
    Skeleton skeleton(data.get());
    engine::Bone* arm = skeleton.findBone("arm");
    ASSERT_NE(arm, nullptr);
    // Read without an update first, so construction must already have worked out the world
    // transforms.
    EXPECT_FLOAT_EQ(arm->getWorldX(), 100.0f);
    EXPECT_FLOAT_EQ(arm->getWorldY(), 50.0f);

    // The body sits at (0, 50) and the arm 100 along its x axis. A quarter turn points that axis
    // up, which puts the arm at (0, 50 + 100).
    skeleton.findBone("body")->setRotation(90.0f);
    skeleton.updateWorldTransform();
    EXPECT_NEAR(arm->getWorldX(), 0.0f, 1e-4f);
    EXPECT_NEAR(arm->getWorldY(), 150.0f, 1e-4f);
    EXPECT_NEAR(arm->getWorldRotationX(), 90.0f, 1e-4f);

    skeleton.setBonesToSetupPose();
    // The reset restores local values only; without this call the arm would still report its
    // turned position.
    skeleton.updateWorldTransform();
    EXPECT_NEAR(arm->getWorldX(), 100.0f, 1e-4f);
}

TEST(Skeleton, ChildrenInheritWhatTheirTransformModeAllows)
{
    // A parent turned 90 degrees and stretched 2x, 3x; the child sits 10 along its x axis.
    struct Case {
        const char* mode;
        float rotation;
        float scaleX;
        float scaleY;
    };
    const Case cases[] = {
        {"normal", 90.0f, 2.0f, 3.0f},
        {"onlyTranslation", 0.0f, 1.0f, 1.0f},
        {"noRotationOrReflection", 0.0f, 2.0f, 3.0f},
        {"noScale", 90.0f, 1.0f, 1.0f},
        {"noScaleOrReflection", 90.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string json =
            std::string(R"({"bones": [{"name": "root", "rotation": 90, "scaleX": 2, "scaleY": 3},
            {"name": "child", "parent": "root", "x": 10, "transform": ")") +
            c.mode + R"("}]})";
        RefPtr<SkeletonData> data = fromJson(json);
        ASSERT_FALSE(data->isEmpty());
        Skeleton skeleton(data.get());
        // Bones keep the order of the file, so index 1 is the child.
        const engine::Bone& child = skeleton.getBones()[1];
        EXPECT_NEAR(child.getWorldX(), 0.0f, 1e-4f);  // position always follows the parent
        // The child's offset of 10 is stretched by the parent's x scale of 2 and turned upwards,
        // giving (0, 20) in every mode. The modes differ only in the rotation and scale the child
        // takes on.
        EXPECT_NEAR(child.getWorldY(), 20.0f, 1e-4f);
        EXPECT_NEAR(child.getWorldRotationX(), c.rotation, 1e-3f);
        EXPECT_NEAR(child.getWorldScaleX(), c.scaleX, 1e-4f);
        EXPECT_NEAR(child.getWorldScaleY(), c.scaleY, 1e-4f);
    }
}

TEST(Skeleton, SlotsAreFoundByExactNameAndKeepTheirColour)
{
    RefPtr<SkeletonData> data(skeletontest::tinyData());
    Skeleton skeleton(data.get());
    ASSERT_NE(skeleton.findSlot("arm"), nullptr);
    EXPECT_EQ(skeleton.findSlot("Arm"), nullptr);
    EXPECT_EQ(skeleton.findSlot("ar"), nullptr);
    EXPECT_NEAR(skeleton.findSlot("arm")->getColor().a, 128.0f / 255.0f, 1e-6f);
    skeleton.findSlot("Green_Body")->getColor().a = 0.0f;
    // About 0.5 + 2 = 2.5, so a slot that clamped to 1 would fail the next check.
    skeleton.findSlot("arm")->getColor().a += 2.0f;  // kept as set; drawing clamps
    EXPECT_GT(skeleton.findSlot("arm")->getColor().a, 2.0f);
    skeleton.setSlotsToSetupPose();
    EXPECT_FLOAT_EQ(skeleton.findSlot("Green_Body")->getColor().a, 1.0f);
}

TEST(Skeleton, SetAttachmentByName)
{
    RefPtr<SkeletonData> data(skeletontest::tinyData());
    Skeleton skeleton(data.get());
    engine::Slot* arm = skeleton.findSlot("arm");
    EXPECT_EQ(arm->getAttachment()->getName(), "arm");
    EXPECT_TRUE(skeleton.setAttachment("arm", "arm2"));
    EXPECT_EQ(arm->getAttachment()->getName(), "arm2");
    EXPECT_TRUE(skeleton.setAttachment("arm", ""));
    EXPECT_EQ(arm->getAttachment(), nullptr);

    engine::LogCapture log;
    EXPECT_FALSE(skeleton.setAttachment("arm", "leg"));
    EXPECT_FALSE(skeleton.setAttachment("tail", "arm"));
    // One line for the attachment the slot does not have and one for the slot that does not exist.
    EXPECT_EQ(log.records().size(), 2u);
    // The slot was already empty, and the failed calls must leave it so.
    EXPECT_EQ(arm->getAttachment(), nullptr);
    skeleton.setToSetupPose();
    EXPECT_EQ(arm->getAttachment()->getName(), "arm");
}

TEST(Skeleton, RegionCornersFollowTheBone)
{
    RefPtr<SkeletonData> data(skeletontest::tinyData());
    Skeleton skeleton(data.get());
    const engine::Slot* arm = skeleton.findSlot("arm");
    // The cast is unchecked and holds only because the tiny data gives this slot a region
    // attachment.
    const auto* region = static_cast<const engine::RegionAttachment*>(arm->getAttachment());
    engine::Vec2 corners[4];
    region->computeWorldVertices(arm->getBone(), corners);
    // 20 x 10 centred 10 along the arm bone at (100, 50).
    EXPECT_TRUE(corners[0].equals({100.0f, 45.0f}));
    EXPECT_TRUE(corners[2].equals({120.0f, 55.0f}));
}

TEST(Skeleton, WeightedMeshBlendsItsBones)
{
    // Each vertex is a bone count followed by bone index, x, y and weight for each bone. The first
    // is bound to bone 1 alone at (0, 0); the second is shared by bones 1 and 2 at half weight
    // each.
    RefPtr<SkeletonData> data = fromJson(R"({
      "bones": [{"name": "root"}, {"name": "a", "parent": "root", "x": 100}, {"name": "b", "parent": "root", "y": 100}],
      "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
      "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [0, 0, 1, 1],
        "vertices": [1, 1, 0, 0, 1,   2, 1, 10, 0, 0.5, 2, 0, 10, 0.5],
        "triangles": []}}}}
    })");
    ASSERT_FALSE(data->isEmpty());
    Skeleton skeleton(data.get());
    const engine::Slot& slot = skeleton.getSlots()[0];
    const auto* mesh = static_cast<const engine::MeshAttachment*>(slot.getAttachment());
    ASSERT_TRUE(mesh->isWeighted());
    // Two uv pairs mean two vertices, and the caller provides room for one result per vertex.
    engine::Vec2 out[2];
    mesh->computeWorldVertices(skeleton, slot, out);
    EXPECT_TRUE(out[0].equals({100.0f, 0.0f}));
    // Half of (110, 0) on bone a and half of (0, 110) on bone b.
    EXPECT_TRUE(out[1].equals({55.0f, 55.0f}));
}

TEST(Skeleton, EmptyDataAnswersEveryQuery)
{
    engine::LogCapture log;
    // JSON that breaks off still yields a data object, an empty one, so the skeleton has something
    // to answer from.
    RefPtr<SkeletonData> data = fromJson("{");
    Skeleton skeleton(data.get());
    EXPECT_EQ(skeleton.getRootBone(), nullptr);
    EXPECT_EQ(skeleton.findBone("root"), nullptr);
    EXPECT_EQ(skeleton.findSlot("arm"), nullptr);
    EXPECT_TRUE(skeleton.getDrawOrder().empty());
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    Skeleton none(nullptr);
    // Even without data, getData gives an empty object and not null.
    EXPECT_TRUE(none.getData()->isEmpty());
}

}  // namespace

namespace {

TEST(SkeletonSkins, SwitchingSkinSwapsShownAttachmentsByName)
{
    RefPtr<SkeletonData> data = fromJson(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "dress", "bone": "root", "attachment": "d"}, {"name": "veil", "bone": "root"}],
      "skins": [{"name": "default", "attachments": {"dress": {"d": {"width": 10, "height": 10}},
                                                   "veil": {"v": {"width": 1, "height": 1}}}},
                {"name": "red", "attachments": {"dress": {"d": {"width": 20, "height": 20}}}}]
    })");
    Skeleton skeleton(data.get());
    // Looks the attachment up anew on each call, because switching the skin replaces the object
    // the slot points to.
    const auto width = [&] {
        return static_cast<const engine::RegionAttachment*>(skeleton.findSlot("dress")->getAttachment())
            ->width;
    };
    EXPECT_FLOAT_EQ(width(), 10.0f);
    // A changed colour shows whether a skin switch touches more than attachments.
    skeleton.findSlot("dress")->getColor().a = 0.0f;
    EXPECT_TRUE(skeleton.setSkin("red"));
    EXPECT_FLOAT_EQ(width(), 20.0f);
    EXPECT_FLOAT_EQ(skeleton.findSlot("dress")->getColor().a, 0.0f);  // colours stay
    // The veil showed nothing before the switch, and the switch does not fill it, although the
    // default skin has an attachment for it.
    EXPECT_EQ(skeleton.findSlot("veil")->getAttachment(), nullptr);
    EXPECT_TRUE(skeleton.setAttachment("veil", "v"));  // falls back to the default skin
    EXPECT_FALSE(skeleton.setSkin("blue"));
    EXPECT_TRUE(skeleton.setSkin(""));
    // Back on the default skin, the dress finds its own attachment of the same name again.
    EXPECT_FLOAT_EQ(width(), 10.0f);
}

}  // namespace
