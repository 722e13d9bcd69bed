#pragma once
// The base of every activity layer (and, through the shell's ScreenLayer, of the screens): the
// input listeners of either touch kind, the back key that comes on after a delay, the switch
// that marks a layer as leaving, the Level and Next exits, the setting buttons, and small
// helpers.
//
// How a scene uses it:
//
//     class HandDecoration : public ActivityLayer {
//       public:
//         using ActivityLayer::onTouchesBegan;  // un-hides the other kind's handlers (see below)
//         using ActivityLayer::onTouchesEnded;
//         void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
//         void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
//     };
//     bool HandDecoration::init()
//     {
//         if (!ActivityLayer::init()) return false;
//         ... build the scene ...
//         addInputListeners(TouchKind::AllAtOnce, 1.0f);  // back key heard from 1 s on
//         applyWideLayout();
//     }
//     // on a Level-button hit:
//     leaveToLevelMap(levelButton, {.stopActions = false, .stopEffects = false, .buttonScale = 0.8f});
//
// Touch handlers: both kinds' handlers are virtual members of the same names (onTouchesBegan,
// onTouchesMoved, onTouchesEnded, onTouchesCancelled); the listener made by addInputListeners
// calls the set of its kind. A subclass overrides the handlers of its kind only and names each
// overridden handler once in a using-declaration, as above: that keeps the other kind's
// overloads visible, so -Woverloaded-virtual has nothing to report. The defaults: began claims
// the finger (one by one) and does nothing else, moved and ended do nothing, cancelled calls
// ended, so no drag stays stuck.
//
// Back key: onKeyReleased does nothing unless a subclass says so. The keyboard listener starts
// off and EnabledKeyBack switches it on once, keyBackDelay seconds after addInputListeners.
//
// Leaving: once a layer starts to leave (beginLeave, or leaveToLevelMap), both listeners are
// off for good, a pending EnabledKeyBack is cancelled, and delayed steps that check isLeaving()
// do nothing.
//
// Level exit (leaveToLevelMap): stops the layer's actions (pending voice lines and delays) and
// all sound effects where the options say so, plays its sound ("Other button.mp3" unless the
// options say otherwise), switches both listeners off (and the whole event dispatch where the
// options say so), bounces the button to buttonScale and back to 1 (0.2 s each unless the
// options say otherwise), and 0.5 s later (or at once, by the options) runs GoToLevelScreen:
// the banner, an interstitial and a 0.1-s fade to the level map. What must stop at that moment
// (a node kept busy, the layer's callbacks, a voice line) is named in the options too.
//
// Next exit (leaveToNextActivity): the same steps with its own options, and at the end the
// running level's next activity opens (SceneRegistry::openRunningLevel), RunningLevel having
// been raised by one at the tap.
//
// Setting buttons: addSettingButtons makes the Level, Next and Back buttons ("SettingLevel.png",
// "SettingNext.png", "LS_back.png") where the layout says, each one not placed parked at
// OffscreenPosition; setSettingButtonsVisible shows or hides the three at once.
//
// Engine thread only. The listeners are the layer's: they go when the layer is cleaned up.

#include "engine/core/Geometry.hpp"
#include "engine/input/EventKeyboard.hpp"
#include "engine/scene/Layer.hpp"

#include "game/toolkit/DesignScale.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class ActionInterval;
class Event;
class EventListener;
class EventListenerKeyboard;
class Node;
class Sprite;
class Touch;
}  // namespace engine

// Which touch listener a layer hears through: one finger per call, or every finger of an
// event in one call.
enum class TouchKind { OneByOne, AllAtOnce };

class ActivityLayer : public engine::Layer {
  public:
    // The small differences between the activities' Level exits.
    struct LevelExit {
        bool stopActions = true;                 // stop the layer's actions first (pending lines and delays)
        bool stopEffects = true;                 // stop every sound effect first
        float buttonScale = 0.9f;                // the button's bounce: to this scale and back to 1
        float bounceSeconds = 0.2f;              // each half of the bounce
        float delay = 0.5f;                      // from the tap to GoToLevelScreen; 0 runs it at once
        bool dispatchOff = false;                // switch the engine's event dispatch off as a whole (the
                                                 // fade to the level map switches it on again)
        const char* sound = "Other button.mp3";  // played at the tap
        // Wraps the bounce (both halves) in an easing, as easeWith<engine::EaseBounceInOut> does.
        engine::ActionInterval* (*easing)(engine::ActionInterval*) = nullptr;
        // Stopped and given a long delay at the tap and again as the exit goes, so that a scene
        // that counts it busy takes no touch from the tap on.
        engine::Node* busyNode = nullptr;
        // As the exit goes: the layer's actions, every scheduled callback and the per-frame update
        // stopped, then the sound `voiceId` points at (when given), then every sound effect.
        bool clearOnGo = false;
        const unsigned int* voiceId = nullptr;
    };

