#pragma once
// The sun-burn care of a back or a front of the body, the base of the four care scenes: a
// shower, a cream (bottle or tube) and a rubbing hand, used one after the other on a skeleton
// whose slot alphas hold the progress. Each scene is this one mechanism configured by a
// BurnCareTable of its differences (files, places, slot steps, thresholds, lines, ends).
//
// A visit: the shower makes its entrance (water starts with it, or when the bride's sunscreen
// chooser closes); each move of the held tool moves it to the finger and, while the finger is
// inside the skeleton's bounding box, adds the phase's steps to its slots; the move that meets
// the phase's end hands over to the next tool (old tool out, next in, 1 s each); after the
// rubbing the scene finishes (the next scene, or the bride's front's choice).
//
// Alphas: each step adds its amount in double precision and stores the sum back as a float;
// thresholds are compared in double precision, the guards (< 1, > 0) in single precision.
//
// State: BurnToolMode is the tool in hand (0 none, 1 shower, 2 cream, 3 hand), 0 between
// touches and after every phase end; voiceId the last voice line (0 also marks the hand's
// line as not yet played); toolSoundId the looping tool sound (water, cream apply, cream rub).
// Only the tool of the open phase (carePhase) is in play, and it takes no touch while it flies
// in or out (the entrance, the hand-overs); a tool not in play lies off-screen, so each phase
// ends once.
// Nothing that starts the water outlives the scene: Level, Next and the scene's own ways out
// stop the shower's actions first, and the layer stops toolSoundId when it leaves the stage.
//
// Engine thread only. The scene owns every node.

#include "engine/core/Geometry.hpp"

#include "game/honeymoon/HoneymoonLayer.hpp"

#include <array>
#include <string>

namespace engine {
class Event;
class ParticleSystem;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

// The differences between the care scenes.
struct BurnCareTable {
    // A voice line, or one of two by arc4random() parity (odd first); `even` null: one line,
    // no draw.
    struct Line {
        const char* odd = nullptr;
        const char* even = nullptr;
    };
    // A tool image; `withSunScreen`: a pattern taking the chosen sunscreen's number.
    struct Image {
        const char* file;
        bool withSunScreen;
    };
    // A design point; `scaled` multiplies it by the design ratios, then `offsetX` is added.
    struct Place {
        engine::Vec2 point;
        bool scaled;
        float offsetX;
    };
    struct SlotStep {
        const char* slot;  // null: no step
        double amount;
    };
    struct SlotValue {
        const char* slot;  // null: none
        float alpha;
    };
    enum class Compare { Below, Above, AtMost };
    // A float guard on the phase's end slot: the steps and the end both need it.
    enum class Guard { None, BelowOne, AboveZero };
    struct Phase {
        std::array<SlotStep, 2> steps;
        Guard guard;
        const char* endSlot;
        Compare compare;
        double threshold;
        const char* orBelowSlot;  // a second way to end: this slot below orBelow; null: none
        double orBelow;
        std::array<SlotValue, 3> setAtEnd;
        bool burst;  // the tool burst at burstPoint when the phase ends
        engine::Vec2 burstPoint;
    };
    // Where a released tool returns, in how long, and whether its running actions stop first.
    struct Rest {
        engine::Vec2 point;
        float seconds;
        bool stopActions;
    };

    const char* screenName;
    const char* background;
    const char* skeletonJson;
    const char* skeletonAtlas;
    engine::Vec2 skeletonPosition;
    float skeletonScale;
    bool idleLoops;                          // "Idle" looping on track 0; else once, then idle queueing
    const char* heldIdle;                    // queued while a tool is held (null: the random idles go on)
    std::array<const char*, 3> hiddenSlots;  // alpha 0 from the start (null: none)
    float nextButtonY;
    int toolZ;
    Place showerStart;
    engine::Vec2 showerAnchor;
    Place creamStart;
    engine::Vec2 creamAnchor;
    engine::Vec2 handStart;
    Image creamStartImage;
    Image creamHeldImage;
    Image creamRestImage;

