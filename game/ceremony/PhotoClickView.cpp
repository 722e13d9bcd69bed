// The photo shoot.
//
// Sections:
//   1. Tables: layout, panels, categories, sounds, timings
//   2. Scene build
//   3. Idle queueing
//   4. Touches: Level, camera, categories, items, the completion
//   5. The capture

#include "game/ceremony/PhotoClickView.hpp"

#include "engine/action/ActionEase.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/RenderTexture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/ceremony/PhotoFrame.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"
#include "game/toolkit/SoundHelpers.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

using engine::Sequence;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

constexpr const char* kScreenName = "Ambrelith : PhotoClickView";
constexpr const char* kOpeningVoice = "PhotoClickInit.mp3";
constexpr const char* kCameraClick = "camera click.mp3";

constexpr const char* kBackgroundFile = "PhotoClick_Bg_Ipad.png";
constexpr const char* kCameraFile = "Setting_Camera.png";
constexpr float kLevelButtonX = 212.0f;  // the Level button, placed outward by I5_Width
constexpr int kLevelButtonZ = 10;
constexpr int kButtonZ = 3;
constexpr float kCameraFromRight = 200.0f;  // x: window width less this, plus I5_Width
constexpr float kCameraY = 705.0f;

// The placed items in the order they are added, each with its category and first image.
struct PlacedRow {
    PhotoSetCategory category;
    const char* file;
    Vec2 position;
};
// All four go in at z 0, where nodes draw in the order they were added, so the carpet lies under
// the other three and the decoration over them.
constexpr PlacedRow kPlacedRows[] = {
    {Carpet, "PhotoClick_UsedItem_2_5.png", {505, 384}},
    {ColouringFlower, "PhotoClick_UsedItem_4_1.png", {490, 156}},
    {Gate, "PhotoClick_UsedItem_1_1.png", {521, 517}},
    {Decoration, "PhotoClick_UsedItem_3_5.png", {486, 323}},
};
constexpr const char* kPlacedPattern = "PhotoClick_UsedItem_%d_%d.png";  // assets 1..4, 1..5

// The first-visit voice of each category, by PhotoSetCategory.
constexpr const char* kCategoryVoices[] = {
    "select an awesome gate for the entrance.mp3",
    "choose a unique carpet.mp3",
    "select some nice decoration.mp3",
    "choose your favourite coloring flower.mp3",
};

// The panels.
constexpr float kPanelOffsetFactor = 1.09f;  // each panel layer moves out by this times I5_Width
constexpr const char* kLeftPanelFile = "PhotoClick_Panel_L.png";
constexpr Vec2 kLeftPanelPosition{94, 434};
constexpr const char* kCategoryPattern = "PhotoClick_MainPanel_%d.png";
constexpr Vec2 kCategoryPositions[] = {{71, 630}, {71, 493}, {71, 354}, {71, 216}};
constexpr const char* kRightPanelFile = "PhotoClick_Panel_R.png";
constexpr Vec2 kRightPanelPosition{949, 434};
constexpr const char* kItemPattern = "PhotoClick_PanelItem_%d_%d.png";
constexpr Vec2 kItemPositions[] = {{964, 645}, {962, 535}, {962, 425}, {962, 315}, {962, 205}};

constexpr const char* kCoupleJson = "PhotoAnimation.json";
constexpr const char* kCoupleAtlas = "PhotoAnimation.atlas";
constexpr Vec2 kCouplePosition{521, 16};
constexpr int kIdleTrack = 1;

const engine::Color3B kFree{255, 255, 255};
// Must differ from kFree in red, because tapItem reads a button's state back from that component
// alone.
const engine::Color3B kChosen{100, 100, 100};
// Lies outside the item indices 0 to 4. Test for it before casting a choice to std::size_t, where
// -1 would become a huge index.
constexpr int kNoItem = -1;

constexpr float kVoiceDelay = 1.0f;
constexpr float kCategoryVoiceDelay = 0.5f;
constexpr float kOpeningPraiseLock = 5.0f;
constexpr float kPraiseLock = 3.0f;
constexpr int kPraiseKind = 15;
constexpr float kItemGrowSeconds = 0.3f;
constexpr Vec2 kCompletionBurst{512, 384};
constexpr int kParticleZ = 1000;
constexpr int kFrameZ = 1000;
constexpr float kFrameY = 50.0f;