    // The small differences between the activities' Next exits.
    struct NextExit {
        bool stopActions = false;    // stop the layer's actions and every scheduled callback first
        bool stopEffects = true;     // stop every sound effect first
        bool dispatchOff = false;    // switch the engine's event dispatch off as a whole
        float buttonScale = 0.9f;    // the button's bounce: to this scale and back to 1
        float bounceSeconds = 0.2f;  // each half of the bounce
        float delay = 0.6f;          // from the tap to the next activity
        const char* sound = "Other button.mp3";  // played at the tap
    };

    // Where addSettingButtons puts the buttons. A button at OffscreenPosition is parked there:
    // nothing can tap it.
    struct SettingButtonLayout {
        engine::Node* parent = nullptr;  // the layer itself when none
        engine::Vec2 level;
        int levelZ = 0;
        engine::Vec2 next = OffscreenPosition;
        int nextZ = 0;
        engine::Vec2 back = OffscreenPosition;
        int backZ = 0;
        bool hasNext = true;       // false: the scene has no Next button (nextButton stays null)
        bool designScaled = true;  // design-scaled as createSprite makes them; false keeps scale 1
    };

    // One-by-one handlers.
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesCancelled(engine::Touch* touch, engine::Event* event);
    // All-at-once handlers.
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // The key handler.
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);

    // Switches the keyboard listener on (scheduled once by addInputListeners).
    void EnabledKeyBack(float dt);
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();
    // Shows the banner and an interstitial and fades to the level map in 0.1 s.
    virtual void GoToLevelScreen();

    bool isLeaving() const { return leaving_; }

    // The setting buttons, made by addSettingButtons; the parent owns them.
    engine::Sprite* levelButton = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* backButton = nullptr;
    // Shows or hides the three (hidden while a piece or a tool is held).
    void setSettingButtonsVisible(bool visible);

    engine::EventListenerKeyboard* keyboardListener = nullptr;
    engine::EventListener* touchListener = nullptr;  // of the kind given to addInputListeners
    engine::Vec2 touchPoint;                         // the last stored touch, in layer coordinates

  protected:
    // Makes the touch listener of `kind` and the keyboard listener, both with scene-graph
    // priority, the keyboard one off until EnabledKeyBack `keyBackDelay` seconds from now, and
    // switches the scene's event dispatch on. Call it once, from init.
    void addInputListeners(TouchKind kind, float keyBackDelay);
    // Runs `step` on the layer `delay` seconds from now, or at once when `delay` is 0 or less.
    void runAfter(float delay, std::function<void()> step);
    // Both listeners off.
    void disableInput();
    // Both listeners off for good and a pending EnabledKeyBack cancelled.
    void beginLeave();
    // The Level exit, with `button` bouncing (see the header's opening).
    void leaveToLevelMap(engine::Node* button, const LevelExit& exit);
    void leaveToLevelMap(engine::Node* button) { leaveToLevelMap(button, LevelExit{}); }
    // The Next exit, with `button` bouncing (see the header's opening).
    void leaveToNextActivity(engine::Node* button, const NextExit& exit);

    // Makes the Level, Next and Back buttons, in that order (see the header's opening).
    void addSettingButtons(const SettingButtonLayout& layout);
    // The Level button's usual place: (x x DesignScaleX - I5_Width, y x DesignScaleY).
    static engine::Vec2 levelButtonPoint(float x, float y = 705.0f);

    // Reports the screen to analytics, switches the home-screen pop-up off and hides the
    // promotion button: how every activity and screen but the splash starts.
    static void announceScreen(const std::string& screenName);

    // A touch in layer coordinates.
    engine::Vec2 layerPoint(const engine::Touch* touch) const;
    // Stores the touch in layer coordinates (touchPoint) and returns it.
    engine::Vec2 storeTouchPoint(const engine::Touch* touch);
    // The wide layout: 0.8 in x while the wide-screen flag is set.
    void applyWideLayout();

    // A sprite of `file` at `pos` in `parent`, at scale 1.
    static engine::Sprite* addUnscaledSprite(engine::Node* parent, const std::string& file,
                                             const engine::Vec2& pos);
    // Whether `node` is there and its bounding box holds `point` (edges included).
    static bool contains(const engine::Node* node, const engine::Vec2& point);
    // The centre of a node's own content, where its tap burst goes.
    static engine::Vec2 contentCentre(const engine::Node* node);
    // Plays a plain sound effect (no loop, pitch 1, pan 0, gain 1) and drops its id.
    static void playSound(const std::string& file);

  private:
    bool leaving_ = false;
};

// `action` eased by E (an engine easing class): a value for LevelExit::easing.
template <class E> engine::ActionInterval* easeWith(engine::ActionInterval* action)
{
    return E::create(action);
}
