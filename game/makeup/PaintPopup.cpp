// The paint pop-up of the makeup chair.
//
// Sections:
//   1. Tables: panel slots, colours, the rainbow, sounds, timings
//   2. Building
//   3. Opening, hold, mask, praise
//   4. Touch began: stickers, Done, categories, items, arrows, stroke start
//   5. Category switch and page turns
//   6. Touch moved: stickers and painting; touch ended
//   7. Done: snapshot, file and report

#include "game/makeup/PaintPopup.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/FadeActions.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/action/Spawn.hpp"
#include "engine/action/TintActions.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/RenderTexture.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/bridge/GoogleAnalytics.hpp"
#include "game/bridge/demoClass.hpp"
#include "game/makeup/Phase8.hpp"
#include "game/toolkit/BrushStamps.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/NodeFactories.hpp"

#include <algorithm>
#include <cmath>

using engine::Sequence;
using engine::Spawn;
using engine::Sprite;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

// Item n of a category stands in slot n mod 5: items 0-4 are page 1, 5-9 page 2.
constexpr Vec2 kPaintPanelSlots[PaintPopup::kPageSize] = {
    {410, 122}, {410 + 90, 122}, {410 + 180, 122}, {410 + 270, 122}, {770, 122},
};
// Hidden items lie this far to the left of their slots.
constexpr float kHiddenShift = 1000.0f;

// Brush colours by item; items 1 and 2 are the pop-up's own. Item 0 is the rainbow brush.
constexpr engine::Color3B kBrushColours[PaintPopup::kItemCount] = {
    {255, 255, 255}, {255, 89, 163}, {255, 101, 101}, {240, 240, 240}, {255, 179, 64},
    {228, 244, 1},   {92, 175, 88},  {1, 235, 6},     {1, 222, 142},   {1, 195, 218},
};
// Item 0 is black like the tint buildLayout() gives the eyelash, so the untouched eyelash matches
// item 0.
constexpr engine::Color3B kEyelashColours[PaintPopup::kItemCount] = {
    {0, 0, 0},     {255, 0, 127}, {204, 0, 204}, {102, 0, 204}, {0, 0, 204},
    {0, 255, 255}, {0, 102, 0},   {0, 255, 0},   {51, 51, 0},   {204, 0, 0},
};
// The rainbow brush's tints, 1 s each, for ever.
constexpr engine::Color3B kRainbowCycle[] = {
    {0, 0, 0},   {0, 0, 254},   {0, 254, 0},   {0, 254, 254},
    {254, 0, 0}, {254, 0, 254}, {254, 254, 0}, {254, 254, 254},
};
// Eight tints make one cycle last 8 s.
constexpr float kRainbowStepSeconds = 1.0f;

// Images.
constexpr const char* kShadeFile = "Complete_PopupBg.png";
constexpr const char* kFrameFile = "P5_popup.png";
constexpr const char* kDoneFile = "SettingDone.png";
constexpr const char* kEyelashFile = "P5_EP_eyelash.png";
constexpr const char* kBrushFile = "p1_fire3.png";
constexpr const char* kPatternOverlayFile = "P3_patternUse1.png";
constexpr const char* kPatternPattern = "P5_LP_pattern_%d.png";
constexpr const char* kPrevArrowFile = "Common_DoublePanel_left.png";
constexpr const char* kNextArrowFile = "Common_DoublePanel_right.png";
constexpr const char* kColourItemPattern = "Paint_BrushPanel_%d.png";
constexpr const char* kStickerItemPattern = "p2_Dimond__sticker_01 (%d).png";
constexpr const char* kPatternItemPattern = "P5_EP_Panel_Pattern_%d.png";
constexpr const char* kEyelashItemFile = "P5_EP_eyelash_panel.png";
constexpr const char* kHintHandFile = "Indication Hand.png";
constexpr const char* kLipBaseFile = "P5_LP_lip_1.png";
constexpr const char* kLipOverlayFile = "P5_LP_lip_2.png";
constexpr const char* kLipHiddenFile = "P5_LP_lip_3.png";
// The same point as the lipstick style's maskPoint, so that the lip layers line up with the
// opening in the mask. Move the two together.
constexpr Vec2 kLipPoint{589, 374 + 47};
constexpr engine::Color3B kLipBaseColour{255, 115, 125};

