#pragma once
// The picnic: a mostly timed story in four sub-views that replace each other under a black
// cover. The groom greets the bride, who walks in (1); the couple talks on the blanket (2); the
// couple sits by the food and the groom offers something to eat (3), where the player makes a
// sandwich in the sandwich layer; the scene ends on their two hands meeting (4) and hands over
// to the kiss on the beach through a 1.5-s round fade.
//
// PicnicStage (1 to 5) decides what the two sub-panel Next buttons do; a sub-panel button is
// taken only at opacity 255 while it runs exactly one action (its pulse). Level and Next leave
// at any stage; both cancel a scheduled hand-over to the kiss and the hands view's actions, so
// two scene replacements never overlap.
//
// Engine thread only. The scene owns every node; the members only point into its tree, except
// PicnicSubViews, which holds a reference of its own on each sub-view.

#include "engine/core/Ref.hpp"

#include "game/toolkit/ActivityLayer.hpp"

#include <array>

namespace engine {
class Event;
class Layer;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine
class SandwichView;

class PicnicView : public ActivityLayer {
  public:
    static constexpr std::size_t kSubViewCount = 4;

    static engine::Scene* createScene();
    bool init() override;

    void Charater_Animation(float dt);
    // The hands view, then the kiss scene through a 1.5-s round fade.
    void Start_KissView();
    // Runs Start_KissView once, `delay` seconds from now (the sandwich's last step asks for it).
    void scheduleKissView(float delay);
    bool isKissViewScheduled() const;

    using ActivityLayer::onTouchesBegan;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    SandwichView* sandwichLayer = nullptr;
    std::array<engine::RefPtr<engine::Layer>, kSubViewCount> PicnicSubViews;
    int PicnicStage = 1;
    std::array<engine::Sprite*, 3> backgrounds{};
    std::array<engine::Sprite*, 3> picnicObjects{};
    std::array<engine::Sprite*, 2> foodObjects{};
    engine::Sprite* SubPanelNext1 = nullptr;
    engine::Sprite* SubPanelNext2 = nullptr;
    engine::Sprite* handBackground = nullptr;
    engine::Sprite* boyHand = nullptr;
    engine::Sprite* girlHand = nullptr;
    engine::SkeletonAnimation* PicnicBoy = nullptr;
    engine::SkeletonAnimation* PicnicGirl = nullptr;
    engine::SkeletonAnimation* PicnicCouple = nullptr;
    engine::SkeletonAnimation* PicnicCouple2 = nullptr;
    engine::Sprite* PicnicCover = nullptr;

    // The dialogue's lines, in the order they play.
    enum Line { A1, A2, A3, A4, B1, B2, C1, C2 };
    void speak(Line line);

  private:
    engine::Layer* subView(std::size_t number) const { return PicnicSubViews[number - 1].get(); }
    void buildSubView1();
    void buildSubView2();
    void buildSubView3();
    void buildSubView4();
    void addBirds(engine::Layer* view);
    void moveObjectsToSubView2();
    bool takesSubPanel(engine::Sprite* button) const;
    void tapSubPanel1();
    void tapSubPanel2();
    void leaveByNext();
    void cancelHandOver();
};
