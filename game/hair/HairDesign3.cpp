// The third hairstyle's data: constants, layout, plate items and step table.

#include "game/hair/HairDesign3.hpp"

#include "game/toolkit/sceneWithLayer.hpp"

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
    bandOnPoint(1, 0, {512, 435.01f}, {512, 435.01f}, 3),
    pinOnPoint(2, 0, {514, 529.85f}, {514, 529.85f}, 0, 11),
};

// step, image, then for a stroke: arrow guide, arrow {point, rotation, scale}, startDot, midDot,
// endDot, corridor {point, rotation, scale}; for an item: its plate item. The guide points include
// the guide offset (128, 73).
// clang-format off
constexpr HairStep kHairStepLayout[] = {
    strokeStep(1, 1, 1, {{514.16f, 424.02f}, -90, {1, 1}}, {509.17f, 507.89f}, {508.17f, 430.01f}, {511.17f, 332.18f}, {{510.17f, 436}, -90, {1, 1}}),
    itemStep(2, 2, 1),
    strokeStep(3, 3, 2, {{414.16f, 374.02f}, -90, {1, 1}}, {429.14f, 283.26f}, {389.2f, 366.12f}, {421.15f, 461.96f}, {{412.16f, 360.13f}, 90, {1, 5}}),
    strokeStep(4, 4, 2, {{414.16f, 424.02f}, 30, {1, 1}}, {326.3f, 453.98f}, {420.15f, 442.99f}, {484.05f, 374.11f}, {{419.18f, 411.05f}, 30, {1, 5}}),
    strokeStep(5, 5, 2, {{414.16f, 424.02f}, 50, {1, 1}}, {347.27f, 483.93f}, {429.14f, 441}, {459.09f, 345.15f}, {{419.15f, 420.03f}, 50, {1, 5}}),
    strokeStep(6, 6, 2, {{414.16f, 374.02f}, -90, {1, 1}}, {429.14f, 283.26f}, {389.2f, 366.12f}, {421.15f, 461.96f}, {{412.16f, 360.13f}, 90, {1, 5}}),
    strokeStep(7, 7, 2, {{414.16f, 424.02f}, 30, {1, 1}}, {326.3f, 453.98f}, {420.15f, 442.99f}, {484.05f, 374.11f}, {{419.18f, 411.05f}, 30, {1, 5}}),
    strokeStep(8, 8, 2, {{414.16f, 374.02f}, -90, {1, 1}}, {429.14f, 283.26f}, {389.2f, 366.12f}, {421.15f, 461.96f}, {{412.16f, 360.13f}, 90, {1, 5}}),
    strokeStep(9, 9, 1, {{634.16f, 424.02f}, -90, {1, 1}}, {629.17f, 507.89f}, {628.17f, 430.01f}, {631.17f, 332.18f}, {{630.17f, 436}, -90, {1, 5}}),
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
    .characterBody = {507, 277.98f},
    .characterBodyScaleX = 0.97f,
    .hairSprite = {512, 400},
    .placedPins = kPlacedPins,
    .rubberTargets = {},
    .brushStart = {293.15f, 698.66f},
    .handPlateStart = {{-190.55f, 416.16f}, -3},
    .combPoint = {521.15f, 625.66f},
    .combRotation = 25,
    .combTarget = {413.16f, 190.41f},
    .plateItems = kPlateItemTable,
    .steps = kHairStepLayout,
    .particleLayer = &P3ParObj,
    .hintLayer = &P3HintObj,
};

}  // namespace

HairDesign3::HairDesign3() : HairDesign(kData) {}

engine::Scene* HairDesign3::createScene() { return sceneWithLayer<HairDesign3>(); }
