#pragma once
// The bridal dress-up: the player dresses the bride in a dress set and six kinds of accessories
// (waist belt, hair accessory, necklace, bangles, nose ring, earrings). The bride is a skeleton
// whose clothes and ornaments are attachments in named slots, worn at colour alpha 1 and hidden at
// 0. A panel dress-up scene whose right side holds one item panel per category: a category switch
// slides the old panel out to the right and the new one in, and each panel keeps its own page and
// chosen item. The choices live in Counter_R_WD (index 0: -1 the default dress or the dress item;
// 1-6: the accessory item, 0 none) and are put back on the bride when the scene is built.
//
// A choice makes the bride strike a random pose unless one started in the last 3 s. While a pose
// (or any animation) with a voice file "Dressup_<animation>.mp3" plays on track 1, its line plays
// once; it is cut as soon as another animation takes the track. The background's running action
// is the timer of that line. The dress item already worn can be tapped again to take the dress
// back; a tinted accessory item ignores the tap.
//
// Engine thread only.

#include "engine/core/Geometry.hpp"

#include "game/makeup/PanelDressupScene.hpp"

#include <string>
#include <vector>

namespace engine {
class Scene;
}

class WeddingDressup : public PanelDressupScene {
  public:
    // A new scene holding a layer from create().
    static engine::Scene* createScene();
    // A new, initialised and autoreleased dress-up layer.
    static WeddingDressup* create();
    WeddingDressup();

    // Every frame: idle queueing on track 1 and the pose voices.
    void RandomAnimation(float dt);

    std::vector<PanelPages>& categoryItemPanels() { return itemPanels; }

    std::vector<std::string> idleAnimations;
    std::vector<std::string> poseAnimations;
    std::string lastVoicedAnimation;
    unsigned int poseVoiceId = 0;
    engine::Vec2 itemPanelRestPosition;

  protected:
    void buildScene() override;
    void startScene() override;
    std::string itemFile(int category, int k) const override;
    int storedItem(int category) const override;
    void showCategoryItems(int previous) override;
    bool itemTap(int k) override;

  private:
    void createBride();
    void createRightPanel();
    void hideEveryDressAndOrnament();
    // The dress set of item `k` (the default dress for -1), with the tenth dress's extra slots.
    void showDress(int k);
    // Takes the dress `old` off (its particle first) and puts dress `k` on (-1: the default).
    void changeDress(int old, int k);
    // Accessory category `category` wears item `k` (0: none); `sparkle` fires its particle.
    void wearAccessory(int category, int k, bool sparkle);
    void stopPoseVoice();
};