// Layout points and z-orders.
constexpr Vec2 kFrameOffset{0, 30};
// Added to the top right corner: in a window of 1024 by 768 the button stands at (864, 698).
constexpr Vec2 kDoneFromTopRight{-160, -70};
constexpr Vec2 kEyelashPoint{647, 404};
constexpr Vec2 kPrevArrowPoint{370, 261 - 95};
constexpr Vec2 kNextArrowPoint{800, 261 - 95};
constexpr int kDoneZ = 50;
constexpr int kEyelashZ = 6;
// Paint and pattern share this z, and the pattern, added later, draws over the paint. Both stay
// below the mask texture (z 4 or 5), which hides what falls outside its opening.
constexpr int kCanvasZ = 2;
constexpr int kPatternZ = 2;
// Behind the shade at z 0: the sprite serves as a source for setMasking() and is not meant to be
// seen.
constexpr int kMaskSpriteZ = -10;
constexpr int kPanelZ = 5;
constexpr int kLipBaseZ = 1;
constexpr int kLipOverlayZ = 5;
constexpr int kHintHandZ = 7;
constexpr int kSnapshotZ = -1000;
constexpr float kHintHandScale = 0.7f;
constexpr float kEyelashItemScale = 0.8f;
constexpr float kLipOverlaySnapshotScale = 1.2f;
// Below 255 on purpose: usable() asks for full opacity, so a dimmed arrow also ignores taps.
constexpr std::uint8_t kDimmed = 150;

// Sounds and lines.
namespace Sfx {
constexpr const char* kTapButton = "Tap Button.mp3";
constexpr const char* kOtherButton = "Other button.mp3";
constexpr const char* kSparkle = "Sparkle For Sticker.mp3";
constexpr const char* kRub = "lipstick rub.mp3";
constexpr const char* kOpen = "pop up Window open.mp3";
constexpr const char* kClose = "pop up Window close.mp3";
constexpr const char* kStickerLine = "Select a nice sticker.mp3";
constexpr const char* kEyelashLine = "Choose your favorite one.mp3";
}  // namespace Sfx
// Praise by arc4random() mod 5; nullptr: nothing.
constexpr const char* kPraiseLines[5] = {"Wow.mp3", nullptr, "awesome.mp3", nullptr, "beautiful.mp3"};

// Timings (seconds).
constexpr float kOpenSeconds = 0.2f;
constexpr float kCloseSeconds = 0.3f;
// Just after the 0.2 s opening, so the mask is made once the pop-up is at rest and at full size.
constexpr float kMaskDelay = 0.21f;
constexpr float kPaintDelay = 1.5f;
constexpr float kControlHold = 0.5f;
// Far longer than the 0.3 s close, so a second tap on Done cannot start another snapshot
// meanwhile.
constexpr float kDoneHold = 10.0f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kRubGuard = 0.5f;
constexpr float kStickerBlinkSeconds = 0.3f;
const char* const kHoldKey = "TM";

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

Vec2 winCentre()
{
    const engine::Size w = winSize();
    return {w.width / 2.0f, w.height / 2.0f};
}

// Plays without looping and returns the id that stopEffect() needs.
unsigned int playOnce(const std::string& file)
{
    return engine::SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// Tests opacity and place, not visibility. Items of the other page fail by opacity, items of the
// other categories by lying far to the left. `point` must be in the pop-up's space, since
// getBoundingBox() is in the parent's.
bool usable(const engine::Node* node, const Vec2& point)
{
    return node && node->getOpacity() == 255 && node->getBoundingBox().containsPoint(point);
}

// A page of items shows by opacity alone; the items' slides and the first colour's pulse go
// on through a turn.
void showItem(engine::Sprite* item) { item->setOpacity(255); }
void hideItem(engine::Sprite* item) { item->setOpacity(0); }
const PagedPanelStyle kItemPageStyle{
    PaintPopup::kPageSize, 255, kDimmed, {showItem, hideItem, showItem, hideItem, true}};

// The move is relative, so hiding an item twice would put it 2000 units away and one showShifted()
// would not bring it back. At design scale 1, slot x 770 becomes -230.
engine::FiniteTimeAction* hideShifted()
{
    return Spawn::create(engine::MoveBy::create(0.0f, Vec2(-kHiddenShift, 0.0f)), engine::Hide::create());
}
// The exact reverse of hideShifted(), to be run just on items that are hidden.
engine::FiniteTimeAction* showShifted()
{
    return Spawn::create(engine::Show::create(), engine::MoveBy::create(0.0f, Vec2(kHiddenShift, 0.0f)));
}

engine::Action* rainbowCycle()
{
    std::vector<engine::FiniteTimeAction*> steps;
    for (const engine::Color3B& c : kRainbowCycle)
        steps.push_back(engine::TintTo::create(kRainbowStepSeconds, c));
    return engine::RepeatForever::create(Sequence::create(steps));
}

// Runs without end, one beat per second, so the caller must stop it before giving the item
// another.
engine::Action* pulse(float to, float rest)
{
    return engine::RepeatForever::create(Sequence::create(engine::ScaleTo::create(kPulseSeconds, to),
                                                          engine::ScaleTo::create(kPulseSeconds, rest)));
}

float distance(const Vec2& a, const Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// std::clamp needs x0 <= x1 and y0 <= y1. The eye-shadow brushBox turns (900, 300) into (810,
// 300).
Vec2 PaintBox::clamp(const Vec2& p) const { return {std::clamp(p.x, x0, x1), std::clamp(p.y, y0, y1)}; }

// --- 2. Building -------------------------------------------------------------------------------

PaintPopup::PaintPopup(const PaintPopupStyle& popupStyle) : style(popupStyle) {}

PaintPopup::~PaintPopup() = default;

// Builds the pop-up at scale 0, so nothing shows until ViewStartEntry() opens it.
bool PaintPopup::init()
{
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen(style.screenName);
    demoClass::VyxPromotion_ShowHomeScreenPopup(false);
    demoClass::VyxPromotion_HideMoreButton();
    emptyTextureCache();
    // Turning and scaling a sticker takes two fingers.
    demoClass::setMultiTouchOn(true);

    buildLayout();
    createPanel();
    startHintLoop();

    // Makes the first stroke begin at the finger instead of being joined to an unset point.
    strokeRestart = true;
    // Stickers take the tags 1, 2, 3 and so on. Picking and the snapshot find them by these tags,
    // so no other child may use a tag in that range.
    nextStickerTag = 1;
    setScale(0.0f);
    // At design scale 1 a sticker can be sized between 0.5 and 1.5.
    maxStickerScale = 1.5f * DesignScale();
    minStickerScale = 0.5f * DesignScale();
    // createPanel() fills BrushColors and buildLayout() makes the brush, so both have to run
    // before this.
    brushSprite->setColor(BrushColors[0]);

    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        onTouchesBegan(t, e);
    };
    listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        onTouchesMoved(t, e);
    };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        onTouchesEnded(t, e);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
}

