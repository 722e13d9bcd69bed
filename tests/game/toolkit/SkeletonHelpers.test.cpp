/*
 * Checks the free functions that look up, queue and compare a skeleton's animations, switch its
 * slots' alpha, draw a random tap animation and dump its parts to the log. The tests share one
 * small character, built anew for each of them, whose data order and duplicate Walk animation the
 * expected values rely on. Queue tests move the virtual clock and read the track's current entry,
 * slot tests run one table of cases, and dump tests compare captured log lines. Several helpers
 * are also given a null skeleton, which must yield a neutral answer.
 */
#include "game/toolkit/SkeletonHelpers.hpp"

#include "CaseNames.hpp"
#include "ToolkitSkeleton.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/skeleton/Skeleton.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/Slot.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::SkeletonAnimation;

namespace {

using toolkittest::PrintTo;

class SkeletonHelpers : public toolkittest::CharacterFixture {
  protected:
    void SetUp() override { CharacterFixture::SetUp(); }

    // Reads the alphas in the order the expected vectors of SlotCase use. The slots found are
    // dereferenced unchecked, so these names must stay in step with the character's JSON.
    std::vector<float> alphas() const
    {
        std::vector<float> out;
        for (const char* name : {"Hair_Front", "Hair_Back", "Eye", "Dress"})
            out.push_back(skel_->findSlot(name)->getColor().a);
        return out;
    }

