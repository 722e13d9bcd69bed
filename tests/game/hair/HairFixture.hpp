#pragma once
// What the hair scenes' tests share: the launch handler's wide layout, the placeholder asset
// pack (its picture sizes are the touch areas and hit boxes), recorded sounds and trace, touches
// given in the scene layer's space, and a player that traces strokes and drops items the way a
// finger would.

#include "engine/core/Random.hpp"
#include "engine/core/Trace.hpp"
#include "engine/input/InputDriver.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/GameFixture.hpp"
#include "game/hair/HairDesign.hpp"
#include "game/hair/HairDesign1.hpp"
#include "game/hair/HairDesign2.hpp"
#include "game/hair/HairDesign3.hpp"
#include "game/hair/HairDesign4.hpp"
#include "game/toolkit/DesignScale.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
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

class HairSceneTest : public gametest::GameFixture {
  protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        isIphone5 = true;
        I5_Width = 120;
        I5_Width1 = 44;
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(BRIDAL_ASSET_PACK_DIR, true);
        engine::SimpleAudioEngine::getInstance()->setClock([] { return director()->getTotalTime(); });
        trace_ = std::make_unique<engine::TraceCapture>();
    }

    void TearDown() override
    {
        trace_.reset();
        engine::SimpleAudioEngine::getInstance()->setClock(nullptr);
        GameFixture::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    // Makes the scene the running one and returns its layer.
    template <class LayerClass> LayerClass* open(engine::Scene* (*createScene)())
    {
        director()->replaceScene(createScene());
        advanceFrames(1);
        layer_ = director()->getRunningScene()->getChildren().front();
        return static_cast<LayerClass*>(layer_);
    }
    // A design, past its first second (the scene ignores touches until then).
    HairDesign* openDesign(int number)
    {
        HairDesign* design = open<HairDesign>(kDesigns[number - 1].createScene);
        advance(1.05);
        return design;
    }

    // --- Touches, in the scene layer's space; each event gets a frame of its own ---
    Vec2 world(const Vec2& p) const { return layer_->convertToWorldSpace(p); }
    void down(const Vec2& p)
    {
        input_.touchDown(0, world(p).x, world(p).y);
        advanceFrames(1);
    }
    void move(const Vec2& p)
    {
        input_.touchMove(0, world(p).x, world(p).y);
        advanceFrames(1);
    }
    void up(const Vec2& p)
    {
        input_.touchUp(0, world(p).x, world(p).y);
        advanceFrames(1);
    }
    void tap(const Vec2& p)
    {
        down(p);
        up(p);
    }
    // Moves from `from` to `to` in steps of at most `stepLength` units (the last lands on `to`).
    void slide(const Vec2& from, const Vec2& to, float stepLength = 6.0f)
    {
        const int steps = std::max(1, static_cast<int>(std::ceil(from.distance(to) / stepLength)));
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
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

    // --- What happened ---
    std::vector<std::string> playedSince(double from) const
    {
        std::vector<std::string> files;
        for (const auto& r : audio_->records("playEffect"))
            if (r.time >= from - 1e-9) files.push_back(r.file);
        return files;
    }
    std::vector<std::string> javaCalls() const { return javaMethods(*trace_); }
    static bool parked(const engine::Node* node) { return node->getPosition() == OffscreenPosition; }

    engine::InputDriver input_;
    std::unique_ptr<engine::TraceCapture> trace_;
    engine::Node* layer_ = nullptr;
    std::vector<std::string> savedPaths_;
};

}  // namespace hairtest