void PaintPopup::buildLayout()
{
    const engine::Size win = winSize();
    shadeSprite = createSprite(this, kShadeFile, winCentre(), 0);
    frameSprite = createSprite(this, kFrameFile, winCentre() + kFrameOffset, 0);
    doneButton = createSprite(this, kDoneFile, Vec2(win.width, win.height) + kDoneFromTopRight, kDoneZ);
    // For the lipstick, facePoint is an offset from the centre; for the eye shadow it is the
    // position itself.
    faceSprite = createSprite(this, style.faceFile,
                              style.faceFromCentre ? winCentre() + style.facePoint : style.facePoint, 0);
    // A pop-up has either the lip layers or the eyelash, and the pointers of the other kind are
    // not set here. A style with the eyelash category must therefore have hasLipLayers false,
    // since its item taps use eyelashSprite unchecked.
    if (style.hasLipLayers) {
        lipBase = createSprite(this, kLipBaseFile, designPoint(kLipPoint), kLipBaseZ);
        lipBase->setScale(1.0f);
        lipBase->setColor(kLipBaseColour);
        lipOverlay = createSprite(this, kLipOverlayFile, designPoint(kLipPoint), kLipOverlayZ);
        lipHidden = createSprite(this, kLipHiddenFile, designPoint(kLipPoint), kLipOverlayZ);
        lipHidden->setOpacity(0);
    } else {
        eyelashSprite = createSprite(this, kEyelashFile, designPoint(kEyelashPoint), kEyelashZ);
        eyelashSprite->setColor(engine::Color3B::BLACK);
    }

    const int w = static_cast<int>(win.width);
    const int h = static_cast<int>(win.height);
    // As large as the window and centred in it, so a point in the pop-up is the same point on the
    // canvas and stamps land under the finger.
    paintCanvas = engine::RenderTexture::create(w, h);
    paintCanvas->setPosition(winCentre());
    addChild(paintCanvas, kCanvasZ);

    // Holds the current paint: paintStroke() copies its texture, colour and scale into the stamps.
    // It waits off screen until a touch places it.
    brushSprite = createSprite(this, kBrushFile, OffscreenPosition, style.brushZ);
    brushSprite->setColor(kBrushColours[0]);
    brushSprite->runAction(rainbowCycle());

    patternOverlay = createSprite(this, kPatternOverlayFile, designPoint(style.patternPoint), kPatternZ);
    // Transparent until a pattern is tapped; the snapshot draws it either way, and at opacity 0 it
    // adds nothing.
    patternOverlay->setOpacity(0);

    maskTexture = engine::RenderTexture::create(w, h);
    maskTexture->setPosition(winCentre());
    addChild(maskTexture, style.maskTextureZ);

    maskSprite = createSprite(this, style.maskFile, designPoint(style.maskPoint), kMaskSpriteZ);
    // The result is the old pixel times (1 - mask colour): white in the mask erases what is
    // beneath it, and fully transparent parts leave it alone.
    maskSprite->setBlendFunc({engine::BlendFunc::ZERO, engine::BlendFunc::ONE_MINUS_SRC_COLOR});
}