    // The messages of the lines written while `run` runs.
    template <class Run> static std::vector<std::string> logged(Run run)
    {
        // The capture lives only for this call, so lines logged earlier in the test don't get into
        // the result.
        engine::LogCapture capture;
        run();
        std::vector<std::string> lines;
        for (const auto& r : capture.records())
            lines.push_back(r.message);
        return lines;
    }
};

TEST_F(SkeletonHelpers, AnimationDurationIsTheFirstExactMatch)
{
    EXPECT_FLOAT_EQ(GetAnimationDuration(skel_, "TapHead"), 0.5f);
    // Two animations are called Walk, of 2 s and 3 s; the first in data order decides.
    EXPECT_FLOAT_EQ(GetAnimationDuration(skel_, "Walk"), 2.0f);
    // A length of 0 is the answer for a name in the wrong case, an unknown name and a null
    // skeleton alike.
    EXPECT_FLOAT_EQ(GetAnimationDuration(skel_, "walk"), 0.0f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(skel_, "Run"), 0.0f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(nullptr, "Idle"), 0.0f);
}

TEST_F(SkeletonHelpers, AnimationNameAtFollowsDataOrder)
{
    EXPECT_EQ(AnimationNameAt(skel_, 0), "Idle");
    EXPECT_EQ(AnimationNameAt(skel_, 1), "TapHead");
    // Index 4 is the second Walk, so duplicates keep places of their own; index 5 is one past the
    // end and gives an empty name.
    EXPECT_EQ(AnimationNameAt(skel_, 4), "Walk");
    EXPECT_EQ(AnimationNameAt(skel_, 5), "");
    EXPECT_EQ(AnimationNameAt(nullptr, 0), "");
}

TEST_F(SkeletonHelpers, IdlesAreWantedWhenNothingIsQueuedBehindTheCurrentEntry)
{
    EXPECT_TRUE(WantsIdleAnimations(skel_, 1));  // empty track
    skel_->setAnimation(1, "Idle", true);
    EXPECT_TRUE(WantsIdleAnimations(skel_, 1));  // a loop with nothing behind it
    // No time passes before the next check, so TapHead is still waiting behind the looping Idle.
    QueueAnimations(skel_, 1, {"TapHead"});
    EXPECT_FALSE(WantsIdleAnimations(skel_, 1));
    EXPECT_TRUE(WantsIdleAnimations(skel_, 0));  // tracks are apart
    EXPECT_FALSE(WantsIdleAnimations(nullptr, 1));
}

TEST_F(SkeletonHelpers, QueuedAnimationsPlayOnceEachInOrder)
{
    QueueAnimations(skel_, 1, {"TapHead", "", "hand_tap", "Idle"});  // the empty name queues nothing
    ASSERT_NE(skel_->getCurrent(1), nullptr);
    EXPECT_EQ(skel_->getCurrent(1)->getAnimationName(), "TapHead");  // the first starts at once
    EXPECT_FALSE(skel_->getCurrent(1)->getLoop());
    // At 0.6 s hand_tap is 0.1 s in. The next step reaches 0.85 s, past its end at 0.75 s, and the
    // last reaches 2.45 s, past the end of Idle at 2.25 s.
    advance(0.6);  // TapHead 0.5 s, then hand_tap 0.25 s
    EXPECT_EQ(skel_->getCurrent(1)->getAnimationName(), "hand_tap");
    advance(0.25);
    EXPECT_EQ(skel_->getCurrent(1)->getAnimationName(), "Idle");
    EXPECT_TRUE(WantsIdleAnimations(skel_, 1));
    advance(1.6);
    EXPECT_EQ(skel_->getCurrent(1), nullptr);  // nothing loops
}

TEST_F(SkeletonHelpers, RunningAnimationIsTrackZerosExactName)
{
    EXPECT_FALSE(CompareRunningAnimation(skel_, "Idle"));  // track 0 empty
    skel_->setAnimation(1, "Walk", true);
    EXPECT_FALSE(CompareRunningAnimation(skel_, "Walk"));  // track 1 never matches
    skel_->setAnimation(0, "Idle", true);
    EXPECT_TRUE(CompareRunningAnimation(skel_, "Idle"));
    EXPECT_FALSE(CompareRunningAnimation(skel_, "idle"));
}

// One row of the slot table. The four helpers share a signature, so a plain function pointer
// selects the one to run.
struct SlotCase {
    const char* name;
    void (*apply)(SkeletonAnimation*, const std::string&);
    const char* argument;
    std::vector<float> alphas;  // Hair_Front, Hair_Back, Eye, Dress, all starting at 0.5
};

class SlotSwitches : public SkeletonHelpers, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotSwitches, SetAlphaOnTheMatchingSlots)
{
    const SlotCase& c = GetParam();
    // The character's own alphas differ from slot to slot. Starting all at 0.5 makes both a hide
    // (0) and a show (1) visible, and shows which slots were left alone.
    for (engine::Slot& slot : skel_->getSkeleton()->getSlots())
        slot.getColor().a = 0.5f;
    c.apply(skel_, c.argument);
    // Exact comparison works because 0, 0.5 and 1 have exact float values.
    EXPECT_EQ(alphas(), c.alphas);
}