    // Entrance: after 1 s (the line), a 1-s move to entranceTarget, the water falls (and sounds
    // when waterWithEntrance).
    const char* entranceLine;
    engine::Vec2 entranceTarget;
    bool waterWithEntrance;

    const char* showerLine;  // on a shower touch while voiceId is 0
    Line rubLine;            // on a hand touch while voiceId is 0
    bool rubLineAfterRubSound;
    bool toolsWaitForActions;  // a tool that runs an action cannot be taken

    std::array<Phase, 3> phases;  // shower, cream, rubbing
    std::array<Rest, 3> rests;    // shower, cream, hand

    engine::Vec2 showerAway;
    engine::Vec2 creamIn;
    Line creamInLine;  // once the cream is in (none: even and odd null)
    bool clearVoiceAtShowerEnd;
    engine::Vec2 creamAway;
    engine::Vec2 handIn;
    engine::Vec2 handAway;
    bool completionAfterHandLeaves;  // the level burst once the hand is out; else at once

    // The end: with a next scene, input off and after finishDelay the next scene through a 1-s
    // round fade; without one, onCareFinished() after finishDelay, input left on.
    float finishDelay;
    engine::Scene* (*nextScene)();
};

class BurnCareView : public HoneymoonLayer {
  public:
    using ActivityLayer::onTouchesBegan;
    using ActivityLayer::onTouchesEnded;
    using ActivityLayer::onTouchesMoved;

    static constexpr int kNoTool = 0;
    static constexpr int kShowerTool = 1;
    static constexpr int kCreamTool = 2;
    static constexpr int kHandTool = 3;

    explicit BurnCareView(const BurnCareTable& table) : care(table) {}

    bool init() override;
    void onExit() override;

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // The idle queueing of the fronts, every frame.
    void Character_Animation(float dt);

    // The water loop into toolSoundId, while the shower phase is open and the scene stays.
    void startWater();
    // A slot's alpha (0 when the skeleton lacks it).
    float slotAlpha(const char* slot) const;
    // The tool image with the chosen sunscreen.
    static std::string toolImage(const BurnCareTable::Image& image);

    const BurnCareTable& care;

    engine::Sprite* background = nullptr;
    engine::SkeletonAnimation* bodySkeleton = nullptr;
    engine::Sprite* showerSprite = nullptr;
    engine::ParticleSystem* showerParticles = nullptr;
    engine::Sprite* creamSprite = nullptr;
    engine::Sprite* rubHand = nullptr;
    unsigned int voiceId = 0;
    int BurnToolMode = kNoTool;
    unsigned int toolSoundId = 0;
    // The phase whose tool is in play: 0 shower, 1 cream, 2 rubbing, 3 done.
    int carePhase = 0;

  protected:
    // Scenes add their own touchable nodes (after the tools, before the listeners).
    virtual void buildExtras() {}
    // The scene's own buttons, tested after Level, Next and Back; true when one acted.
    virtual bool tapExtras(const engine::Vec2&) { return false; }
    // The end when the table names no next scene.
    virtual void onCareFinished() {}
    // Stops the shower's actions (its entrance starts the water).
    void beforeLeaving() override;

  private:
    void makeEntrance();
    // Whether the touch takes `tool`, the tool of `phase`.
    bool canTake(const engine::Node* tool, int phase) const;
    void takeShower();
    void takeCream();
    void takeHand();
    void playLine(const BurnCareTable::Line& line);
    // Counts one move of the phase's tool and ends the phase when its end is met.
    void countMove(int phase);
    bool phaseEnded(const BurnCareTable::Phase& phase) const;
    void endShower();
    void endCream();
    void endRubbing();
    void finishCare();
    void setSlotAlpha(const char* slot, float alpha);
    void stopToolSound();
    static void sendTool(engine::Node* tool, const engine::Vec2& to);
};
