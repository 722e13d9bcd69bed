/*
 * Applies single animations at chosen times and checks the resulting pose, for bone, draw order
 * and deform timelines. withAnimation() wraps a fragment of animation JSON in a small fixed
 * skeleton, and each test then calls apply() on a new Skeleton, without an AnimationState, so
 * track timing and mixing play no part. The version string matters: it decides how rotation keys
 * and curves are read.
 */
#include "engine/skeleton/Timeline.hpp"

#include "engine/skeleton/AnimationClip.hpp"
#include "engine/skeleton/MeshAttachment.hpp"
#include "engine/skeleton/Skeleton.hpp"
#include "engine/skeleton/SkeletonData.hpp"
#include "engine/skeleton/SkeletonTestData.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::RefPtr;
using engine::Skeleton;
using engine::SkeletonData;

// A skeleton of one root and a bone "b" (setup rotation 5), slots "s0".."s2", the
// mesh "m" in s0, and one animation "a" whose timelines are `animation`.
RefPtr<SkeletonData> withAnimation(const std::string& animation, const char* version = "3.8.99")
{
    // The fragment is pasted in unchecked, so a typing error in a test case shows up as an empty
    // skeleton, caught by the EXPECT below.
    const std::string json = std::string(R"({"skeleton": {"spine": ")") + version + R"("},
      "bones": [{"name": "root"}, {"name": "b", "parent": "root", "rotation": 5}],
      "slots": [{"name": "s0", "bone": "b", "attachment": "m"}, {"name": "s1", "bone": "b"}, {"name": "s2", "bone": "b"}],
      "skins": {"default": {"s0": {"m": {"type": "mesh", "uvs": [0, 0, 1, 0], "vertices": [0, 0, 10, 0], "triangles": []}}}},
      "animations": {"a": )" +
                             animation + "}}";
    RefPtr<SkeletonData> data = skeletontest::fromJson(json, "timeline.json");
    EXPECT_FALSE(data->isEmpty());
    return data;
}

// Returns bone b's local rotation, so no world transform is needed. A new skeleton each time means
// no earlier pose can leak into the result.
float boneRotationAt(const std::string& animation, float time, const char* version = "3.8.99")
{
    RefPtr<SkeletonData> data = withAnimation(animation, version);
    Skeleton skeleton(data.get());
    data->findAnimation("a")->apply(skeleton, time, false);
    return skeleton.getBones()[1].getRotation();
}

// Keys are offsets from the setup rotation of 5, so a key of 90 reads back as 95. Results are not
// wrapped to 360.
TEST(Timeline, BoneRotationKeys)
{
    struct Case {
        const char* name;
        const char* version;
        const char* animation;
        float time;
        float expected;  // setup rotation 5 included
    };
    // In 3.x, 350 to 10 is a turn of +20, half of it giving 360 + 5. In 4.x, 10 to 350 passes 180
    // half way, giving 185. The list curve and the 4.x curve are straight lines: a quarter of the
    // span gives 25 + 5. The 3.8 curve has x = 1.5t - 0.5t³, which reaches 0.5 at t = 0.3473,
    // where y = 3t² - 2t³ = 0.278066.
    const Case cases[] = {
        {"before the first key nothing changes", "3.8.99",
         R"({"bones": {"b": {"rotate": [{"time": 1, "angle": 90}]}}})", 0.5f, 5.0f},
        {"after the last key it holds", "3.8.99",
         R"({"bones": {"b": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}})", 4.0f, 95.0f},
        {"3.x turns the short way round", "3.8.99",
         R"({"bones": {"b": {"rotate": [{"time": 0, "angle": 350}, {"time": 1, "angle": 10}]}}})", 0.5f,
         365.0f},
        {"4.x turns the way the values go", "4.0.64",
         R"({"bones": {"b": {"rotate": [{"value": 10}, {"time": 1, "value": 350}]}}})", 0.5f, 185.0f},
        {"stepped holds until the next key", "3.8.99",
         R"({"bones": {"b": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}]}}})",
         0.9f, 5.0f},
        {"3.x bezier as a list", "3.8.99",
         R"({"bones": {"b": {"rotate": [{"time": 0, "angle": 0, "curve": [0.25, 0.25, 0.75, 0.75]}, {"time": 2, "angle": 100}]}}})",
         0.5f, 30.0f},
        {"3.8 bezier in curve, c2, c3, c4", "3.8.99",
         R"({"bones": {"b": {"rotate": [{"time": 0, "angle": 0, "curve": 0.5, "c2": 0, "c3": 1, "c4": 1}, {"time": 1, "angle": 100}]}}})",
         0.5f, 5.0f + 27.8066f},
        {"4.x bezier in key units", "4.0.64",
         R"({"bones": {"b": {"rotate": [{"value": 0, "curve": [1, 25, 3, 75]}, {"time": 4, "value": 100}]}}})",
         1.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(boneRotationAt(c.animation, c.time, c.version), c.expected, 1e-3f);
    }
}

// Bone b has position and shear 0 and scale 1 in its setup pose, so the key values come back
// unchanged. Time 0 is exactly on the keys, which is enough for them to apply.
TEST(Timeline, TranslateScaleAndShearAreRelativeToTheSetupPose)
{
    RefPtr<SkeletonData> data = withAnimation(R"({"bones": {"b": {
        "translate": [{"time": 0, "x": 10, "y": -4}],
        "scale": [{"time": 0, "x": 2, "y": 0.5}],
        "shear": [{"time": 0, "x": 3, "y": 7}]}}})");
    Skeleton skeleton(data.get());
    data->findAnimation("a")->apply(skeleton, 0.0f, false);
    const engine::Bone& b = skeleton.getBones()[1];
    EXPECT_FLOAT_EQ(b.getX(), 10.0f);
    EXPECT_FLOAT_EQ(b.getY(), -4.0f);
    EXPECT_FLOAT_EQ(b.getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(b.getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(b.getShearX(), 3.0f);
    EXPECT_FLOAT_EQ(b.getShearY(), 7.0f);
}

// An offset counts places from the slot's setup position: s0 moves from 0 to 2 and the others
// close up in order. Order keys are not blended, so at 0.5 the first one still holds.
TEST(Timeline, DrawOrderOffsetsMoveSlots)
{
    RefPtr<SkeletonData> data = withAnimation(R"({"drawOrder": [
        {"time": 0, "offsets": [{"slot": "s0", "offset": 2}]},
        {"time": 1}]})");
    Skeleton skeleton(data.get());
    const auto names = [&] {
        std::string order;
        for (const engine::Slot* slot : skeleton.getDrawOrder())
            order += slot->getName() + " ";
        return order;
    };
    data->findAnimation("a")->apply(skeleton, 0.5f, false);
    EXPECT_EQ(names(), "s1 s2 s0 ");
    // A key without offsets restores the setup order; it does not mean "no change".
    data->findAnimation("a")->apply(skeleton, 1.0f, false);
    EXPECT_EQ(names(), "s0 s1 s2 ");
}

