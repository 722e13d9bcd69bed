#pragma once
// What the hair scenes' tests share: the scene fixture, the four designs, and a player that
// traces strokes and drops items the way a finger would.

#include "engine/core/Random.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/SceneFixture.hpp"
#include "game/hair/HairDesign.hpp"
#include "game/hair/HairDesign1.hpp"
#include "game/hair/HairDesign2.hpp"
#include "game/hair/HairDesign3.hpp"
#include "game/hair/HairDesign4.hpp"
#include "game/toolkit/DesignScale.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace hairtest {

using engine::Sprite;
using engine::Vec2;

// The four designs, by number, for tables and parameterised tests.
struct Design {
    int number;
    engine::Scene* (*createScene)();
};
inline const Design kDesigns[] = {
    {1, &HairDesign1::createScene},
    {2, &HairDesign2::createScene},
    {3, &HairDesign3::createScene},
    {4, &HairDesign4::createScene},
};
inline std::string designName(int number) { return "HairDesign" + std::to_string(number); }

class HairSceneTest : public gametest::SceneFixture {
  protected:
    // A design, past its first second (the scene ignores touches until then).
    HairDesign* openDesign(int number)
    {
        HairDesign* design = open<HairDesign>(kDesigns[number - 1].createScene);
        advance(1.05);
        return design;
    }

    // --- A player ---
    // The stroke of the step on `design`: down on the start dot, through the mid dot to the end
    // dot, up there.
    void traceStroke(const HairStep& row)
    {
        down(row.startDot);
        slide(row.startDot, row.midDot);
        slide(row.midDot, row.endDot);
        up(row.endDot);
    }
    // Where the finger goes so that a dragged item (hanging 100 above it) lands on its target.
    static Vec2 dropPoint(const HairDesign& design, const PlateItem& item)
    {
        const Vec2 target = item.placement == Placement::MeetsTarget
                                ? design.data().rubberTargets[static_cast<std::size_t>(item.target)]
                                : item.point;
        return target - Vec2(0.0f, 100.0f);
    }
    static const PlateItem& plateItem(const HairDesign& design, int value)
    {
        const auto& items = design.data().plateItems;
        return *std::find_if(items.begin(), items.end(),
                             [value](const PlateItem& i) { return i.value == value; });
    }
    static Sprite* itemSprite(const HairDesign& design, const PlateItem& item)
    {
        return item.sprite == PlateSprite::Pin ? design.platePin
                                               : design.rubberBands[static_cast<std::size_t>(item.band)];
    }
    // The item of the step: picked on the plate (once it stands there) and dragged to its target.
    void dropItem(HairDesign& design, const HairStep& row)
    {
        advance(0.35);
        const PlateItem& item = plateItem(design, row.item);
        const Vec2 from = design.platePoint();
        down(from);
        slide(from, dropPoint(design, item), 12.0f);
        up(dropPoint(design, item));
    }
    // Plays the step the design is at and waits for the next one.
    void playStep(HairDesign& design, const HairStep& row)
    {
        if (row.kind == HairStepKind::Stroke) {
            traceStroke(row);
            advance(0.95);
        } else if (row.kind == HairStepKind::Item) {
            dropItem(design, row);
            advanceFrames(2);
        }
    }

    static bool parked(const engine::Node* node) { return node->getPosition() == OffscreenPosition; }
};

}  // namespace hairtest
