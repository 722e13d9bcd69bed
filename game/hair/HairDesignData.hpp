#pragma once
// What tells the four hair designs apart: one HairDesignData per design (HairDesign1.cpp to
// HairDesign4.cpp hold them), read by the one scene engine, HairDesign. Each holds the design's
// constants, its layout, its plate items (PlateItemTable) and its step table (HairStepLayout),
// laid out as tables, one row per entry.
//
// Points are design coordinates in the scene layer's space (hairLayer shares it). The guide
// points of the step tables already hold the design's guide offset; points that follow the
// wide-screen width carry their I5_Width1 factor beside them.

#include "engine/core/Geometry.hpp"

#include <span>

class HintAnimation;
class ParticleSetup;

// A point, a rotation (degrees, clockwise) and a scale (sx, sy; -1 mirrors across that axis).
struct HairPlacement {
    engine::Vec2 point;
    float rotation = 0.0f;
    engine::Vec2 scale{1.0f, 1.0f};
};

enum class HairStepKind { Stroke, Item, Final };

// One row of a step table.
struct HairStep {
    int step = 0;
    HairStepKind kind = HairStepKind::Final;
    int image = 0;  // the number the design's image pattern is filled with
    // A stroke: the arrow guide shown (1 to the design's count), the three dots, the corridor.
    int guide = 0;
    HairPlacement arrow;
    engine::Vec2 startDot;
    engine::Vec2 midDot;
    engine::Vec2 endDot;
    HairPlacement corridor;
    // An item: the value of its PlateItemTable row, which brings it onto the plate.
    int item = 0;
};

constexpr HairStep strokeStep(int step, int image, int guide, HairPlacement arrow, engine::Vec2 startDot,
                              engine::Vec2 midDot, engine::Vec2 endDot, HairPlacement corridor)
{
    return {step, HairStepKind::Stroke, image, guide, arrow, startDot, midDot, endDot, corridor, 0};
}
constexpr HairStep itemStep(int step, int image, int item)
{
    return {step, HairStepKind::Item, image, 0, {}, {}, {}, {}, {}, item};
}
constexpr HairStep finalStep(int step, int image)
{
    return {step, HairStepKind::Final, image, 0, {}, {}, {}, {}, {}, 0};
}

// Which sprite a plate item is: a rubber band of rubberBands, or the one platePin.
enum class PlateSprite { RubberBand, Pin };
// When a dragged item is placed: its box meets a target sprite's box, or holds a point.
enum class Placement { MeetsTarget, ContainsPoint };

// One row of a PlateItemTable.
struct PlateItem {
    int value = 0;  // what heldItem holds while the item is dragged
    PlateSprite sprite = PlateSprite::RubberBand;
    int band = 0;        // the rubber band's index, for a rubber band
    int onlyAtStep = 0;  // picked only while nextStep equals it; 0: always
    engine::Vec2 ring;   // where the ring shows the target when the item is picked up
    Placement placement = Placement::ContainsPoint;
    int target = 0;      // the rubberTargets index, for MeetsTarget
    engine::Vec2 point;  // the point, for ContainsPoint
    int shownPin = -1;   // the placedPins index shown on placing; -1 none
    int next = 0;        // the step the continuation passes to HairComb
};

constexpr PlateItem bandOnTarget(int value, int band, engine::Vec2 ring, int target, int next)
{
    return {value, PlateSprite::RubberBand, band, 0, ring, Placement::MeetsTarget, target, {}, -1, next};
}
constexpr PlateItem bandOnPoint(int value, int band, engine::Vec2 ring, engine::Vec2 point, int next)
{
    return {value, PlateSprite::RubberBand, band, 0, ring, Placement::ContainsPoint, 0, point, -1, next};
}
constexpr PlateItem pinOnPoint(int value, int onlyAtStep, engine::Vec2 ring, engine::Vec2 point, int shownPin,
                               int next)
{
    return {value, PlateSprite::Pin, 0, onlyAtStep, ring, Placement::ContainsPoint, 0, point, shownPin, next};
}

// A design point whose x also moves by a multiple of the wide-screen width I5_Width1.
struct EdgePoint {
    engine::Vec2 point;
    float i5Factor = 0.0f;
};

// A sprite that stands at a fixed point with a rotation.
struct FixedSprite {
    engine::Vec2 point;
    float rotation = 0.0f;
};

struct HairDesignData {
    const char* screenName;        // reported to analytics when the scene is built
    const char* hairImagePattern;  // "Hair_Design1_%d.png" and so on
    int finalStep;                 // the last row of the step table
    std::span<const int> stepsWithoutPraise;
    int arrowGuides;             // arrow guides and dots: 3, or 4 with a fourth dot never placed
    int rubberBands;             // rubber bands on the plate
    int strokeTokenLimit;        // the largest odd stroke token the scans reach (inclusive)
    bool resetTokenAtTouchEnd;   // a touch that began on the start dot clears the token at its end
    bool plateCoversTrail;       // the hand plate is added after the trail texture
    engine::Vec2 plateOffset;    // moves the plate and its items: (x - offset.x, y + offset.y)
    engine::Vec2 layerPosition;  // where the scene layer stands
    // Layout.
    EdgePoint levelButton;
    engine::Vec2 background;
    engine::Vec2 characterBody;
    float characterBodyScaleX;
    engine::Vec2 hairSprite;
    std::span<const FixedSprite> placedPins;
    std::span<const engine::Vec2> rubberTargets;
    engine::Vec2 brushStart;
    EdgePoint handPlateStart;
    // The comb: where step 1 shows it and with which rotation, and where the first stroke sends it.
    engine::Vec2 combPoint;
    float combRotation;
    engine::Vec2 combTarget;
    std::span<const PlateItem> plateItems;
    std::span<const HairStep> steps;  // row i is step i + 1
    // The design's pair of layer globals (P1ParObj and P1HintObj, and so on).
    ParticleSetup** particleLayer;
    HintAnimation** hintLayer;
};