// The offset counts single coordinates, not vertices: 2 skips x and y of vertex 0, so 4 and 6
// belong to vertex 1. The key at 0 has no vertices and stands for zero offsets, so half way the
// change is (2, 3) and vertex 1 goes from (10, 0) to (12, 3).
TEST(Timeline, DeformKeysOffsetMeshVertices)
{
    RefPtr<SkeletonData> data = withAnimation(R"({"deform": {"default": {"s0": {"m": [
        {"time": 0},
        {"time": 1, "offset": 2, "vertices": [4, 6]}]}}}})");
    Skeleton skeleton(data.get());
    // Clears the setup rotation of 5 and refreshes the world transform, so world coordinates equal
    // the mesh's own.
    skeleton.getBones()[1].setRotation(0.0f);
    skeleton.updateWorldTransform();
    data->findAnimation("a")->apply(skeleton, 0.5f, false);
    const engine::Slot& slot = skeleton.getSlots()[0];
    const auto* mesh = static_cast<const engine::MeshAttachment*>(slot.getAttachment());
    // computeWorldVertices() fills one entry per vertex, and this mesh has two.
    engine::Vec2 out[2];
    mesh->computeWorldVertices(skeleton, slot, out);
    EXPECT_TRUE(out[0].equals({0.0f, 0.0f}));
    EXPECT_TRUE(out[1].equals({12.0f, 3.0f}));
}

}  // namespace