// The category button's pulse: under one bounce-out, to 0.95 and back in 0.3 s each, for ever.
engine::Action* categoryPulse()
{
    // The ease spans the whole 0.6 s sequence, not each half. The repeat never ends by itself, so
    // a pulsing button keeps a running action, which onTouchesBegan takes as the sign of the
    // current category.
    return engine::RepeatForever::create(engine::EaseBounceOut::create(
        Sequence::create(engine::ScaleTo::create(0.3f, 0.95f), engine::ScaleTo::create(0.3f, 1.0f))));
}

constexpr float kKeyBackDelay = 1.0f;

}  // namespace

// --- 2. Scene build ----------------------------------------------------------------------------

engine::Scene* PhotoClickView::createScene() { return sceneWithLayer<PhotoClickView>(); }

// Apart from the settings buttons and the camera, the pieces stand at z 0, so the order of
// creation is the order of drawing: background, placed items, panels, couple. Moving one of these
// calls changes what covers what.
bool PhotoClickView::init()
{
    if (!ActivityLayer::init()) return false;
    announceScreen(kScreenName);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    background = createSprite(this, kBackgroundFile, {win.width / 2.0f, win.height / 2.0f}, 0);
    addSettingButtons({.level = levelButtonPoint(kLevelButtonX),
                       .levelZ = kLevelButtonZ,
                       .nextZ = kButtonZ,
                       .backZ = kButtonZ});
    cameraButton = createSprite(
        this, kCameraFile,
        {win.width - kCameraFromRight + static_cast<float>(I5_Width), kCameraY * DesignScaleY()}, kButtonZ);
    for (const PlacedRow& row : kPlacedRows) {
        engine::Sprite* placed = createSprite(this, row.file, designPoint(row.position), 0);
        placed->setVisible(false);
        placedItems[static_cast<std::size_t>(row.category)] = placed;
    }
    CreatePanel();

    couple = createSkeletonAnimation(this, kCoupleJson, kCoupleAtlas, 1.0f, Vec2::ZERO, 0);
    // Not looped, so the track runs out and RandomAnimation can take over.
    couple->setAnimation(kIdleTrack, "Idle", false);
    couple->setPosition(designPoint(kCouplePosition));
    // Filled before RandomAnimation is scheduled, as that takes a remainder by the list's size,
    // which must not be zero.
    idleAnimations = {"Idle", "Idle_EB", "Look_Smile"};
    schedule(&PhotoClickView::RandomAnimation);

    addInputListeners(TouchKind::OneByOne, kKeyBackDelay);
    // Has to agree with currentCategory below and with the item images CreatePanel loads, which
    // are also those of category 0.
    categoryButtons[0]->runAction(categoryPulse());
    PlayVocal(this, kVoiceDelay, kOpeningVoice);
    runAction(engine::DelayTime::create(kOpeningPraiseLock));
    currentCategory = 0;
    applyWideLayout();
    return true;
}

void PhotoClickView::CreatePanel()
{
    leftPanel = engine::Layer::create();
    rightPanel = engine::Layer::create();
    addChild(leftPanel, 0);
    addChild(rightPanel, 0);
    // The images are children of the two layers and move with them: with I5_Width 100 the left
    // layer goes to x -109 and the right one to 109.
    const float offset = kPanelOffsetFactor * static_cast<float>(I5_Width);
    leftPanel->setPositionX(-offset);
    rightPanel->setPositionX(offset);

    createSprite(leftPanel, kLeftPanelFile, designPoint(kLeftPanelPosition));
    for (std::size_t c = 0; c < kCategoryCount; ++c)
        categoryButtons[c] =
            createSprite(leftPanel, getFormatedString(kCategoryPattern, static_cast<int>(c + 1)),
                         designPoint(kCategoryPositions[c]));
    createSprite(rightPanel, kRightPanelFile, designPoint(kRightPanelPosition));
    for (std::size_t k = 0; k < kItemCount; ++k)
        itemButtons[k] = createSprite(rightPanel, getFormatedString(kItemPattern, 1, static_cast<int>(k + 1)),
                                      designPoint(kItemPositions[k]));
    // The array starts out as zeros, and 0 is a real item, so "nothing chosen" has to be written
    // in.
    itemChoice.fill(kNoItem);
}

// --- 3. Idle queueing --------------------------------------------------------------------------