void PaintPopup::createPanel()
{
    prevArrow = createSprite(this, kPrevArrowFile, designPoint(kPrevArrowPoint), kPanelZ);
    // Anchored on their inner edges, the arrows grow away from the items between them: this one
    // ends at x 370 and the next one starts at x 800.
    prevArrow->setAnchorPoint({1.0f, 0.5f});
    prevArrow->setOpacity(kDimmed);
    nextArrow = createSprite(this, kNextArrowFile, designPoint(kNextArrowPoint), kPanelZ);
    nextArrow->setAnchorPoint({0.0f, 0.5f});

    for (int k = 0; k < style.categoryCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const char* image = k == 0 ? style.activeButtons[i] : style.inactiveButtons[i];
        categoryButtons[i] = createSprite(this, image, designPoint(style.categoryButtonPoints[i]), kPanelZ);
    }

    // Copied from the shared tables because each pop-up puts its own colours at items 1 and 2.
    for (std::size_t i = 0; i < kItemCount; ++i) {
        BrushColors[i] = kBrushColours[i];
        EyelashColors[i] = kEyelashColours[i];
    }
    BrushColors[1] = style.brushColour1;
    BrushColors[2] = style.brushColour2;

    // One item of a category in its slot; items of page 2 start transparent.
    auto makeItem = [this](const std::string& file, int n, float scale) {
        // Item 7 goes to slot 7 mod 5 = 2, at design x 590.
        Sprite* item = createSprite(this, file, designPoint(kPaintPanelSlots[n % kPageSize]), kPanelZ);
        // Anchored at the bottom centre, so the pulse grows upwards and the item keeps standing on
        // its slot.
        item->setAnchorPoint({0.5f, 0.0f});
        item->setScale(scale);
        // Opacity 0 also keeps it from taking taps meant for the page 1 item in the same slot.
        if (n >= kPageSize) hideItem(item);
        return item;
    };
    for (int n = 0; n < kItemCount; ++n)
        colorItems[static_cast<std::size_t>(n)] =
            makeItem(getFormatedString(kColourItemPattern, n + 1), n, 1.0f);
    // Marks the rainbow brush as the one in use at the start.
    colorItems[0]->runAction(pulse(1.1f, 1.0f));
    for (int n = 0; n < kItemCount; ++n) {
        Sprite* item = makeItem(getFormatedString(kStickerItemPattern, n + 1), n, 1.0f);
        // Colour is the opening category, so the items of the others start out shifted away.
        item->runAction(hideShifted());
        stickerItems[static_cast<std::size_t>(n)] = item;
    }
    for (int n = 0; n < kItemCount; ++n) {
        Sprite* item = makeItem(getFormatedString(kPatternItemPattern, n + 1), n, style.patternRestScale);
        item->runAction(hideShifted());
        patternItems[static_cast<std::size_t>(n)] = item;
    }
    if (style.categoryCount >= EyelashCategory) {
        for (int n = 0; n < kItemCount; ++n) {
            Sprite* item = makeItem(kEyelashItemFile, n, kEyelashItemScale);
            item->setColor(EyelashColors[static_cast<std::size_t>(n)]);
            item->runAction(hideShifted());
            eyelashItems[static_cast<std::size_t>(n)] = item;
        }
    }
    // One more than the last category number, so a category is its own index; entry 0 stays empty.
    itemPages.assign(EyelashCategory + 1, PagedPanel(kItemPageStyle));
    for (int category = ColourCategory; category <= EyelashCategory; ++category) {
        PagedPanel& pages = itemPages[static_cast<std::size_t>(category)];
        // The panels of all categories share these two arrows, which is why a category switch has
        // to call updateArrows().
        pages.setArrows(prevArrow, nextArrow);
        if (Items* items = itemsOf(category)) pages.setEntries({items->begin(), items->end()});
    }
}

// One round takes 0.8 + 0.8 + 1.0 = 2.6 s. The hand fades out on the last leg, and the zero-length
// fade at the start makes it opaque again. The loop runs until the first paint stroke stops it.
void PaintPopup::startHintLoop()
{
    paintHintHand = createSprite(this, kHintHandFile, OffscreenPosition, kHintHandZ);
    paintHintHand->setScale(kHintHandScale);
    paintHintHand->setAnchorPoint({0.0f, 1.0f});
    const auto& p = style.hintPoints;
    paintHintHand->runAction(engine::RepeatForever::create(Sequence::create(
        engine::FadeTo::create(0.0f, 255), engine::Place::create(designPoint(p[0])),
        engine::MoveTo::create(0.8f, designPoint(p[1])), engine::MoveTo::create(0.8f, designPoint(p[2])),
        Spawn::create(engine::MoveTo::create(1.0f, designPoint(p[3])), engine::FadeTo::create(1.0f, 0)))));
}

// Null for a category this pop-up does not have, so callers test the result before turning pages.
PagedPanel* PaintPopup::pagesOf(int category)
{
    if (!itemsOf(category) || category < 0 || category >= static_cast<int>(itemPages.size())) return nullptr;
    return &itemPages[static_cast<std::size_t>(category)];
}

PaintPopup::Items* PaintPopup::itemsOf(int category)
{
    switch (category) {
    case ColourCategory:
        return &colorItems;
    case StickerCategory:
        return &stickerItems;
    case PatternCategory:
        return &patternItems;
    case EyelashCategory:
        // The lipstick has three categories and gets null here, which keeps its empty eyelash
        // array out of every loop over items.
        return style.categoryCount >= EyelashCategory ? &eyelashItems : nullptr;
    default:
        return nullptr;
    }
}

