// The fourth hairstyle's data: constants, layout, plate items and step table.

#include "game/hair/HairDesign4.hpp"

#include "game/toolkit/sceneWithLayer.hpp"

// Sets out a 22-step hairstyle as data for HairDesign: 19 strokes, one band, one pin and the final
// step. The constructor passes kData on, and the step rows then drive the engine, with the two
// item rows leading on through their next values, 2 to 3 and 21 to 22. Several strokes share a
// path: steps 5 to 7 differ only in their image, as do 17 and 18, so a change to the path of one
// usually concerns its twins.
ParticleSetup* P4ParObj = nullptr;
// Null until a scene fills it. kData must hold the address of the pointer, since a copy of its
// value would stay null.
HintAnimation* P4HintObj = nullptr;

namespace {

// Both entries are stroke steps. Step and image numbers agree up to 21, and the final step 22
// keeps image 21, so no image numbered 22 is asked for.
constexpr int kStepsWithoutPraise[] = {1, 19};

// pin point and rotation
constexpr FixedSprite kPlacedPins[] = {
    {{555, 750}, 0},
};

// value, sprite, ring, target, next (and the step that alone lets a pin be picked)
constexpr PlateItem kPlateItemTable[] = {
    bandOnPoint(1, 0, {497.01f, 598.72f}, {497.01f, 598.72f}, 3),
    pinOnPoint(2, 0, {552, 740}, {577.87f, 783.42f}, 0, 22),
};

// step, image, then for a stroke: arrow guide, arrow {point, rotation, scale}, startDot, midDot,
// endDot, corridor {point, rotation, scale}; for an item: its plate item. The guide points include
// the guide offset (118, 83).
// clang-format off
constexpr HairStep kHairStepLayout[] = {
    strokeStep(1, 1, 1, {{631.79f, 560.78f}, -130, {1, 1}}, {565.89f, 637.66f}, {617.81f, 572.76f}, {687.69f, 491.9f}, {{631.79f, 560.78f}, -130, {1, 1}}),
    itemStep(2, 2, 1),
    strokeStep(3, 3, 2, {{428.12f, 288.23f}, 0, {-1, -1}}, {530.95f, 297.22f}, {438.1f, 271.26f}, {344.26f, 301.21f}, {{423.13f, 295.22f}, 0, {1, 5}}),
    strokeStep(4, 4, 2, {{428.12f, 288.23f}, 0, {1, -1}}, {344.26f, 301.21f}, {438.1f, 271.26f}, {530.95f, 297.22f}, {{423.13f, 295.22f}, 0, {1, 5}}),
    strokeStep(5, 5, 4, {{522.97f, 439.98f}, 0, {1, -1}}, {566.89f, 408.03f}, {475.04f, 431}, {541.93f, 482.91f}, {{522.97f, 435.99f}, 30, {0.5f, 8}}),
    strokeStep(6, 6, 4, {{522.97f, 439.98f}, 0, {1, -1}}, {566.89f, 408.03f}, {475.04f, 431}, {541.93f, 482.91f}, {{522.97f, 435.99f}, 30, {0.5f, 8}}),
    strokeStep(7, 7, 4, {{522.97f, 439.98f}, 0, {1, -1}}, {566.89f, 408.03f}, {475.04f, 431}, {541.93f, 482.91f}, {{522.97f, 435.99f}, 30, {0.5f, 8}}),
    strokeStep(8, 8, 2, {{399.17f, 422.01f}, -90, {1, -1}}, {410.15f, 330.16f}, {373.21f, 419.02f}, {413.15f, 507.87f}, {{399.17f, 422.01f}, -90, {0.5f, 5}}),
    strokeStep(9, 9, 4, {{422.97f, 539.98f}, 0, {1, -1}}, {466.89f, 508.03f}, {375.04f, 531}, {441.93f, 582.91f}, {{422.97f, 535.99f}, 30, {0.5f, 8}}),
    strokeStep(10, 10, 4, {{472.97f, 589.98f}, 0, {1, -1}}, {516.89f, 558.03f}, {425.04f, 581}, {491.93f, 632.91f}, {{472.97f, 585.99f}, 30, {0.5f, 8}}),
    strokeStep(11, 11, 2, {{624.16f, 464.02f}, 0, {-1, -1}}, {719.64f, 482.91f}, {640.77f, 442.98f}, {536.94f, 476.92f}, {{619.17f, 451.9f}, 0, {0.5f, 5}}),
    strokeStep(12, 12, 2, {{524.16f, 464.02f}, 0, {-1, -1}}, {619.64f, 482.91f}, {540.77f, 442.98f}, {436.94f, 476.92f}, {{519.17f, 451.9f}, 0, {0.5f, 5}}),
    strokeStep(13, 13, 2, {{474.16f, 464.02f}, 0, {-1, -1}}, {569.64f, 482.91f}, {490.77f, 442.98f}, {386.94f, 476.92f}, {{469.17f, 451.9f}, 0, {0.5f, 5}}),
    strokeStep(14, 14, 2, {{424.16f, 464.02f}, 0, {-1, -1}}, {519.64f, 482.91f}, {440.77f, 442.98f}, {336.94f, 476.92f}, {{419.17f, 451.9f}, 0, {0.5f, 5}}),
    strokeStep(15, 15, 2, {{374.16f, 464.02f}, 0, {-1, -1}}, {469.64f, 482.91f}, {390.77f, 442.98f}, {286.94f, 476.92f}, {{369.17f, 451.9f}, 0, {0.5f, 5}}),
    strokeStep(16, 16, 2, {{334.16f, 464.02f}, 0, {-1, -1}}, {419.64f, 482.91f}, {340.77f, 442.98f}, {236.94f, 476.92f}, {{329.17f, 451.9f}, 0, {0.5f, 5}}),
    strokeStep(17, 17, 1, {{295.34f, 557.79f}, 40, {1, -1}}, {372.21f, 488.9f}, {304.32f, 550.8f}, {221.46f, 620.69f}, {{295.34f, 557.79f}, 40, {0.5f, 5}}),
    strokeStep(18, 18, 1, {{295.34f, 557.79f}, 40, {1, -1}}, {372.21f, 488.9f}, {304.32f, 550.8f}, {221.46f, 620.69f}, {{295.34f, 557.79f}, 40, {0.5f, 5}}),
    strokeStep(19, 19, 2, {{284.36f, 719.52f}, 0, {1, 1}}, {196.5f, 706.54f}, {271.38f, 745.48f}, {378.2f, 706.54f}, {{268.38f, 719.52f}, 0, {0.5f, 5}}),
    strokeStep(20, 20, 2, {{434.36f, 719.52f}, 0, {1, 1}}, {346.5f, 706.54f}, {421.38f, 745.48f}, {528.2f, 706.54f}, {{418.38f, 719.52f}, 0, {0.5f, 5}}),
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
    .characterBody = {499, 284.98f},
    .characterBodyScaleX = 0.9f,
    .hairSprite = {459.07f, 416.02f},
    .placedPins = kPlacedPins,
    .rubberTargets = {},
    .brushStart = {293.15f, 698.66f},
    .handPlateStart = {{-190.55f, 416.16f}, -3},
    .combPoint = {518.97f, 679.59f},
    .combRotation = -20,
    .combTarget = {569.69f, 574.9f},
    .plateItems = kPlateItemTable,
    .steps = kHairStepLayout,
    .particleLayer = &P4ParObj,
    .hintLayer = &P4HintObj,
};

}  // namespace

// The pin row and kPlacedPins hold three different points for one pin: the ring at (552, 740), the
// target at (577.87, 783.42) and the placed pin at (555, 750). Moving one does not move the
// others. The band row carries its own target point, so rubberTargets is empty. Corridors are
// tested by bounding box: step 5 turns its corridor by 30 degrees, so the area that counts is the
// upright rectangle around the turned sprite, larger than the sprite itself.
HairDesign4::HairDesign4() : HairDesign(kData) {}

// The layer made here walks rows that name arrow guide 4 (steps 5 to 7, 9 and 10), so arrowGuides
// cannot drop below 4. The number 22 stands in finalStep, in the last step row and as the pin's
// next, and the three have to change together, or placing the pin would no longer lead to the
// final step.
engine::Scene* HairDesign4::createScene() { return sceneWithLayer<HairDesign4>(); }