void PhotoClickView::RandomAnimation(float)
{
    if (!WantsIdleAnimations(couple, kIdleTrack)) return;
    // The remainder picks the pose: a random 7 gives 7 % 3 = 1, "Idle_EB". With the two idles
    // queued behind each pose, "Look_Smile" does not follow itself directly.
    const std::string& pose = idleAnimations[engine::Random::arc4random() % idleAnimations.size()];
    QueueAnimations(couple, kIdleTrack, {pose, "Idle", "Idle_EB"});
}

// --- 4. Touches --------------------------------------------------------------------------------

bool PhotoClickView::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    const Vec2 point = storeTouchPoint(touch);
    if (contains(levelButton, point)) {
        leaveToLevelMap(levelButton);
        return false;
    }
    if (contains(nextButton, point) || contains(backButton, point)) return true;  // parked
    if (contains(cameraButton, point)) capturePhoto();

    // The panels are shifted sideways against this layer, so the point goes through world space
    // into each panel's own space before it is compared with that panel's buttons.
    const Vec2 world = convertToWorldSpace(point);
    const Vec2 inLeft = leftPanel->convertToNodeSpace(world);
    for (std::size_t c = 0; c < kCategoryCount; ++c) {
        // The current category's button is the one that pulses, so a tap on it is ignored here and
        // its items do not grow afresh.
        if (categoryButtons[c]->getNumberOfRunningActions() == 0 && contains(categoryButtons[c], inLeft)) {
            chooseCategory(c);
            return false;
        }
    }
    const Vec2 inRight = rightPanel->convertToNodeSpace(world);
    for (std::size_t k = 0; k < kItemCount; ++k)
        if (contains(itemButtons[k], inRight)) tapItem(k);
    return true;
}

// Moves the pulse to the tapped category and refills the five item buttons with its images. The
// set itself is left alone, since placed items change in tapItem; itemChoice, kept per category,
// brings back the mark on the item chosen earlier.
void PhotoClickView::chooseCategory(std::size_t category)
{
    TapButtonSound();
    engine::Sprite* current = categoryButtons[static_cast<std::size_t>(currentCategory)];
    // The pulse may be stopped part-way, so the scale is put back by hand.
    current->stopAllActions();
    current->setScale(1.0f);
    currentCategory = static_cast<int>(category);
    categoryButtons[category]->runAction(categoryPulse());
    for (std::size_t k = 0; k < kItemCount; ++k) {
        engine::Sprite* item = itemButtons[k];
        // A growth from an earlier category change may still be running and would fight the new
        // one over the scale.
        item->stopAllActions();
        item->setColor(kFree);
        item->setScale(0.0f);
        item->setTexture(getFormatedString(kItemPattern, currentCategory + 1, static_cast<int>(k + 1)));
        item->runAction(engine::EaseBounceOut::create(engine::ScaleTo::create(kItemGrowSeconds, 1.0f)));
    }
    if (itemChoice[category] != kNoItem)
        itemButtons[static_cast<std::size_t>(itemChoice[category])]->setColor(kChosen);
    // Each line is asked for once per layer. Category 0 is current from the start without passing
    // through here, so its line comes when the player first returns to it from another category.
    if (!categoryVoicePlayed[category]) {
        categoryVoicePlayed[category] = true;
        PlayVocal(this, kCategoryVoiceDelay, kCategoryVoices[category]);
    }
}

// A tap on the chosen item takes it off and ends there; a tap on another one swaps the choice, so
// a category has at most one chosen item. The button's colour, itemChoice and the placed sprite's
// visibility describe the same choice and must change together.
void PhotoClickView::tapItem(std::size_t item)
{
    TapButtonSound();
    const auto category = static_cast<std::size_t>(currentCategory);
    engine::Sprite* button = itemButtons[item];
    engine::Sprite* placed = placedItems[category];
    if (button->getColor().r != kFree.r) {
        // The chosen item again: take it off the set (the category still counts as used).
        button->setColor(kFree);
        itemChoice[category] = kNoItem;
        placed->setVisible(false);
        return;
    }
    // Tested before the delay starts, since that delay is itself a running action: a second tap
    // within 3 s still places its item but brings no praise.
    if (getNumberOfRunningActions() == 0) {
        runAction(engine::DelayTime::create(kPraiseLock));
        PlayAppreciation(kPraiseKind);
    }
    // Must come before the new index is stored: with item 1 chosen and item 3 tapped, button 1
    // turns white here, and then the entry becomes 3.
    if (itemChoice[category] != kNoItem)
        itemButtons[static_cast<std::size_t>(itemChoice[category])]->setColor(kFree);
    itemChoice[category] = static_cast<int>(item);
    button->setColor(kChosen);
    button->runAction(engine::EaseBounceOut::create(
        Sequence::create(engine::ScaleTo::create(0.3f, 0.95f), engine::ScaleTo::create(0.2f, 1.0f))));
    categoryUsed[category] = true;
    placed->setVisible(true);
    // The file names count from 1: the carpet is category 1, so its item at index 2 loads
    // "PhotoClick_UsedItem_2_3.png".
    placed->setTexture(getFormatedString(kPlacedPattern, currentCategory + 1, static_cast<int>(item + 1)));
    addParticle(placed->getPosition());
}