// --- 3. Opening, hold, mask, praise ------------------------------------------------------------

void PaintPopup::ViewStartEntry(const Vec2& p)
{
    // Kept for ViewEnd(), which shrinks the pop-up back to the place it grew from.
    closedPosition = p + Vec2(-384.0f, -512.0f);
    setPosition(closedPosition);
    setScale(0.0f);
    // This is the layer's own tag. Sticker tags are looked up among its children, so the two
    // cannot be confused.
    setTag(OpenPopupTag);
    playOnce(Sfx::kOpen);
    runAction(Spawn::create(engine::ScaleTo::create(kOpenSeconds, 1.0f),
                            engine::MoveTo::create(kOpenSeconds, Vec2(0.0f, 0.0f))));
    HoldTouchOFF(style.openingHold);
    scheduleOnce([this](float) { setMasking(); }, kMaskDelay, "setMasking");
    scheduleOnce([this](float) { Start_Vocal(); }, kPaintDelay, "Start_Vocal");
}

// Blocks stickers, Done, categories, items and arrows for a while. Painting is governed by
// canPaint and goes on during a hold.
void PaintPopup::HoldTouchOFF(float seconds)
{
    touchHeld = true;
    scheduleOnce([this](float) { setIstouch(); }, seconds, kHoldKey);
}

void PaintPopup::setIstouch() { touchHeld = false; }

// Makes a copy of the face with an opening in it and lays it over the paint, so that paint shows
// through the opening alone.
void PaintPopup::setMasking()
{
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    renderer->flush();
    maskTexture->beginWithClear(0, 0, 0, 0);
    if (style.maskDrawsFrame) maskTexture->drawNode(frameSprite);
    // The face has to be drawn before the mask sprite, which erases its opening from what is
    // already in the texture.
    maskTexture->drawNode(faceSprite);
    maskTexture->drawNode(maskSprite);
    maskTexture->end();
    renderer->flush();
}

void PaintPopup::Start_Vocal()
{
    canPaint = true;
    if (style.startLine) playOnce(style.startLine);
}

// Cuts off the line started by the previous call, so instructions and praise played through here
// do not talk over each other.
void PaintPopup::playLine(const std::string& file)
{
    engine::SimpleAudioEngine::getInstance()->stopEffect(voiceSoundId);
    voiceSoundId = playOnce(file);
}

void PaintPopup::RandomAprs()
{
    // Three of the five entries hold a line, so about three taps in five get praise.
    const char* line = kPraiseLines[engine::Random::arc4random() % 5u];
    if (line) playLine(line);
}

void PaintPopup::setIsRub() { rubBusy = false; }

// --- 4. Touch began ----------------------------------------------------------------------------

void PaintPopup::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    // A closed pop-up takes no further part in the scene.
    if (isClosed() || touches.empty()) return;
    // Item and button boxes are in the pop-up's space, so the touch is converted first. Only the
    // first finger is tested.
    const Vec2 point = convertToNodeSpace(touches.front()->getLocation());
    touchLocation = point;
    if (!touchHeld) {
        // Tested before the controls, so a sticker lying over a button or an item is picked up
        // instead of the control being pressed.
        if (pickPlacedSticker(point)) return;
        if (usable(doneButton, point)) {
            playOnce(style.tapSound);
            // The hold comes first, so the controls are already blocked while ViewEnd() takes the
            // picture and closes.
            HoldTouchOFF(kDoneHold);
            ViewEnd();
            return;
        }
        tapCategoryButton(point);
        if (tapItem(point)) return;
        if (usable(prevArrow, point)) {
            playOnce(style.tapSound);
            playOnce(Sfx::kOtherButton);
            PrevAction();
        }
        if (usable(nextArrow, point)) {
            playOnce(style.tapSound);
            playOnce(Sfx::kOtherButton);
            NextAction();
        }
    }
    // Outside the hold test, so a stroke can start while the controls are blocked.
    if (canPaint) {
        strokePoint = style.brushStartBox.clamp(point);
        // Starting the new stroke at its own first point keeps it from being joined to the end of
        // the last one.
        lastStampPoint = strokePoint;
        brushSprite->setPosition(strokePoint);
    }
    if (touches.size() == 2) touchMode = 2;
}

bool PaintPopup::pickPlacedSticker(const Vec2& point)
{
    // The sticker placed last wins where stickers overlap.
    for (int tag = nextStickerTag; tag >= 1; --tag) {
        // The search begins at a tag not handed out yet; the cast of its null result gives null
        // and the loop moves on.
        auto* sticker = dynamic_cast<Sprite*>(getChildByTag(tag));
        if (!sticker || !sticker->getBoundingBox().containsPoint(point)) continue;
        playOnce(style.tapSound);
        selectedSticker = sticker;
        // Lifts the held sticker above the others until releaseSticker() puts it back.
        sticker->setLocalZOrder(style.pickedStickerZ);
        if (style.pickedStickerBlinks)
            sticker->runAction(engine::RepeatForever::create(
                Sequence::create(engine::TintTo::create(kStickerBlinkSeconds, 240, 240, 240),
                                 engine::TintTo::create(kStickerBlinkSeconds, 255, 255, 255))));
        // Mode 1 is what onTouchesMoved() asks for before it drags or turns a sticker.
        touchMode = 1;
        return true;
    }
    return false;
}

