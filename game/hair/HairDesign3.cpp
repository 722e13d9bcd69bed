// The third hairstyle's data: constants, layout, plate items and step table.

#include "game/hair/HairDesign3.hpp"

ParticleSetup* P3ParObj = nullptr;
HintAnimation* P3HintObj = nullptr;

namespace {

constexpr int kStepsWithoutPraise[] = {1};

// pin point and rotation
constexpr FixedSprite kPlacedPins[] = {
    {{505, 545}, 0},
};


// value, sprite, ring, target, next (and the step that alone lets a pin be picked)
constexpr PlateItem kPlateItemTable[] = {
    bandOnPoint(1, 0, {512, 435.01}, {512, 435.01}, 3),
    pinOnPoint(2, 0, {514, 529.85}, {514, 529.85}, 0, 11),
};

// step, image, then for a stroke: arrow guide, arrow {point, rotation, scale}, startDot, midDot,
// endDot, corridor {point, rotation, scale}; for an item: its plate item. The guide points include the guide offset (128, 73).
// clang-format off
constexpr HairStep kHairStepLayout[] = {
    strokeStep(1, 1, 1, {{514.16, 424.02}, -90, {1, 1}}, {509.17, 507.89}, {508.17, 430.01}, {511.17, 332.18}, {{510.17, 436}, -90, {1, 1}}),
    itemStep(2, 2, 1),
    strokeStep(3, 3, 2, {{414.16, 374.02}, -90, {1, 1}}, {429.14, 283.26}, {389.2, 366.12}, {421.15, 461.96}, {{412.16, 360.13}, 90, {1, 5}}),
    strokeStep(4, 4, 2, {{414.16, 424.02}, 30, {1, 1}}, {326.3, 453.98}, {420.15, 442.99}, {484.05, 374.11}, {{419.18, 411.05}, 30, {1, 5}}),
    strokeStep(5, 5, 2, {{414.16, 424.02}, 50, {1, 1}}, {347.27, 483.93}, {429.14, 441}, {459.09, 345.15}, {{419.15, 420.03}, 50, {1, 5}}),
    strokeStep(6, 6, 2, {{414.16, 374.02}, -90, {1, 1}}, {429.14, 283.26}, {389.2, 366.12}, {421.15, 461.96}, {{412.16, 360.13}, 90, {1, 5}}),
    strokeStep(7, 7, 2, {{414.16, 424.02}, 30, {1, 1}}, {326.3, 453.98}, {420.15, 442.99}, {484.05, 374.11}, {{419.18, 411.05}, 30, {1, 5}}),
    strokeStep(8, 8, 2, {{414.16, 374.02}, -90, {1, 1}}, {429.14, 283.26}, {389.2, 366.12}, {421.15, 461.96}, {{412.16, 360.13}, 90, {1, 5}}),
    strokeStep(9, 9, 1, {{634.16, 424.02}, -90, {1, 1}}, {629.17, 507.89}, {628.17, 430.01}, {631.17, 332.18}, {{630.17, 436}, -90, {1, 5}}),
    itemStep(10, 10, 2),
    finalStep(11, 10),
};
// clang-format on

const HairDesignData kData{
    .screenName = "pellucaro : HairDesign3",
    .hairImagePattern = "Hair_Design3_%d.png",
    .finalStep = 11,
    .stepsWithoutPraise = kStepsWithoutPraise,
    .arrowGuides = 3,
    .rubberBands = 1,
    .strokeTokenLimit = 19,
    .resetTokenAtTouchEnd = false,
    .plateCoversTrail = false,
    .plateOffset = {0.0f, 0.0f},
    .layerPosition = {0.0f, 0.0f},
    .levelButton = {{60, 698}, -3},
    .background = {512, 384},
    .characterBody = {507, 277.98},
    .characterBodyScaleX = 0.97f,
    .hairSprite = {512, 400},
    .placedPins = kPlacedPins,
    .rubberTargets = {},
    .brushStart = {293.15, 698.66},
    .handPlateStart = {{-190.55, 416.16}, -3},
    .combPoint = {521.15, 625.66},
    .combRotation = 25,
    .combTarget = {413.16, 190.41},
    .plateItems = kPlateItemTable,
    .steps = kHairStepLayout,
    .particleLayer = &P3ParObj,
    .hintLayer = &P3HintObj,
};

}  // namespace

HairDesign3::HairDesign3() : HairDesign(kData) {}

engine::Scene* HairDesign3::createScene() { return sceneOf<HairDesign3>(); }
