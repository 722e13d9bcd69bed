#pragma once
// The jewellery design: the player adorns the bride with five kinds of jewellery (bindi,
// earrings, necklace, nose ring, tika). The bride is a skeleton whose jewels are attachments in
// named slots, worn at colour alpha 1 and not at 0. A panel dress-up scene: the panels, page
// turns, completion and Level exit are the frame's. The choices go to Counter_R indices 10 to 14
// (item 0: none).
//
// Every visit starts bare: the bride wears no jewellery and every category starts at none, its
// item 0 tinted, so the panels never mark a jewel she does not wear.
//
// Putting a jewel on plays a random apply animation unless one played in the last 3 s, and
// sparkles at the jewel (both ears for earrings). A choice while the layer runs no action plays a
// praise line and holds the next one off for 3 s; none plays in the first 5 s. The bride idles on
// track 1 from the first frame.
//
// Engine thread only.

#include "game/makeup/PanelDressupScene.hpp"

#include <string>
#include <vector>

namespace engine {
class Layer;
class Scene;
}  // namespace engine

class WeddingJewelleryDesign : public PanelDressupScene {
  public:
    // A new scene holding one new, initialised jewellery layer.
    static engine::Scene* createScene();
    WeddingJewelleryDesign();

    void createCharacter();
    void createRightPanel();
    // Every frame: keeps idle animations queued on track 1.
    void RandomAnimation(float dt);

    engine::Layer* characterLayer = nullptr;
    std::vector<std::string> idleAnimations;
    std::vector<std::string> applyAnimations;

  protected:
    void buildScene() override;
    void startScene() override;
    std::string itemFile(int category, int k) const override;
    int storedItem(int category) const override;
    bool itemTap(int k) override;
};
