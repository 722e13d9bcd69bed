// The first hairstyle's data: constants, layout, plate items and step table.

#include "game/hair/HairDesign1.hpp"

ParticleSetup* P1ParObj = nullptr;
HintAnimation* P1HintObj = nullptr;

namespace {

constexpr int kStepsWithoutPraise[] = {1, 19};

// pin point and rotation
constexpr FixedSprite kPlacedPins[] = {
    {{367, 516}, -30},
    {{635, 535}, 30},
};

constexpr engine::Vec2 kRubberTargets[] = {
    {348, 225},
    {660, 228},
};

// value, sprite, ring, target, next (and the step that alone lets a pin be picked)
constexpr PlateItem kPlateItemTable[] = {
    bandOnTarget(1, 0, {348, 225}, 0, 9),
    bandOnTarget(2, 1, {660, 228}, 1, 17),
    pinOnPoint(3, 18, {383, 464}, {361.25, 484.92}, 0, 19),
    pinOnPoint(4, 20, {636, 501}, {655.76, 501.9}, 1, 21),
};

// step, image, then for a stroke: arrow guide, arrow {point, rotation, scale}, startDot, midDot,
// endDot, corridor {point, rotation, scale}; for an item: its plate item. The guide points include the guide offset (128, 73).
// clang-format off
constexpr HairStep kHairStepLayout[] = {
    strokeStep(1, 1, 1, {{414.16, 424.02}, -90, {1, 1}}, {409.17, 507.89}, {408.17, 430.01}, {411.17, 332.18}, {{410.17, 436}, -90, {1, 1}}),
    strokeStep(2, 2, 2, {{414.16, 524.02}, 0, {1, 1}}, {311.33, 498.9}, {392.2, 551.81}, {496.03, 517.87}, {{409.17, 511.9}, 0, {1, 5}}),
    strokeStep(3, 3, 2, {{414.16, 474.02}, 0, {1, 1}}, {311.33, 448.9}, {392.2, 501.81}, {496.03, 467.87}, {{409.17, 461.9}, 0, {1, 5}}),
    strokeStep(4, 4, 2, {{364.16, 424.02}, 0, {1, 1}}, {261.33, 398.9}, {342.2, 451.81}, {446.03, 417.87}, {{359.17, 411.9}, 0, {1, 5}}),
    strokeStep(5, 5, 2, {{364.16, 374.02}, 0, {1, 1}}, {261.33, 348.9}, {342.2, 401.81}, {446.03, 367.87}, {{359.17, 361.9}, 0, {1, 5}}),
    strokeStep(6, 6, 2, {{364.16, 324.02}, 0, {1, 1}}, {261.33, 298.9}, {342.2, 351.81}, {446.03, 317.87}, {{359.17, 311.9}, 0, {1, 5}}),
    strokeStep(7, 7, 2, {{469.07, 324.02}, 0, {-1, 1}}, {566.91, 298.23}, {489.04, 345.15}, {378.22, 311.21}, {{477.06, 319.2}, 0, {1, 5}}),
    itemStep(8, 8, 1),
    strokeStep(9, 9, 1, {{634.16, 424.02}, -90, {1, 1}}, {629.17, 507.89}, {628.17, 430.01}, {631.17, 332.18}, {{630.17, 436}, -90, {1, 5}}),
    strokeStep(10, 10, 2, {{634.16, 524.02}, 0, {-1, 1}}, {716.03, 517.87}, {612.2, 551.81}, {531.33, 498.9}, {{629.17, 511.9}, 0, {1, 5}}),
    strokeStep(11, 11, 2, {{634.16, 474.02}, 0, {-1, 1}}, {716.03, 467.87}, {612.2, 501.81}, {531.33, 448.9}, {{629.17, 461.9}, 0, {1, 5}}),
    strokeStep(12, 12, 2, {{684.16, 424.02}, 0, {-1, 1}}, {766.03, 417.87}, {662.2, 451.81}, {581.33, 398.9}, {{679.17, 411.9}, 0, {1, 5}}),
    strokeStep(13, 13, 2, {{684.16, 374.02}, 0, {-1, 1}}, {766.03, 367.87}, {662.2, 401.81}, {581.33, 348.9}, {{679.17, 361.9}, 0, {1, 5}}),
    strokeStep(14, 14, 2, {{684.16, 324.02}, 0, {-1, 1}}, {766.03, 317.87}, {662.2, 351.81}, {581.33, 298.9}, {{679.17, 311.9}, 0, {1, 5}}),
    strokeStep(15, 15, 2, {{689.07, 324.02}, 0, {-1, 1}}, {786.91, 298.23}, {709.04, 345.15}, {598.22, 311.21}, {{697.06, 319.2}, 0, {1, 5}}),
    itemStep(16, 16, 2),
    strokeStep(17, 17, 1, {{589.07, 174.02}, 40, {1, -1}}, {658.76, 111.54}, {583.88, 173.44}, {510, 242.32}, {{589.07, 174.02}, 40, {1, 5}}),
    itemStep(18, 18, 3),
    strokeStep(19, 18, 1, {{450.1, 246.32}, -40, {-1, 1}}, {367.24, 176.43}, {449.1, 246.32}, {521.98, 314.2}, {{450.1, 246.32}, -40, {1, 5}}),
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
    .characterBody = {509, 278.3},
    .characterBodyScaleX = 0.97f,
    .hairSprite = {507.01, 405.06},
    .placedPins = kPlacedPins,
    .rubberTargets = kRubberTargets,
    .brushStart = {421.15, 625.66},
    .handPlateStart = {{-190.55, 416.16}, -62},
    .combPoint = {421.15, 625.66},
    .combRotation = 25,
    .combTarget = {413.16, 190.41},
    .plateItems = kPlateItemTable,
    .steps = kHairStepLayout,
    .particleLayer = &P1ParObj,
    .hintLayer = &P1HintObj,
};

}  // namespace

HairDesign1::HairDesign1() : HairDesign(kData) {}

engine::Scene* HairDesign1::createScene() { return sceneOf<HairDesign1>(); }
