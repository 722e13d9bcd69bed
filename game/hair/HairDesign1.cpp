// The first hairstyle's data: constants, layout, plate items and step table.

#include "game/hair/HairDesign1.hpp"

#include "game/toolkit/sceneWithLayer.hpp"

// Describes one hairstyle wholly as constant tables and hands them to HairDesign, which holds the
// running logic. Control moves through kHairStepLayout: a stroke row carries its own geometry,
// while an item row names a row of kPlateItemTable by value, and that row says which step follows.
// So step 8 brings item 1, whose next is 9. The tables refer to one another by plain numbers, so a
// step that is added or moved has to be renumbered in both.
ParticleSetup* P1ParObj = nullptr;
// kData takes the addresses of this pointer and P1ParObj, not their null starting values, so the
// engine can fill them while a scene runs. There is one pair per design: two layers of HairDesign1
// alive at once would share it.
HintAnimation* P1HintObj = nullptr;

namespace {

// Step numbers, not image numbers. The two part at step 19, a stroke that keeps image 18 from the
// pin step before it; step 20 then shows image 19, so 21 steps use 19 images.
constexpr int kStepsWithoutPraise[] = {1, 19};

// pin point and rotation
constexpr FixedSprite kPlacedPins[] = {
    {{367, 516}, -30},
    {{635, 535}, 30},
};

// Both points are repeated as ring points in the band rows of kPlateItemTable, so a moved target
// has to change in two places. The rows pick a target by index from 0: item 2 uses index 1, the
// point (660, 228).
constexpr engine::Vec2 kRubberTargets[] = {
    {348, 225},
    {660, 228},
};

// value, sprite, ring, target, next (and the step that alone lets a pin be picked)
constexpr PlateItem kPlateItemTable[] = {
    bandOnTarget(1, 0, {348, 225}, 0, 9),
    bandOnTarget(2, 1, {660, 228}, 1, 17),
    pinOnPoint(3, 18, {383, 464}, {361.25f, 484.92f}, 0, 19),
    pinOnPoint(4, 20, {636, 501}, {655.76f, 501.9f}, 1, 21),
};

// step, image, then for a stroke: arrow guide, arrow {point, rotation, scale}, startDot, midDot,
// endDot, corridor {point, rotation, scale}; for an item: its plate item. The guide points include
// the guide offset (128, 73).
// clang-format off
constexpr HairStep kHairStepLayout[] = {
    strokeStep(1, 1, 1, {{414.16f, 424.02f}, -90, {1, 1}}, {409.17f, 507.89f}, {408.17f, 430.01f}, {411.17f, 332.18f}, {{410.17f, 436}, -90, {1, 1}}),
    strokeStep(2, 2, 2, {{414.16f, 524.02f}, 0, {1, 1}}, {311.33f, 498.9f}, {392.2f, 551.81f}, {496.03f, 517.87f}, {{409.17f, 511.9f}, 0, {1, 5}}),
    strokeStep(3, 3, 2, {{414.16f, 474.02f}, 0, {1, 1}}, {311.33f, 448.9f}, {392.2f, 501.81f}, {496.03f, 467.87f}, {{409.17f, 461.9f}, 0, {1, 5}}),
    strokeStep(4, 4, 2, {{364.16f, 424.02f}, 0, {1, 1}}, {261.33f, 398.9f}, {342.2f, 451.81f}, {446.03f, 417.87f}, {{359.17f, 411.9f}, 0, {1, 5}}),
    strokeStep(5, 5, 2, {{364.16f, 374.02f}, 0, {1, 1}}, {261.33f, 348.9f}, {342.2f, 401.81f}, {446.03f, 367.87f}, {{359.17f, 361.9f}, 0, {1, 5}}),
    strokeStep(6, 6, 2, {{364.16f, 324.02f}, 0, {1, 1}}, {261.33f, 298.9f}, {342.2f, 351.81f}, {446.03f, 317.87f}, {{359.17f, 311.9f}, 0, {1, 5}}),
    strokeStep(7, 7, 2, {{469.07f, 324.02f}, 0, {-1, 1}}, {566.91f, 298.23f}, {489.04f, 345.15f}, {378.22f, 311.21f}, {{477.06f, 319.2f}, 0, {1, 5}}),
    itemStep(8, 8, 1),
    strokeStep(9, 9, 1, {{634.16f, 424.02f}, -90, {1, 1}}, {629.17f, 507.89f}, {628.17f, 430.01f}, {631.17f, 332.18f}, {{630.17f, 436}, -90, {1, 5}}),
    strokeStep(10, 10, 2, {{634.16f, 524.02f}, 0, {-1, 1}}, {716.03f, 517.87f}, {612.2f, 551.81f}, {531.33f, 498.9f}, {{629.17f, 511.9f}, 0, {1, 5}}),
    strokeStep(11, 11, 2, {{634.16f, 474.02f}, 0, {-1, 1}}, {716.03f, 467.87f}, {612.2f, 501.81f}, {531.33f, 448.9f}, {{629.17f, 461.9f}, 0, {1, 5}}),
    strokeStep(12, 12, 2, {{684.16f, 424.02f}, 0, {-1, 1}}, {766.03f, 417.87f}, {662.2f, 451.81f}, {581.33f, 398.9f}, {{679.17f, 411.9f}, 0, {1, 5}}),
    strokeStep(13, 13, 2, {{684.16f, 374.02f}, 0, {-1, 1}}, {766.03f, 367.87f}, {662.2f, 401.81f}, {581.33f, 348.9f}, {{679.17f, 361.9f}, 0, {1, 5}}),
    strokeStep(14, 14, 2, {{684.16f, 324.02f}, 0, {-1, 1}}, {766.03f, 317.87f}, {662.2f, 351.81f}, {581.33f, 298.9f}, {{679.17f, 311.9f}, 0, {1, 5}}),
    strokeStep(15, 15, 2, {{689.07f, 324.02f}, 0, {-1, 1}}, {786.91f, 298.23f}, {709.04f, 345.15f}, {598.22f, 311.21f}, {{697.06f, 319.2f}, 0, {1, 5}}),
    itemStep(16, 16, 2),
    strokeStep(17, 17, 1, {{589.07f, 174.02f}, 40, {1, -1}}, {658.76f, 111.54f}, {583.88f, 173.44f}, {510, 242.32f}, {{589.07f, 174.02f}, 40, {1, 5}}),
    itemStep(18, 18, 3),
    strokeStep(19, 18, 1, {{450.1f, 246.32f}, -40, {-1, 1}}, {367.24f, 176.43f}, {449.1f, 246.32f}, {521.98f, 314.2f}, {{450.1f, 246.32f}, -40, {1, 5}}),
    itemStep(20, 19, 4),
    finalStep(21, 19),
};
// clang-format on

const HairDesignData kData{
    .screenName = "pellucaro : HairDesign1",
    .hairImagePattern = "Hair_Design1_%d.png",
    .finalStep = 21,
    .stepsWithoutPraise = kStepsWithoutPraise,
    .arrowGuides = 3,
    .rubberBands = 2,
    .strokeTokenLimit = 19,
    .resetTokenAtTouchEnd = true,
    .plateCoversTrail = true,
    .plateOffset = {0.0f, 0.0f},
    .layerPosition = {0.0f, 0.0f},
    .levelButton = {{60, 698}, -3},
    .background = {512, 384},
    .characterBody = {509, 278.3f},
    .characterBodyScaleX = 0.97f,
    .hairSprite = {507.01f, 405.06f},
    .placedPins = kPlacedPins,
    .rubberTargets = kRubberTargets,
    .brushStart = {421.15f, 625.66f},
    .handPlateStart = {{-190.55f, 416.16f}, -62},
    .combPoint = {421.15f, 625.66f},
    .combRotation = 25,
    .combTarget = {413.16f, 190.41f},
    .plateItems = kPlateItemTable,
    .steps = kHairStepLayout,
    .particleLayer = &P1ParObj,
    .hintLayer = &P1HintObj,
};

}  // namespace

// HairDesign keeps a reference to kData, not a copy, so the data must outlive the layer. Its
// static storage sees to that; a local or a temporary would leave data_ dangling.
HairDesign1::HairDesign1() : HairDesign(kData) {}

// The template argument must be the derived class, since HairDesign cannot be constructed without
// data.
engine::Scene* HairDesign1::createScene() { return sceneWithLayer<HairDesign1>(); }
