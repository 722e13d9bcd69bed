// The second hairstyle's data: constants, layout, plate items and step table.

#include "game/hair/HairDesign2.hpp"

ParticleSetup* P2ParObj = nullptr;
HintAnimation* P2HintObj = nullptr;

namespace {

constexpr int kStepsWithoutPraise[] = {1, 19};

// pin point and rotation
constexpr FixedSprite kPlacedPins[] = {
    {{245, 617}, -30},
    {{402, 612}, 30},
    {{508, 634}, 30},
};

constexpr engine::Vec2 kRubberTargets[] = {
    {220, 316},
    {537, 324},
};

// value, sprite, ring, target, next (and the step that alone lets a pin be picked)
constexpr PlateItem kPlateItemTable[] = {
    bandOnTarget(1, 0, {220, 316}, 0, 9),
    bandOnTarget(2, 1, {537, 324}, 1, 17),
    bandOnPoint(3, 2, {383, 444.11}, {383, 444.11}, 19),
    // The pin rows are tested in this order, 24, then 26, then 22.
    pinOnPoint(4, 24, {260, 560}, {240, 560}, 0, 25),
    pinOnPoint(5, 26, {380, 560}, {360, 560}, 1, 27),
    pinOnPoint(6, 22, {480, 560}, {460, 560}, 2, 23),
};

// step, image, then for a stroke: arrow guide, arrow {point, rotation, scale}, startDot, midDot,
// endDot, corridor {point, rotation, scale}; for an item: its plate item. The guide points have no offset: the scene layer itself stands at (110, -115).
// clang-format off
constexpr HairStep kHairStepLayout[] = {
    strokeStep(1, 1, 1, {{286.16, 497.02}, -90, {1, 1}}, {281.17, 580.89}, {280.17, 503.01}, {283.17, 405.18}, {{282.17, 509}, -90, {1, 1}}),
    strokeStep(2, 2, 2, {{286.16, 597.02}, 0, {1, 1}}, {183.33, 571.9}, {264.2, 624.81}, {368.03, 590.87}, {{281.17, 584.9}, 0, {1, 5}}),
    strokeStep(3, 3, 2, {{286.16, 547.02}, 0, {1, 1}}, {183.33, 521.9}, {264.2, 574.81}, {368.03, 540.87}, {{281.17, 534.9}, 0, {1, 5}}),
    strokeStep(4, 4, 2, {{236.16, 497.02}, 0, {1, 1}}, {133.33, 471.9}, {214.2, 524.81}, {318.03, 490.87}, {{231.17, 484.9}, 0, {1, 5}}),
    strokeStep(5, 5, 2, {{236.16, 447.02}, 0, {1, 1}}, {133.33, 421.9}, {214.2, 474.81}, {318.03, 440.87}, {{231.17, 434.9}, 0, {1, 5}}),
    strokeStep(6, 6, 2, {{236.16, 397.02}, 0, {1, 1}}, {133.33, 371.9}, {214.2, 424.81}, {318.03, 390.87}, {{231.17, 384.9}, 0, {1, 5}}),
    strokeStep(7, 7, 2, {{236.16, 347.02}, 0, {1, 1}}, {133.33, 321.9}, {214.2, 374.81}, {318.03, 340.87}, {{231.17, 334.9}, 0, {1, 5}}),
    itemStep(8, 8, 1),
    strokeStep(9, 9, 1, {{506.16, 497.02}, -90, {1, 1}}, {501.17, 580.89}, {500.17, 503.01}, {503.17, 405.18}, {{502.17, 509}, -90, {1, 5}}),
    strokeStep(10, 10, 2, {{506.16, 597.02}, 0, {-1, 1}}, {588.03, 590.87}, {484.2, 624.81}, {403.33, 571.9}, {{501.17, 584.9}, 0, {1, 5}}),
    strokeStep(11, 11, 2, {{506.16, 547.02}, 0, {-1, 1}}, {588.03, 540.87}, {484.2, 574.81}, {403.33, 521.9}, {{501.17, 534.9}, 0, {1, 5}}),
    strokeStep(12, 12, 2, {{556.16, 497.02}, 0, {-1, 1}}, {638.03, 490.87}, {534.2, 524.81}, {453.33, 471.9}, {{551.17, 484.9}, 0, {1, 5}}),
    strokeStep(13, 13, 2, {{556.16, 447.02}, 0, {-1, 1}}, {638.03, 440.87}, {534.2, 474.81}, {453.33, 421.9}, {{551.17, 434.9}, 0, {1, 5}}),
    strokeStep(14, 14, 2, {{556.16, 397.02}, 0, {-1, 1}}, {638.03, 390.87}, {534.2, 424.81}, {453.33, 371.9}, {{551.17, 384.9}, 0, {1, 5}}),
    strokeStep(15, 15, 2, {{561.07, 397.02}, 0, {-1, 1}}, {658.91, 371.23}, {581.04, 418.15}, {470.22, 384.21}, {{569.06, 392.2}, 0, {1, 5}}),
    itemStep(16, 16, 2),
    strokeStep(17, 17, 1, {{386.16, 497.02}, -90, {1, 1}}, {381.17, 580.89}, {380.17, 503.01}, {383.17, 405.18}, {{382.17, 509}, -90, {1, 5}}),
    itemStep(18, 18, 3),
    strokeStep(19, 19, 1, {{386.16, 497.02}, -90, {1, 1}}, {381.17, 580.89}, {380.17, 503.01}, {383.17, 405.18}, {{382.17, 509}, -90, {1, 5}}),
    strokeStep(20, 20, 1, {{386.16, 497.02}, 90, {1, 1}}, {383.17, 405.18}, {380.17, 503.01}, {381.17, 580.89}, {{382.17, 509}, -90, {1, 5}}),
    strokeStep(21, 21, 1, {{386.16, 597.02}, 90, {1, 1}}, {383.17, 505.18}, {380.17, 603.01}, {381.17, 680.89}, {{382.17, 609}, -90, {1, 5}}),
    itemStep(22, 22, 6),
    strokeStep(23, 22, 1, {{461.07, 247.02}, 40, {1, -1}}, {530.76, 184.54}, {455.88, 246.44}, {382, 315.32}, {{461.07, 247.02}, 40, {1, 5}}),
    itemStep(24, 23, 4),
    strokeStep(25, 23, 1, {{322.1, 319.32}, -40, {-1, 1}}, {239.24, 249.43}, {321.1, 319.32}, {393.98, 387.2}, {{322.1, 319.32}, -40, {1, 5}}),
    itemStep(26, 24, 5),
    finalStep(27, 24),
};
// clang-format on

const HairDesignData kData{
    .screenName = "pellucaro : HairDesign2",
    .hairImagePattern = "Hair_Design2_%d.png",
    .finalStep = 27,
    .stepsWithoutPraise = kStepsWithoutPraise,
    .arrowGuides = 3,
    .rubberBands = 3,
    .strokeTokenLimit = 39,
    .resetTokenAtTouchEnd = false,
    .plateCoversTrail = true,
    .plateOffset = {127.0f, 115.0f},
    .layerPosition = {110.0f, -115.0f},
    .levelButton = {{-60, 828}, -3},
    .background = {385, 499},
    .characterBody = {380.003, 389.98},
    .characterBodyScaleX = 1.0f,
    .hairSprite = {379.01, 478.06},
    .placedPins = kPlacedPins,
    .rubberTargets = kRubberTargets,
    .brushStart = {166.15, 813.66},
    .handPlateStart = {{-317.55, 531.16}, -3},
    .combPoint = {293.15, 698.66},
    .combRotation = 25,
    .combTarget = {285.16, 263.41},
    .plateItems = kPlateItemTable,
    .steps = kHairStepLayout,
    .particleLayer = &P2ParObj,
    .hintLayer = &P2HintObj,
};

}  // namespace

HairDesign2::HairDesign2() : HairDesign(kData) {}

engine::Scene* HairDesign2::createScene() { return sceneOf<HairDesign2>(); }