bool PaintPopup::tapCategoryButton(const Vec2& point)
{
    for (int k = 0; k < style.categoryCount; ++k) {
        if (!usable(categoryButtons[static_cast<std::size_t>(k)], point)) continue;
        playOnce(style.tapSound);
        HoldTouchOFF(kControlHold);
        // Buttons count from 0 and categories from 1: the third button opens category 3, the
        // patterns.
        activeCategory = k + 1;
        for (int b = 0; b < style.categoryCount; ++b) {
            const auto i = static_cast<std::size_t>(b);
            categoryButtons[i]->setTexture(b == k ? style.activeButtons[i] : style.inactiveButtons[i]);
        }
        MainPanelAction();
        return true;
    }
    return false;
}

bool PaintPopup::tapItem(const Vec2& point)
{
    constexpr int kTestOrder[] = {StickerCategory, ColourCategory, PatternCategory, EyelashCategory};
    for (int i = 0; i < kItemCount; ++i) {
        for (int category : kTestOrder) {
            Items* items = itemsOf(category);
            // Items of the categories not shown lie left of the screen, so the point can hit just
            // the shown ones.
            if (!items || !usable((*items)[static_cast<std::size_t>(i)], point)) continue;
            itemTap(category, i);
            return true;
        }
    }
    return false;
}

// The category must be one this pop-up has, because the result of itemsOf() is used without a
// test. tapItem() makes sure of that.
void PaintPopup::itemTap(int category, int index)
{
    Items& items = *itemsOf(category);
    float rest = 1.0f;
    float pulseTo = 1.1f;
    if (category == PatternCategory) {
        rest = style.patternRestScale;
        pulseTo = style.patternPulseScale;
    } else if (category == EyelashCategory) {
        rest = kEyelashItemScale;
        pulseTo = 0.9f;
    }
    playOnce(style.tapSound);
    for (Sprite* item : items) {
        // Ends the pulse of the item chosen before. Stopping can leave it at any size between the
        // two scales, hence the reset that follows.
        item->stopAllActions();
        item->setScale(rest);
    }
    RandomAprs();
    if (category != ColourCategory) playOnce(Sfx::kSparkle);
    Sprite* tapped = items[static_cast<std::size_t>(index)];
    tapped->runAction(pulse(pulseTo, rest));
    if (category == ColourCategory && style.colourTapAlsoButtonSound) playOnce(Sfx::kTapButton);
    HoldTouchOFF(kControlHold);

    const auto i = static_cast<std::size_t>(index);
    switch (category) {
    case ColourCategory:
        // Without this the rainbow would go on tinting the brush and override the colour set next.
        brushSprite->stopAllActions();
        brushSprite->setColor(BrushColors[i]);
        if (index == 0) brushSprite->runAction(rainbowCycle());
        break;
    case StickerCategory: {
        // Two draws, each a fraction of the span in [0, 1).
        constexpr double kRange = 4294967296.0;
        const auto a = static_cast<float>(engine::Random::arc4random() / kRange);
        const auto b = static_cast<float>(engine::Random::arc4random() / kRange);
        // With the eye-shadow style and draws of 0.5 and 0.25 the sticker lands at (390 + 197.5,
        // 275 + 90) = (587.5, 365) before design scaling.
        const Vec2 at{(style.stickerBase.x + style.stickerSpan.x * a) * DesignScaleX(),
                      (style.stickerBase.y + style.stickerSpan.y * b) * DesignScaleY()};
        Sprite* sticker =
            createSprite(this, getFormatedString(kStickerItemPattern, index + 1), at, style.stickerZ);
        // Tags grow with age, so a higher tag means a newer sticker.
        sticker->setTag(nextStickerTag++);
        break;
    }
    case PatternCategory:
        patternOverlay->setOpacity(255);
        patternOverlay->setTexture(getFormatedString(kPatternPattern, index + 1));
        break;
    case EyelashCategory:
        eyelashSprite->setOpacity(255);
        eyelashSprite->setColor(EyelashColors[i]);
        // Kept for the eye-shadow report, which picks the chair's closed-eyes image by it.
        eyelashIndex = index;
        break;
    default:
        break;
    }
}

// --- 5. Category switch and page turns ---------------------------------------------------------

