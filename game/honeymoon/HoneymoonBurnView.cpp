/*
 * Puts the sunscreen chooser in front of the shared burn care: buildExtras adds it as a child, its
 * close comes back through chooserClosed to start the water, and beforeLeaving halts a close still
 * under way.
 */
#include "game/honeymoon/HoneymoonBurnView.hpp"

#include "game/honeymoon/BurnCareTables.hpp"
#include "game/honeymoon/SunScreen_Option.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

namespace {

constexpr int kChooserZ = 20;

}  // namespace

engine::Scene* HoneymoonBurnView::createScene() { return sceneWithLayer<HoneymoonBurnView>(); }

HoneymoonBurnView::HoneymoonBurnView() : BurnCareView(BurnCareTables::brideBack()) {}

void HoneymoonBurnView::buildExtras()
{
    sunscreenChooser = new (std::nothrow) SunScreen_Option(this);
    if (!sunscreenChooser) return;
    // Not autoreleased yet, so a chooser that fails here has to be deleted by hand.
    if (!sunscreenChooser->init()) {
        delete sunscreenChooser;
        sunscreenChooser = nullptr;
        return;
    }
    sunscreenChooser->autorelease();
    addChild(sunscreenChooser, kChooserZ);
}

void HoneymoonBurnView::chooserClosed()
{
    // Cleared so that beforeLeaving does not reach for a chooser that is gone.
    sunscreenChooser = nullptr;  // it removes itself next
    startWater();
}

void HoneymoonBurnView::beforeLeaving()
{
    BurnCareView::beforeLeaving();
    if (sunscreenChooser) sunscreenChooser->stopAllActions();
}
