// The second hairstyle's data: constants, layout, plate items and step table.

#include "game/hair/HairDesign2.hpp"

#include "game/toolkit/sceneWithLayer.hpp"

// Supplies the layout, items and 27 steps of a hairstyle whose scene layer is shifted, and binds
// them to HairDesign through the constructor. Points here are in the layer's own space, so the
// layer position (110, -115) is added to get the place in the scene: the band target (220, 316)
// stands at (330, 201). A stroke row copied from HairDesign1 needs its points moved by (-128, 73)
// to match the rows here, as step 2's arrow shows: (414.16, 524.02) there, (286.16, 597.02) here.
ParticleSetup* P2ParObj = nullptr;
// These two pointers have external linkage so that other code can reach them. The tables below sit
// in an unnamed namespace instead, which lets each design use names such as kData and kPlacedPins
// without a clash at link time.
HintAnimation* P2HintObj = nullptr;

namespace {

// Step 19 is the stroke after the third band and repeats the geometry of step 17. Step 20 runs the
// same path backwards, so its start and end dots are swapped and its arrow turns from -90 to 90;
// those changes belong together. Step 21 is step 20 raised by 100.
constexpr int kStepsWithoutPraise[] = {1, 19};

// pin point and rotation
constexpr FixedSprite kPlacedPins[] = {
    {{245, 617}, -30},
    {{402, 612}, 30},
    {{508, 634}, 30},
};

// Two targets serve three bands: items 1 and 2 index this array, while item 3 is a bandOnPoint row
// that carries its own point, (383, 444.11). That is why rubberBands is 3 and not the length of
// this array.
constexpr engine::Vec2 kRubberTargets[] = {
    {220, 316},
    {537, 324},
};

// value, sprite, ring, target, next (and the step that alone lets a pin be picked)
constexpr PlateItem kPlateItemTable[] = {
    bandOnTarget(1, 0, {220, 316}, 0, 9),
    bandOnTarget(2, 1, {537, 324}, 1, 17),
    bandOnPoint(3, 2, {383, 444.11f}, {383, 444.11f}, 19),
    // The pin rows are tested in this order, 24, then 26, then 22.
    pinOnPoint(4, 24, {260, 560}, {240, 560}, 0, 25),
    pinOnPoint(5, 26, {380, 560}, {360, 560}, 1, 27),
    pinOnPoint(6, 22, {480, 560}, {460, 560}, 2, 23),
};

// step, image, then for a stroke: arrow guide, arrow {point, rotation, scale}, startDot, midDot,
// endDot, corridor {point, rotation, scale}; for an item: its plate item. The guide points have no
// offset: the scene layer itself stands at (110, -115).
// clang-format off
constexpr HairStep kHairStepLayout[] = {
    strokeStep(1, 1, 1, {{286.16f, 497.02f}, -90, {1, 1}}, {281.17f, 580.89f}, {280.17f, 503.01f}, {283.17f, 405.18f}, {{282.17f, 509}, -90, {1, 1}}),
    strokeStep(2, 2, 2, {{286.16f, 597.02f}, 0, {1, 1}}, {183.33f, 571.9f}, {264.2f, 624.81f}, {368.03f, 590.87f}, {{281.17f, 584.9f}, 0, {1, 5}}),
    strokeStep(3, 3, 2, {{286.16f, 547.02f}, 0, {1, 1}}, {183.33f, 521.9f}, {264.2f, 574.81f}, {368.03f, 540.87f}, {{281.17f, 534.9f}, 0, {1, 5}}),
    strokeStep(4, 4, 2, {{236.16f, 497.02f}, 0, {1, 1}}, {133.33f, 471.9f}, {214.2f, 524.81f}, {318.03f, 490.87f}, {{231.17f, 484.9f}, 0, {1, 5}}),
    strokeStep(5, 5, 2, {{236.16f, 447.02f}, 0, {1, 1}}, {133.33f, 421.9f}, {214.2f, 474.81f}, {318.03f, 440.87f}, {{231.17f, 434.9f}, 0, {1, 5}}),
    strokeStep(6, 6, 2, {{236.16f, 397.02f}, 0, {1, 1}}, {133.33f, 371.9f}, {214.2f, 424.81f}, {318.03f, 390.87f}, {{231.17f, 384.9f}, 0, {1, 5}}),
    strokeStep(7, 7, 2, {{236.16f, 347.02f}, 0, {1, 1}}, {133.33f, 321.9f}, {214.2f, 374.81f}, {318.03f, 340.87f}, {{231.17f, 334.9f}, 0, {1, 5}}),
    itemStep(8, 8, 1),
    strokeStep(9, 9, 1, {{506.16f, 497.02f}, -90, {1, 1}}, {501.17f, 580.89f}, {500.17f, 503.01f}, {503.17f, 405.18f}, {{502.17f, 509}, -90, {1, 5}}),
    strokeStep(10, 10, 2, {{506.16f, 597.02f}, 0, {-1, 1}}, {588.03f, 590.87f}, {484.2f, 624.81f}, {403.33f, 571.9f}, {{501.17f, 584.9f}, 0, {1, 5}}),
    strokeStep(11, 11, 2, {{506.16f, 547.02f}, 0, {-1, 1}}, {588.03f, 540.87f}, {484.2f, 574.81f}, {403.33f, 521.9f}, {{501.17f, 534.9f}, 0, {1, 5}}),
    strokeStep(12, 12, 2, {{556.16f, 497.02f}, 0, {-1, 1}}, {638.03f, 490.87f}, {534.2f, 524.81f}, {453.33f, 471.9f}, {{551.17f, 484.9f}, 0, {1, 5}}),
    strokeStep(13, 13, 2, {{556.16f, 447.02f}, 0, {-1, 1}}, {638.03f, 440.87f}, {534.2f, 474.81f}, {453.33f, 421.9f}, {{551.17f, 434.9f}, 0, {1, 5}}),
    strokeStep(14, 14, 2, {{556.16f, 397.02f}, 0, {-1, 1}}, {638.03f, 390.87f}, {534.2f, 424.81f}, {453.33f, 371.9f}, {{551.17f, 384.9f}, 0, {1, 5}}),
    strokeStep(15, 15, 2, {{561.07f, 397.02f}, 0, {-1, 1}}, {658.91f, 371.23f}, {581.04f, 418.15f}, {470.22f, 384.21f}, {{569.06f, 392.2f}, 0, {1, 5}}),
    itemStep(16, 16, 2),
    strokeStep(17, 17, 1, {{386.16f, 497.02f}, -90, {1, 1}}, {381.17f, 580.89f}, {380.17f, 503.01f}, {383.17f, 405.18f}, {{382.17f, 509}, -90, {1, 5}}),
    itemStep(18, 18, 3),
    strokeStep(19, 19, 1, {{386.16f, 497.02f}, -90, {1, 1}}, {381.17f, 580.89f}, {380.17f, 503.01f}, {383.17f, 405.18f}, {{382.17f, 509}, -90, {1, 5}}),
    strokeStep(20, 20, 1, {{386.16f, 497.02f}, 90, {1, 1}}, {383.17f, 405.18f}, {380.17f, 503.01f}, {381.17f, 580.89f}, {{382.17f, 509}, -90, {1, 5}}),
    strokeStep(21, 21, 1, {{386.16f, 597.02f}, 90, {1, 1}}, {383.17f, 505.18f}, {380.17f, 603.01f}, {381.17f, 680.89f}, {{382.17f, 609}, -90, {1, 5}}),
    itemStep(22, 22, 6),
    strokeStep(23, 22, 1, {{461.07f, 247.02f}, 40, {1, -1}}, {530.76f, 184.54f}, {455.88f, 246.44f}, {382, 315.32f}, {{461.07f, 247.02f}, 40, {1, 5}}),
    itemStep(24, 23, 4),
    strokeStep(25, 23, 1, {{322.1f, 319.32f}, -40, {-1, 1}}, {239.24f, 249.43f}, {321.1f, 319.32f}, {393.98f, 387.2f}, {{322.1f, 319.32f}, -40, {1, 5}}),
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
    .characterBody = {380.003f, 389.98f},
    .characterBodyScaleX = 1.0f,
    .hairSprite = {379.01f, 478.06f},
    .placedPins = kPlacedPins,
    .rubberTargets = kRubberTargets,
    .brushStart = {166.15f, 813.66f},
    .handPlateStart = {{-317.55f, 531.16f}, -3},
    .combPoint = {293.15f, 698.66f},
    .combRotation = 25,
    .combTarget = {285.16f, 263.41f},
    .plateItems = kPlateItemTable,
    .steps = kHairStepLayout,
    .particleLayer = &P2ParObj,
    .hintLayer = &P2HintObj,
};

}  // namespace

// Pins are not placed in table order. Step 22 names item 6, which goes with kPlacedPins[2], and
// only then do steps 24 and 26 bring items 4 and 5 for pins 0 and 1. The strokeTokenLimit of 39
// bounds stroke tokens, not steps: 39 is a token, 40 is not because it is even, and 41 is past the
// limit.
HairDesign2::HairDesign2() : HairDesign(kData) {}

// No data is passed here: the type alone selects the hairstyle, because its constructor binds
// kData.
engine::Scene* HairDesign2::createScene() { return sceneWithLayer<HairDesign2>(); }