// The substring rows show how matching widens: "Hair" and "_" both pick only the two hair slots,
// while the empty string occurs in every name and so picks all four. The lambda turns each row's
// name into the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, SlotSwitches,
    ::testing::Values(SlotCase{"HideExact", HideSlot, "Eye", {0.5f, 0.5f, 0, 0.5f}},
                      SlotCase{"ShowExact", ShowSlot, "Dress", {0.5f, 0.5f, 0.5f, 1}},
                      SlotCase{"ExactIsCaseSensitive", HideSlot, "eye", {0.5f, 0.5f, 0.5f, 0.5f}},
                      SlotCase{"UnknownSlotIgnored", ShowSlot, "Hat", {0.5f, 0.5f, 0.5f, 0.5f}},
                      SlotCase{"HideSubString", HideSlotSubStr, "Hair", {0, 0, 0.5f, 0.5f}},
                      SlotCase{"ShowSubString", ShowSlotSubStr, "_", {1, 1, 0.5f, 0.5f}},
                      SlotCase{"ShowEmptySubStringShowsAll", ShowSlotSubStr, "", {1, 1, 1, 1}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(SkeletonHelpers, ShowSlotSubStrWritesEachMatchingIndex)
{
    // The lines carry slot indices, not names: Hair_Front is 0 and Hair_Back is 1.
    EXPECT_EQ(logged([&] { ShowSlotSubStr(skel_, "Hair"); }), (std::vector<std::string>{"show 0", "show 1"}));
}

TEST_F(SkeletonHelpers, RandomTapAnimationDrawsAmongTheTapNamesAndKeepsTheDraw)
{
    // Two names qualify, TapHead and hand_tap, so a draw wraps modulo 2: a draw of 3 gives index
    // 1, hand_tap. That index, not the raw draw, is what the skeleton's user value must hold
    // afterwards.
    for (std::uint32_t draw : {0u, 1u, 2u, 3u}) {
        engine::ScopedRandomSequence sequence({draw});
        EXPECT_EQ(GetRandomTapAnimation(skel_), draw % 2 == 0 ? "TapHead" : "hand_tap");
        EXPECT_EQ(skel_->getUserValue(), static_cast<int>(draw % 2));
    }
}

TEST_F(SkeletonHelpers, RandomTapAnimationWithOneOrNoneToChooseFrom)
{
    // The name TAPPED shows that the search for tap ignores case. The two local references keep
    // the data alive while the animations made from it are in use.
    auto one = toolkittest::characterData(R"({"bones": [{"name": "root"}],
        "animations": {"Idle": {}, "TAPPED": {}}})");
    auto none = toolkittest::characterData(R"({"bones": [{"name": "root"}], "animations": {"Idle": {}}})");
    SkeletonAnimation* withOne = SkeletonAnimation::createWithData(one.get());
    SkeletonAnimation* withNone = SkeletonAnimation::createWithData(none.get());
    // With a single candidate even a draw of 12345 has to land on it.
    engine::ScopedRandomSequence sequence({12345});
    EXPECT_EQ(GetRandomTapAnimation(withOne), "TAPPED");
    EXPECT_EQ(GetRandomTapAnimation(withNone), "NOTFOUND");
    EXPECT_EQ(GetRandomTapAnimation(nullptr), "NOTFOUND");
}

TEST_F(SkeletonHelpers, DebugDumpsWriteOneLinePerItemInDataOrder)
{
    // Durations are written with six decimals, and both Walk animations get a line.
    EXPECT_EQ(logged([&] { PrintAllAnimation(skel_); }),
              (std::vector<std::string>{"Idle     =>,1.500000", "TapHead     =>,0.500000",
                                        "hand_tap     =>,0.250000", "Walk     =>,2.000000",
                                        "Walk     =>,3.000000"}));
    EXPECT_EQ(logged([&] { PrintAllSlots(skel_); }),
              (std::vector<std::string>{"Hair_Front", "Hair_Back", "Eye", "Dress"}));
    EXPECT_EQ(logged([&] { PrintAllBones(skel_); }), (std::vector<std::string>{"root", "body", "hand"}));
    // Brings the bones' world positions up to date before they are dumped. Offsets add up along
    // the chain: body is at (0, 50), so hand is at (0 + 30, 50 + 40) = (30, 90).
    skel_->updateWorldTransform();
    const std::vector<std::string> positions = logged([&] { PrintAllBonesPosition(skel_); });
    const float expected[][2] = {{0, 0}, {0, 50}, {30, 90}};
    ASSERT_EQ(positions.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        float x = -1, y = -1;
        // Two parsed fields prove that the line has the expected form; without the check a
        // malformed line would leave x or y at -1 and fail less clearly.
        ASSERT_EQ(std::sscanf(positions[i].c_str(), "X:%f,Y:%f", &x, &y), 2) << positions[i];
        EXPECT_NEAR(x, expected[i][0], 1e-4);
        EXPECT_NEAR(y, expected[i][1], 1e-4);
    }
}

}  // namespace