void PaintPopup::MainPanelAction()
{
    // A tap on the category already shown changes nothing, and its items are not shifted a second
    // time.
    if (activeCategory == shownCategory) return;
    shownCategory = activeCategory;
    // Painting belongs to the colour category, which switches it on again below.
    canPaint = false;
    for (int category = ColourCategory; category <= EyelashCategory; ++category) {
        Items* items = itemsOf(category);
        if (!items) continue;
        // The test on x leaves out items that are already shifted away, as hideShifted() must not
        // run on them again.
        for (Sprite* item : *items)
            if (item->getPositionX() > 0.0f) item->runAction(hideShifted());
    }
    switch (shownCategory) {
    case ColourCategory:
        playLine(style.colourLine);
        canPaint = true;
        break;
    case StickerCategory:
        if (engine::Random::arc4random() % 2u == 0) playLine(Sfx::kStickerLine);
        break;
    case PatternCategory:
        // The eye-shadow style has no pattern line and stays silent here.
        if (style.patternLine) playLine(style.patternLine);
        break;
    case EyelashCategory:
        playLine(Sfx::kEyelashLine);
        break;
    default:
        break;
    }
    // The shift does not touch opacity, which holds the page, so a category comes back on the page
    // it was left on.
    if (Items* items = itemsOf(shownCategory))
        for (Sprite* item : *items)
            item->runAction(showShifted());
    updateArrows();
}

void PaintPopup::updateArrows()
{
    if (PagedPanel* pages = pagesOf(shownCategory)) pages->updateArrows();
}

void PaintPopup::NextAction()
{
    HoldTouchOFF(kControlHold);
    // With ten items in pages of five there are just two pages: next means page index 1 and
    // previous index 0.
    if (PagedPanel* pages = pagesOf(shownCategory)) pages->turnTo(1);
    // The eyelash panel opens on the page of the colour panel.
    if (shownCategory == ColourCategory)
        if (PagedPanel* eyelashes = pagesOf(EyelashCategory)) eyelashes->turnTo(1);
}

void PaintPopup::PrevAction()
{
    HoldTouchOFF(kControlHold);
    if (PagedPanel* pages = pagesOf(shownCategory)) pages->turnTo(0);
    if (shownCategory == ColourCategory)
        if (PagedPanel* eyelashes = pagesOf(EyelashCategory)) eyelashes->turnTo(0);
}

// --- 6. Touch moved and ended ------------------------------------------------------------------

void PaintPopup::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    if (isClosed() || touches.empty()) return;
    // While a sticker is held no paint is laid, whatever the number of fingers.
    if (selectedSticker) {
        if (touches.size() == 2 && touchMode == 1)
            turnSticker(touches);
        else if (touches.size() == 1 && touchMode == 1)
            dragSticker(touches.front());
        return;
    }
    if (canPaint) paintStroke(convertToNodeSpace(touches.front()->getLocation()));
}

void PaintPopup::turnSticker(const std::vector<engine::Touch*>& touches)
{
    // The angle comes from the line between the fingers' previous points: first finger straight
    // above the second gives 0 degrees, to its right gives 90.
    const Vec2 p1 = touches[0]->getPreviousLocation();
    const Vec2 p2 = touches[1]->getPreviousLocation();
    const Vec2 c1 = touches[0]->getLocation();
    const Vec2 c2 = touches[1]->getLocation();
    // Clockwise from up, replacing the old rotation.
    selectedSticker->setRotation(std::atan2(p1.x - p2.x, p1.y - p2.y) * 57.29578f);
    // Fingers that were at one point give no ratio: the scale stays.
    const float before = distance(p1, p2);
    if (before <= 0.0f) return;
    // Fingers going from 100 to 120 units apart turn scale 1.0 into 1.2.
    const float scale = selectedSticker->getScale() * distance(c1, c2) / before;
    // A scale at or beyond a limit is dropped rather than clamped, so the sticker keeps its last
    // size.
    if (scale > minStickerScale && scale < maxStickerScale) selectedSticker->setScale(scale);
}

void PaintPopup::dragSticker(engine::Touch* touch)
{
    // Moving by the difference keeps the sticker at the same offset from the finger instead of
    // jumping its centre to it.
    const Vec2 delta =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    selectedSticker->setPosition(style.stickerBox.clamp(selectedSticker->getPosition() + delta));
}