// Checks at the end of a touch whether each category has been used. Taking an item off does not
// clear its categoryUsed entry, so the four items need not be on show together. photoCompleted
// keeps the burst and the endless pulse of the Level button from starting twice.
void PhotoClickView::onTouchesEnded(engine::Touch*, engine::Event*)
{
    const bool allUsed =
        std::all_of(categoryUsed.begin(), categoryUsed.end(), [](bool used) { return used; });
    if (!allUsed || photoCompleted) return;
    addLevelCompletedParticle(this, kCompletionBurst);
    photoCompleted = true;
    levelButton->runAction(engine::RepeatForever::create(
        Sequence::create(engine::ScaleTo::create(0.5f, 1.05f), engine::ScaleTo::create(0.5f, 1.0f))));
}

void PhotoClickView::addParticle(const Vec2& pos)
{
    AddParticle(this, "ToolCompleteParticle.plist", pos, false, true, kParticleZ);
    playSound("ToolCompleteParticle.mp3");
}

// --- 5. The capture ----------------------------------------------------------------------------

std::vector<engine::Node*> PhotoClickView::nodesLeftOutOfPhoto() const
{
    std::vector<engine::Node*> nodes = {leftPanel,    rightPanel, levelButton,
                                        cameraButton, nextButton, backButton};
    // A frame that is still closing must not end up in the next photo.
    for (engine::Node* child : getChildren())
        if (child->getTag() == PhotoFrameTag) nodes.push_back(child);
    return nodes;
}

// Hides the panels and buttons, draws this layer into a texture of the window's size, saves it and
// opens a frame on the result. The scale and visibility changed for the drawing are restored
// before the frame is added.
void PhotoClickView::capturePhoto()
{
    TapEffect(cameraButton);
    TapSound();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    cache->removeAllTextures();
    cache->removeUnusedTextures();

    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    target->setPosition({win.width / 2.0f, win.height / 2.0f});

    engine::Scene* scene = director->getRunningScene();
    const float sceneScaleY = scene ? scene->getScaleY() : 1.0f;
    // The photo is drawn at vertical scale 1 whatever the scene uses on screen: a scene at 1.2
    // goes to 1 here and back to 1.2 after the drawing.
    if (scene) scene->setScaleY(1.0f);
    std::vector<engine::Node*> hidden;
    for (engine::Node* node : nodesLeftOutOfPhoto()) {
        // Nodes already hidden are not collected, so the loop after the save does not reveal them.
        if (!node->isVisible()) continue;
        node->setVisible(false);
        hidden.push_back(node);
    }
    target->begin();
    target->drawNode(this);
    target->end();
    if (scene) scene->setScaleY(sceneScaleY);

    // Read back upright and written as RGB through the atomic save; a failed write leaves the
    // last good capture in place (the save logs it) and the frame opens without a photo.
    const bool saved =
        target->saveToFile(engine::FileUtils::getInstance()->getWritablePath() + kCaptureFile, false);
    for (engine::Node* node : hidden)
        node->setVisible(true);
    playSound(kCameraClick);

    PhotoFrame* frame = PhotoFrame::create(saved);
    if (!frame) return;
    // The tag lets nodesLeftOutOfPhoto find this frame; without it, a photo taken during the 0.3 s
    // of closing would show the old frame.
    addChild(frame, kFrameZ, PhotoFrameTag);
    frame->setPositionY(kFrameY);
}
