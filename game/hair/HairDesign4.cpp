// The fourth hairstyle's data: constants, layout, plate items and step table.

#include "game/hair/HairDesign4.hpp"

ParticleSetup* P4ParObj = nullptr;
HintAnimation* P4HintObj = nullptr;

namespace {

constexpr int kStepsWithoutPraise[] = {1, 19};

// pin point and rotation
constexpr FixedSprite kPlacedPins[] = {
    {{555, 750}, 0},
};


// value, sprite, ring, target, next (and the step that alone lets a pin be picked)
constexpr PlateItem kPlateItemTable[] = {
    bandOnPoint(1, 0, {497.01, 598.72}, {497.01, 598.72}, 3),
    pinOnPoint(2, 0, {552, 740}, {577.87, 783.42}, 0, 22),
};

// step, image, then for a stroke: arrow guide, arrow {point, rotation, scale}, startDot, midDot,
// endDot, corridor {point, rotation, scale}; for an item: its plate item. The guide points include the guide offset (118, 83).
// clang-format off
constexpr HairStep kHairStepLayout[] = {
    strokeStep(1, 1, 1, {{631.79, 560.78}, -130, {1, 1}}, {565.89, 637.66}, {617.81, 572.76}, {687.69, 491.9}, {{631.79, 560.78}, -130, {1, 1}}),
    itemStep(2, 2, 1),
    strokeStep(3, 3, 2, {{428.12, 288.23}, 0, {-1, -1}}, {530.95, 297.22}, {438.1, 271.26}, {344.26, 301.21}, {{423.13, 295.22}, 0, {1, 5}}),
    strokeStep(4, 4, 2, {{428.12, 288.23}, 0, {1, -1}}, {344.26, 301.21}, {438.1, 271.26}, {530.95, 297.22}, {{423.13, 295.22}, 0, {1, 5}}),
    strokeStep(5, 5, 4, {{522.97, 439.98}, 0, {1, -1}}, {566.89, 408.03}, {475.04, 431}, {541.93, 482.91}, {{522.97, 435.99}, 30, {0.5, 8}}),
    strokeStep(6, 6, 4, {{522.97, 439.98}, 0, {1, -1}}, {566.89, 408.03}, {475.04, 431}, {541.93, 482.91}, {{522.97, 435.99}, 30, {0.5, 8}}),
    strokeStep(7, 7, 4, {{522.97, 439.98}, 0, {1, -1}}, {566.89, 408.03}, {475.04, 431}, {541.93, 482.91}, {{522.97, 435.99}, 30, {0.5, 8}}),
    strokeStep(8, 8, 2, {{399.17, 422.01}, -90, {1, -1}}, {410.15, 330.16}, {373.21, 419.02}, {413.15, 507.87}, {{399.17, 422.01}, -90, {0.5, 5}}),
    strokeStep(9, 9, 4, {{422.97, 539.98}, 0, {1, -1}}, {466.89, 508.03}, {375.04, 531}, {441.93, 582.91}, {{422.97, 535.99}, 30, {0.5, 8}}),
    strokeStep(10, 10, 4, {{472.97, 589.98}, 0, {1, -1}}, {516.89, 558.03}, {425.04, 581}, {491.93, 632.91}, {{472.97, 585.99}, 30, {0.5, 8}}),
    strokeStep(11, 11, 2, {{624.16, 464.02}, 0, {-1, -1}}, {719.64, 482.91}, {640.77, 442.98}, {536.94, 476.92}, {{619.17, 451.9}, 0, {0.5, 5}}),
    strokeStep(12, 12, 2, {{524.16, 464.02}, 0, {-1, -1}}, {619.64, 482.91}, {540.77, 442.98}, {436.94, 476.92}, {{519.17, 451.9}, 0, {0.5, 5}}),
    strokeStep(13, 13, 2, {{474.16, 464.02}, 0, {-1, -1}}, {569.64, 482.91}, {490.77, 442.98}, {386.94, 476.92}, {{469.17, 451.9}, 0, {0.5, 5}}),
    strokeStep(14, 14, 2, {{424.16, 464.02}, 0, {-1, -1}}, {519.64, 482.91}, {440.77, 442.98}, {336.94, 476.92}, {{419.17, 451.9}, 0, {0.5, 5}}),
    strokeStep(15, 15, 2, {{374.16, 464.02}, 0, {-1, -1}}, {469.64, 482.91}, {390.77, 442.98}, {286.94, 476.92}, {{369.17, 451.9}, 0, {0.5, 5}}),
    strokeStep(16, 16, 2, {{334.16, 464.02}, 0, {-1, -1}}, {419.64, 482.91}, {340.77, 442.98}, {236.94, 476.92}, {{329.17, 451.9}, 0, {0.5, 5}}),
    strokeStep(17, 17, 1, {{295.34, 557.79}, 40, {1, -1}}, {372.21, 488.9}, {304.32, 550.8}, {221.46, 620.69}, {{295.34, 557.79}, 40, {0.5, 5}}),
    strokeStep(18, 18, 1, {{295.34, 557.79}, 40, {1, -1}}, {372.21, 488.9}, {304.32, 550.8}, {221.46, 620.69}, {{295.34, 557.79}, 40, {0.5, 5}}),
    strokeStep(19, 19, 2, {{284.36, 719.52}, 0, {1, 1}}, {196.5, 706.54}, {271.38, 745.48}, {378.2, 706.54}, {{268.38, 719.52}, 0, {0.5, 5}}),
    strokeStep(20, 20, 2, {{434.36, 719.52}, 0, {1, 1}}, {346.5, 706.54}, {421.38, 745.48}, {528.2, 706.54}, {{418.38, 719.52}, 0, {0.5, 5}}),
    itemStep(21, 21, 2),
    finalStep(22, 21),
};
// clang-format on

const HairDesignData kData{
    .screenName = "pellucaro : HairDesign4",
    .hairImagePattern = "Hair_Design4_%d.png",
    .finalStep = 22,
    .stepsWithoutPraise = kStepsWithoutPraise,
    .arrowGuides = 4,
    .rubberBands = 1,
    .strokeTokenLimit = 39,
    .resetTokenAtTouchEnd = false,
    .plateCoversTrail = false,
    .plateOffset = {0.0f, 0.0f},
    .layerPosition = {0.0f, 0.0f},
    .levelButton = {{60, 698}, -3},
    .background = {512, 384},
    .characterBody = {499, 284.98},
    .characterBodyScaleX = 0.9f,
    .hairSprite = {459.07, 416.02},
    .placedPins = kPlacedPins,
    .rubberTargets = {},
    .brushStart = {293.15, 698.66},
    .handPlateStart = {{-190.55, 416.16}, -3},
    .combPoint = {518.97, 679.59},
    .combRotation = -20,
    .combTarget = {569.69, 574.9},
    .plateItems = kPlateItemTable,
    .steps = kHairStepLayout,
    .particleLayer = &P4ParObj,
    .hintLayer = &P4HintObj,
};

}  // namespace

HairDesign4::HairDesign4() : HairDesign(kData) {}

engine::Scene* HairDesign4::createScene() { return sceneOf<HairDesign4>(); }