// Paints from the last stamped point to `p`, which is in the pop-up's space, and remembers `p` as
// the start of the next piece.
void PaintPopup::paintStroke(const Vec2& p)
{
    if (!style.brushBox.contains(p)) {
        // A finger that leaves the box and comes back elsewhere starts a new stroke, so no line is
        // drawn between the two places.
        strokeRestart = true;
        return;
    }
    if (strokeRestart) {
        strokeRestart = false;
        lastStampPoint = p;
    }
    // The loop must stop before the hand is moved away, or its next step would bring it back.
    paintHintHand->stopAllActions();
    paintHintHand->setPosition(OffscreenPosition);
    // One stamp per unit of length, from the new point back towards the old one.
    const BrushStamps stamps(p, lastStampPoint);
    // lastStampPoint stays as it is here, so very small moves add up until they are long enough to
    // stamp.
    if (stamps.tooShort()) return;

    Sprite* stamp = Sprite::createWithTexture(brushSprite->getTexture());
    // Read anew on each move, so a rainbow stroke changes colour along its way.
    stamp->setColor(brushSprite->getColor());
    stamp->setScale(brushSprite->getScaleX(), brushSprite->getScaleY());
    paintCanvas->begin();
    stamps.forEach([this, stamp](const Vec2& at) {
        brushSprite->setPosition(at);
        stamp->setPosition(at);
        paintCanvas->drawNode(stamp);
    });
    paintCanvas->end();
    engine::Director::getInstance()->getRenderer()->flush();

    // Restarts the rubbing sound at most once every 0.5 s; restarting it on each move would chop
    // it up.
    if (!rubBusy) {
        rubBusy = true;
        scheduleOnce([this](float) { setIsRub(); }, kRubGuard, "setIsRub");
        engine::SimpleAudioEngine::getInstance()->stopEffect(rubSoundId);
        rubSoundId = playOnce(Sfx::kRub);
    }
    lastStampPoint = p;
}

// Any lifted finger lets go of the sticker, even if another one is still down.
void PaintPopup::onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*)
{
    if (isClosed()) return;
    engine::SimpleAudioEngine::getInstance()->stopEffect(rubSoundId);
    releaseSticker();
}

// Also correct with no sticker held: it then just resets the mode.
void PaintPopup::releaseSticker()
{
    if (selectedSticker) {
        if (style.pickedStickerBlinks) {
            selectedSticker->stopAllActions();
            // The blink may have stopped on its grey tint, which would otherwise stay on the
            // sticker and in the picture.
            selectedSticker->setColor(engine::Color3B::WHITE);
        }
        selectedSticker->setLocalZOrder(style.stickerZ);
    }
    selectedSticker = nullptr;
    touchMode = 0;
}

// --- 7. Done -----------------------------------------------------------------------------------

std::string PaintPopup::picturePath() const
{
    // The name is fixed for each pop-up, so a new picture replaces the one before it.
    return engine::FileUtils::getInstance()->getWritablePath() + style.fileName;
}

// The picture is rewritten under the same path. A texture still cached for that path would show
// the old picture, so the cache is emptied before a new one is written.
void PaintPopup::emptyTextureCache()
{
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

void PaintPopup::ViewEnd()
{
    // Done before the closing action starts, while the pop-up still has its full size.
    TakePhotoForParent();
    setTag(1);
    playOnce(Sfx::kClose);
    runAction(Spawn::create(engine::ScaleTo::create(kCloseSeconds, 0.0f),
                            engine::MoveTo::create(kCloseSeconds, closedPosition)));
}

// After a failed save the sprite keeps the image and opacity it had.
void PaintPopup::showPicture(engine::Sprite* sprite, bool saved) const
{
    if (!saved) return;
    sprite->setOpacity(255);
    sprite->setTexture(picturePath());
}

// Draws the finished makeup without the face, the frame or the panels, writes it to the picture
// file and reports to the chair. All of it happens within this call.
void PaintPopup::TakePhotoForParent()
{
    emptyTextureCache();
    const engine::Size win = winSize();
    auto* snapshot = engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    snapshot->setPosition(winCentre());
    addChild(snapshot, kSnapshotZ);

    // What is drawn later covers what came before: lip base, paint, pattern, stickers from oldest
    // to newest, then the lip layers on top.
    snapshot->begin();
    if (lipBase) snapshot->drawNode(lipBase);
    snapshot->drawNode(paintCanvas);
    snapshot->drawNode(patternOverlay);
    for (int tag = 1; tag < nextStickerTag; ++tag)
        if (engine::Node* sticker = getChildByTag(tag)) snapshot->drawNode(sticker);
    if (lipOverlay) {
        // The overlay is enlarged for the picture alone. It is still on screen while the pop-up
        // closes, so its own scale is put back.
        const float sx = lipOverlay->getScaleX();
        const float sy = lipOverlay->getScaleY();
        lipOverlay->setScale(kLipOverlaySnapshotScale);
        snapshot->drawNode(lipOverlay);
        lipOverlay->setScale(sx, sy);
    }
    if (lipHidden) snapshot->drawNode(lipHidden);
    snapshot->end();

    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    // Flushed before saving so that the queued drawing has reached the texture.
    renderer->flush();
    const std::string path = picturePath();
    renderer->flush();
    pictureSaved = snapshot->saveToFile(path, true);
    if (!pictureSaved)
        engine::logf(engine::LogLevel::Warning, "makeup",
                     "%s was not written; the chair keeps the picture it showed", path.c_str());
    // Removed after the save, which reads its pixels.
    removeChild(snapshot, true);

    // Comes last because the chair loads the file just written. Under a parent that is not a
    // Phase8 the picture is written but nothing is reported.
    if (auto* chair = dynamic_cast<Phase8*>(getParent())) reportToChair(chair, pictureSaved);
}
