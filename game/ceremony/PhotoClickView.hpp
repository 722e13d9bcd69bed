#pragma once
// The photo shoot: the couple poses in front of a photo set that the player decorates from four
// categories (gate, carpet, decoration, colouring flower) of five items each. The left panel
// lists the categories, the right panel the items of the current one; the chosen item of each
// category shows on the set behind the couple, and a second tap on it takes it off again. The
// camera captures the scene without its panels and buttons into "PhotoSave_Save.png" in the
// writable directory and opens the photo frame on it. Complete once every category has had an
// item; the Level button is the only way out.
//
// An item button's colour is its state: white free, (100, 100, 100) chosen (the red component
// decides). Praise needs a layer without running actions, so the 5-s opening delay, each voice
// line's sequence and the 3-s delay after each praise keep it quiet.
//
// Engine thread only. The scene owns every node, the photo frames included.

#include "game/toolkit/ActivityLayer.hpp"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Event;
class Layer;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

enum PhotoSetCategory { Gate = 0, Carpet = 1, Decoration = 2, ColouringFlower = 3 };

class PhotoClickView : public ActivityLayer {
  public:
    static constexpr std::size_t kCategoryCount = 4;
    static constexpr std::size_t kItemCount = 5;
    // The photo frame's tag among the layer's children.
    static constexpr int PhotoFrameTag = 2373;
    static constexpr const char* kCaptureFile = "PhotoSave_Save.png";  // not an asset

    // A new scene holding one new, initialised photo shoot layer.
    static engine::Scene* createScene();

    bool init() override;
    // Builds the two panel layers with their images and buttons.
    void CreatePanel();
    // Queues a random pose, "Idle" and "Idle_EB" when the couple's track 1 runs dry (every frame).
    void RandomAnimation(float dt);
    using ActivityLayer::onTouchesBegan;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    // The completion, once every category has had an item.
    using ActivityLayer::onTouchesEnded;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;
    // "ToolCompleteParticle.plist" on the layer at z 1000, with its sound.
    void addParticle(const engine::Vec2& pos);
    // Captures the set into the writable directory and opens the photo frame on it.
    void capturePhoto();

    engine::Sprite* background = nullptr;
    engine::Sprite* cameraButton = nullptr;
    std::array<engine::Sprite*, kCategoryCount> placedItems{};  // by PhotoSetCategory
    engine::Layer* leftPanel = nullptr;
    engine::Layer* rightPanel = nullptr;
    std::array<engine::Sprite*, kCategoryCount> categoryButtons{};
    std::array<engine::Sprite*, kItemCount> itemButtons{};
    engine::SkeletonAnimation* couple = nullptr;
    std::vector<std::string> idleAnimations;
    int currentCategory = 0;
    std::array<int, 5> itemChoice{};
    std::array<bool, kCategoryCount> categoryUsed{};
    std::array<bool, kCategoryCount> categoryVoicePlayed{};
    bool photoCompleted = false;

  private:
    void chooseCategory(std::size_t category);
    void tapItem(std::size_t item);
    // The nodes a capture leaves out: panels, buttons and any photo frame still on show.
    std::vector<engine::Node*> nodesLeftOutOfPhoto() const;
};
