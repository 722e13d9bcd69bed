#pragma once
// What the menu screens and the story pop-up share: a layer with a keyboard listener that
// comes on 1 s after it is built (EnabledKeyBack), a one-by-one touch listener, the last touch
// point in layer coordinates, and the switch that marks a screen as leaving.
//
// Leaving: once a screen starts to leave (beginLeave), both listeners are off for good, the
// pending EnabledKeyBack is cancelled, and the screen's delayed steps check isLeaving() and do
// nothing, so nothing of a screen left in its first second reaches the next one.
//
// Engine thread only. The listeners are the layer's: they go when the layer is cleaned up.

#include "engine/core/Geometry.hpp"
#include "engine/input/EventKeyboard.hpp"
#include "engine/scene/Layer.hpp"

#include <string>

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Sprite;
class Touch;
}  // namespace engine

class ScreenLayer : public engine::Layer {
  public:
    // The touch handlers; moving and lifting a finger do nothing unless a screen says so.
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);
    // The key handler; the screens act on the back key only.
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);
    // Switches the keyboard listener on (scheduled once, 1 s after the listeners are made).
    void EnabledKeyBack(float dt);

    bool isLeaving() const { return leaving_; }

    engine::EventListenerKeyboard* keyboardListener = nullptr;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::Vec2 touchPoint;  // the last touch, in layer coordinates

  protected:
    // Makes both listeners with scene-graph priority, the keyboard one off until EnabledKeyBack
    // 1 s from now, and switches the scene's event dispatch on.
    void addInputListeners();
    // Both listeners off.
    void disableInput();
    // Both listeners off for good and the first second's pending steps cancelled.
    void beginLeave();
    // Stores the touch in layer coordinates and returns it.
    engine::Vec2 storeTouchPoint(const engine::Touch* touch);
    // The wide layout: 0.8 in x while the wide-screen flag is set.
    void applyWideLayout();
    // Adds the promotion button layer at z-order 100, its image placed at (60, 80) in it.
    void addPromotionButton();

    // Reports the screen to analytics, switches the home-screen pop-up off and hides the
    // promotion button: how every screen but the splash starts.
    static void announceScreen(const std::string& screenName);

    // A sprite of `file` at `pos` in `parent`, at scale 1.
    static engine::Sprite* addUnscaledSprite(engine::Node* parent, const std::string& file,
                                             const engine::Vec2& pos);
    // Whether `node` is there and its bounding box holds `point` (edges included).
    static bool contains(const engine::Node* node, const engine::Vec2& point);
    // The centre of a node's own content, where its tap burst goes.
    static engine::Vec2 contentCentre(const engine::Node* node);
    // Plays a plain sound effect (no loop, pitch 1, pan 0, gain 1) and drops its id.
    static void playSound(const std::string& file);
    // Opens a web page through the application; without one it logs the link it drops.
    static void openLink(const std::string& url);

  private:
    bool leaving_ = false;
};
