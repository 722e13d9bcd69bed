// The sandwich maker.
//
// Sections:
//   1. Tables: files, points, scales, voices
//   2. Layer build and the steps' entries
//   3. Touches: picks, drags and placements, drops away from the target

#include "game/honeymoon/SandwichView.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/FadeActions.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/action/Spawn.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/honeymoon/PicnicView.hpp"
#include "game/toolkit/CCSoundAction.hpp"
#include "game/toolkit/CCZorderLocal.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/HintAnimation.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/OpacityFlag.hpp"
#include "game/toolkit/ParticleSetup.hpp"

using engine::Sequence;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

constexpr const char* kScreenName = "nimbrecast : SandwichView";
constexpr const char* kBlackoutFile = "phase6_blacktransperent.png";
constexpr const char* kBackgroundFile = "SW_Bg.png";
constexpr const char* kDropTargetFile = "Indication2.png";
constexpr const char* kPlateFile = "SW_Plate.png";
constexpr const char* kBreadFile = "SW_Bread.png";
constexpr const char* kDoneFile = "SW_DoneSandwitch.png";
constexpr const char* kIngredientPattern = "SW_BreadItem%d.png";
constexpr const char* kPickSound = "ingredient pick.mp3";
constexpr const char* kPutSound = "ingredieant put.mp3";
constexpr const char* kTopSliceVoice = "put other slice on the top of it.mp3";
constexpr const char* kYummyVoice = "looks yummy.mp3";
constexpr const char* kReadyVoice = "Wow! Sandwich is ready.mp3";

// Design points, multiplied by the design ratios; the off-screen offsets are not.
constexpr Vec2 kDropTarget{403.18f, 320.11f};
constexpr Vec2 kBottomPlate{415, 285};
constexpr Vec2 kBottomSlice{410, 310};
// The plate slides to this same point twice: first along with the ingredients, then again along
// with the top slice, after leaving to the right in between.
constexpr Vec2 kIngredientPlateHome{765, 515};
constexpr Vec2 kTopSliceHome{805, 567};
constexpr Vec2 kTopSlicePlace{410, 350};
constexpr Vec2 kBurstPoint{406.18f, 323.1f};
constexpr Vec2 kServingPlate{590, 375};
constexpr std::array<Vec2, 2> kFinishedPoints = {{{677.73f, 514.79f}, {441.12f, 382}}};
constexpr float kEntryOffset = 10000;  // the plate, the slice and the ingredients wait this far right
constexpr float kPlateLeaves = 1000;   // and leave this far right
constexpr float kBackgroundScaleX = 1.25f;
constexpr float kServingPlateScale = 1.5f;
// Added to the touch's y for both ingredients and slice, and not multiplied by the design ratio: a
// touch at y 300 holds the piece at y 340, above the finger.
constexpr float kHeldRaise = 40;

// Each ingredient: its home on the plate, its scale there, where it is placed and its scale
// placed, and its first-pick line (ingredients 2 and 3 share one).
struct IngredientRow {
    Vec2 home;
    float scale;
    Vec2 place;
    float placedScale;
    const char* voice;
};
// Row order is the ingredient number minus one, and it ties together the image file, the home
// point and the voice flag. The first row rests at scale 0.8 and grows to 1.1 while it moves to
// (401.18, 315.11).
constexpr std::array<IngredientRow, SandwichView::kIngredientCount> kIngredientRows = {{
    {{739.63f, 617.62f}, 0.8f, {401.18f, 315.11f}, 1.1f, "wow! salad.mp3"},
    {{880.4f, 644.57f}, 1.0f, {358.25f, 359.04f}, 1.0f, "add some tomatos.mp3"},
    {{912.34f, 582.67f}, 1.0f, {455.09f, 286.16f}, 1.0f, "add some tomatos.mp3"},
    {{878.4f, 495.82f}, 0.8f, {404.18f, 323.1f}, 0.8f, "add meat.mp3"},
    {{761.59f, 489.83f}, 0.8f, {409.17f, 320.11f}, 1.0f, "some cheese please.mp3"},
}};
// The ingredients whose first-pick line is one (indices from 0).
constexpr std::size_t kSharedVoiceA = 1;
constexpr std::size_t kSharedVoiceB = 2;

// Opacity states.
constexpr std::uint8_t kTopPlaced = 253;

// Timings (seconds).
constexpr float kOpeningLock = 1.0f;
// Equal to kOpeningLock, so the first touches are accepted just as the ingredients reach the
// plate. Lengthen one and the other has to follow.
constexpr float kSlideIn = 1.0f;
constexpr float kPlaceSeconds = 0.3f;
constexpr float kPutSeconds = 1.0f;
constexpr float kBurstDelay = 0.02f;
constexpr float kHomeSeconds = 0.5f;
// Equal to kHomeSeconds: a missed ingredient is back at its home point when touches are taken
// again.
constexpr float kDropLock = 0.5f;
constexpr float kBlackoutIn = 0.5f;
constexpr float kReadyAfter = 1.0f;
// Counted from the end of kReadyAfter, so the layer starts to leave 1.0 + 2.5 = 3.5 s into the
// last step. kCoverDelay and kKissViewAfter count from the start of that step instead.
constexpr float kLayerLeavesAfter = 2.5f;
constexpr float kLayerFade = 0.5f;
constexpr float kLayerScale = 0.25f;
constexpr float kCoverDelay = 4.0f;
constexpr float kCoverFade = 0.5f;
constexpr float kKissViewAfter = 6.25f;
constexpr float kBlackoutOutDelay = 0.15f;
constexpr float kBlackoutOut = 0.5f;
constexpr float kKeyBackDelay = 1.0f;

// Z orders inside itemsLayer. A dragged piece rises above the resting ones at 2, and the slice at
// 10 also passes over an ingredient at 5.
constexpr int kHeldIngredientZ = 5;
constexpr int kHeldSliceZ = 10;
constexpr int kRestingZ = 2;

// The offset is added after scaling. With a design ratio of 1, the plate's home x of 765 becomes
// 10765 for the wait before entry and 1765 for the exit.
Vec2 offRight(const Vec2& p, float by) { return {p.x * DesignScaleX() + by, p.y * DesignScaleY()}; }

// Builds a new action on each call, because one action object cannot be shared by sequences
// running on different nodes.
engine::FiniteTimeAction* putSound() { return CCSoundAction::create(kPutSound, kPutSeconds, 0); }

}  // namespace

// --- 2. Layer build and the steps' entries -----------------------------------------------------

bool SandwichView::init()
{
    if (!ActivityLayer::init()) return false;
    announceScreen(kScreenName);
    // EnterItems, called near the end of init, chooses its branch by this value, so it has to be
    // set before that call.
    SandwichStep = kIngredients;
    PlacedIngredientCount = 0;

    particleLayer = ParticleSetup::create();
    addChild(particleLayer, 1000);
    hintLayer = HintAnimation::create();
    addChild(hintLayer, 1000);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // A child of this layer rather than of itemsLayer, with a z above the particles and hints at
    // 1000, so at full opacity it hides them as well as the pieces.
    SandwichBlackout = createSprite(this, kBlackoutFile, {win.width / 2, win.height / 2}, 10000);
    SandwichBlackout->setOpacity(0);
    itemsLayer = engine::Layer::create();
    itemsLayer->setPosition({0, 0});
    addChild(itemsLayer);

    background = createSprite(itemsLayer, kBackgroundFile, {win.width / 2, win.height / 2});
    background->setScaleX(kBackgroundScaleX);
    // The drag code uses this sprite for its bounding box: a held piece counts as delivered as
    // soon as the two boxes intersect.
    SandwichDropTarget = createSprite(itemsLayer, kDropTargetFile, designPoint(kDropTarget), -1);
    bottomPlate = createSprite(itemsLayer, kPlateFile, designPoint(kBottomPlate));
    bottomSlice = createSprite(itemsLayer, kBreadFile, designPoint(kBottomSlice));
    finishedSandwiches[0] = createSprite(itemsLayer, kDoneFile, OffscreenPosition, 2);
    ingredientPlate = createSprite(itemsLayer, kPlateFile, offRight(kIngredientPlateHome, kEntryOffset));
    topSlice = createSprite(itemsLayer, kBreadFile, offRight(kTopSliceHome, kEntryOffset));
    finishedSandwiches[1] = createSprite(itemsLayer, kDoneFile, OffscreenPosition, 2);
    servingPlate = createSprite(itemsLayer, kPlateFile, OffscreenPosition);
    servingPlate->setScale(kServingPlateScale);
    for (std::size_t k = 0; k < ingredients.size(); ++k) {
        // Kept because two places move an ingredient here: the opening slide in EnterItems and the
        // return after a miss in ToolTouchEnd. It must be filled before EnterItems runs. File
        // numbers start at 1, so index 0 loads SW_BreadItem1.png.
        IngredientHomePoints[k] = designPoint(kIngredientRows[k].home);
        ingredients[k] =
            createSprite(itemsLayer, getFormatedString(kIngredientPattern, static_cast<int>(k) + 1),
                         offRight(kIngredientRows[k].home, kEntryOffset), 2);
        ingredients[k]->setScale(kIngredientRows[k].scale);
    }
    // The background doubles as the input lock: locked() is true while it runs any action. This
    // delay, the last step's sequence and the half second after a missed ingredient all rely on
    // that, so a decorative action on the background would block touches for as long as it runs.
    background->runAction(engine::DelayTime::create(kOpeningLock));
    applyWideLayout();
    EnterItems();
    addInputListeners(TouchKind::OneByOne, kKeyBackDelay);
    return true;
}

// Finds the picnic two levels up, with one node in between. The result is null while this layer
// has no parent or when the grandparent is of another type, so callers have to test it.
PicnicView* SandwichView::host() const
{
    engine::Node* parent = getParent();
    return parent ? dynamic_cast<PicnicView*>(parent->getParent()) : nullptr;
}

// Starts whatever step SandwichStep names. init calls it for the first step; afterwards the
// callbacks in placeIngredient and placeTopSlice raise SandwichStep and then call it, in that
// order, or the same step would start again.
void SandwichView::EnterItems()
{
    if (SandwichStep == kIngredients) {
        ingredientPlate->runAction(engine::MoveTo::create(kSlideIn, designPoint(kIngredientPlateHome)));
        for (std::size_t k = 0; k < ingredients.size(); ++k)
            ingredients[k]->runAction(engine::MoveTo::create(kSlideIn, IngredientHomePoints[k]));
        return;
    }
    // The plate comes back from its exit point, 1000 to the right, while the slice covers its
    // 10000 in the same second, so both arrive together.
    if (SandwichStep == kTopSliceStep) {
        ingredientPlate->runAction(engine::MoveTo::create(kSlideIn, designPoint(kIngredientPlateHome)));
        topSlice->runAction(engine::MoveTo::create(kSlideIn, designPoint(kTopSliceHome)));
        return;
    }
    // Reached with the blackout at full opacity, so the pieces can jump to new positions without
    // the swap being seen.
    for (engine::Sprite* piece : {bottomSlice, bottomPlate, topSlice, ingredientPlate})
        piece->setPosition(OffscreenPosition);
    for (engine::Sprite* ingredient : ingredients)
        ingredient->setPosition(OffscreenPosition);
    servingPlate->setPosition(designPoint(kServingPlate));
    for (std::size_t i = 0; i < finishedSandwiches.size(); ++i)
        finishedSandwiches[i]->setPosition(designPoint(kFinishedPoints[i]));
    // Running this on the background also keeps touches locked for its 3.5 s. The burst and the
    // voice come at 1.0 s, after the blackout has cleared at 0.65 s.
    background->runAction(Sequence::create(
        engine::DelayTime::create(kReadyAfter), engine::CallFunc::create([this] {
            particleLayer->ResetParticle(true, designPoint(kBurstPoint), kBurstDelay, 1, true);
            playVoice(kReadyVoice);
        }),
        engine::DelayTime::create(kLayerLeavesAfter), engine::CallFunc::create([this] {
            // Begins at 3.5 s and takes 0.5 + 0.25 s, so the layer goes off screen at 4.25 s,
            // while the picnic's cover is fading in from 4.0 to 4.5 s.
            runAction(Sequence::create(engine::FadeIn::create(kLayerFade),
                                       engine::ScaleTo::create(kLayerScale, 1.0f),
                                       engine::Place::create(OffscreenPosition)));
        })));
    // Without a host the layer still plays its own ending, but there is no cover fade and no
    // hand-over to the kiss.
    if (PicnicView* picnic = host()) {
        if (picnic->PicnicCouple2) picnic->PicnicCouple2->setAnimation(0, "Eating", true);
        picnic->PicnicCover->runAction(Sequence::create(engine::DelayTime::create(kCoverDelay),
                                                        engine::FadeIn::create(kCoverFade),
                                                        engine::FadeOut::create(kCoverFade)));
        // Scheduled on the picnic, not on this layer. The cover has faded out by 5.0 s, which
        // leaves 1.25 s of the eating couple before the hand-over.
        picnic->scheduleKissView(kKissViewAfter);
    }
    SandwichBlackout->runAction(Sequence::create(engine::DelayTime::create(kBlackoutOutDelay),
                                                 engine::FadeTo::create(kBlackoutOut, 0)));
}

// Stops the previous spoken line before starting the next, so two lines do not talk over each
// other. Pick and put sounds bypass this method and leave a running line alone.
void SandwichView::playVoice(const char* file)
{
    auto* audio = engine::SimpleAudioEngine::getInstance();
    audio->stopEffect(SandwichVoiceId);
    SandwichVoiceId = audio->playEffect(file);
}

void SandwichView::setHostButtonsVisible(bool visible) const
{
    if (PicnicView* picnic = host()) picnic->setSettingButtonsVisible(visible);
}

// --- 3. Touches --------------------------------------------------------------------------------

bool SandwichView::locked() const
{
    // Hidden by the host (scale 0) the layer takes nothing; nor while the background is busy.
    return getScaleX() == 0.0f || getScaleY() == 0.0f || background->getNumberOfRunningActions() != 0;
}

// Stores the touch and returns it in itemsLayer's space, the space in which the pieces' positions
// and bounding boxes are expressed. The touch handlers call it before testing the lock, so the
// stored point stays current during locked periods too.
Vec2 SandwichView::itemsPoint(const engine::Touch* touch)
{
    storeTouchPoint(touch);
    return itemsLayer->convertToNodeSpace(touch->getLocation());
}

// Returns true on each path, even when locked or when nothing is hit. At most one piece is picked
// per touch.
bool SandwichView::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    const Vec2 point = itemsPoint(touch);
    if (locked()) return true;
    // Index order decides between overlapping ingredients: the lower index wins, whichever is
    // drawn on top. The top slice is tried only when no ingredient was taken.
    for (std::size_t k = 0; k < ingredients.size(); ++k)
        if (pickIngredient(k, point)) return true;
    if (contains(topSlice, point) && topSlice->getOpacity() == kUsableOpacity) pickTopSlice(point);
    return true;
}

// Returns true only if the ingredient was taken. A placed one has kMarkedOpacity and fails the
// test, so it cannot be lifted off the bread. Picking leaves the opacity alone; the held number
// alone tells the move handler what to drag.
bool SandwichView::pickIngredient(std::size_t k, const Vec2& point)
{
    engine::Sprite* ingredient = ingredients[k];
    if (!contains(ingredient, point) || ingredient->getOpacity() != kUsableOpacity) return false;
    // Held numbers start at 1 because 0 means that nothing is held: index 0 is stored as 1, and
    // the move and end handlers subtract 1 again.
    SandwichHeldPiece = static_cast<int>(k) + 1;
    ingredient->setPosition({point.x, point.y + kHeldRaise});
    engine::SimpleAudioEngine::getInstance()->playEffect(kPickSound);
    hintLayer->RoundHint(designPoint(kDropTarget), 0);
    if (!IngredientVoiceSaid[k]) {
        playVoice(kIngredientRows[k].voice);
        IngredientVoiceSaid[k] = true;
        // Picking ingredient 2 first silences ingredient 3 as well, and the other way round, so
        // their common line is heard once.
        if (k == kSharedVoiceA || k == kSharedVoiceB) {
            IngredientVoiceSaid[kSharedVoiceA] = true;
            IngredientVoiceSaid[kSharedVoiceB] = true;
        }
    }
    return true;
}

void SandwichView::pickTopSlice(const Vec2& point)
{
    if (!TopSliceVoiceSaid) {
        playVoice(kTopSliceVoice);
        TopSliceVoiceSaid = true;
    }
    // For the slice, kMarkedOpacity means "being dragged", unlike for ingredients, where it means
    // "placed". onTouchesMoved follows the slice by this opacity, not by SandwichHeldPiece.
    topSlice->setOpacity(kMarkedOpacity);
    topSlice->setPosition({point.x, point.y + kHeldRaise});
    engine::SimpleAudioEngine::getInstance()->playEffect(kPickSound);
    SandwichHeldPiece = kTopSlice;
    hintLayer->RoundHint(designPoint(kDropTarget), 0);
}

// Moves the held piece and places it during the drag, on first contact with the target, without
// waiting for the finger to lift. A touch end that still finds a piece held is therefore a miss.
void SandwichView::onTouchesMoved(engine::Touch* touch, engine::Event*)
{
    const Vec2 point = itemsPoint(touch);
    if (locked()) return;
    const Vec2 held{point.x, point.y + kHeldRaise};
    if (SandwichHeldPiece >= 1 && SandwichHeldPiece <= kIngredientCount) {
        const auto k = static_cast<std::size_t>(SandwichHeldPiece - 1);
        setHostButtonsVisible(false);
        // Set on every move, not just at the pick: the return sequence of an earlier miss can
        // still lower the piece to kRestingZ during a new drag, and the next move raises it again.
        ingredients[k]->setLocalZOrder(kHeldIngredientZ);
        ingredients[k]->setPosition(held);
        if (ingredients[k]->getBoundingBox().intersectsRect(SandwichDropTarget->getBoundingBox()))
            placeIngredient(k);
    }
    if (topSlice->getOpacity() == kMarkedOpacity) {
        setHostButtonsVisible(false);
        topSlice->setLocalZOrder(kHeldSliceZ);
        topSlice->setPosition(held);
        if (topSlice->getBoundingBox().intersectsRect(SandwichDropTarget->getBoundingBox())) placeTopSlice();
    }
}

void SandwichView::placeIngredient(std::size_t k)
{
    // Let go at once: the rest of this drag must not place it again.
    SandwichHeldPiece = 0;
    hintLayer->HideRoundHint();
    engine::Sprite* ingredient = ingredients[k];
    // Nothing here sets an ingredient back to kUsableOpacity, so each one is counted once in
    // PlacedIngredientCount.
    ingredient->setOpacity(kMarkedOpacity);
    // Only the last placement gets in here. The step changes after the plate has slid out, because
    // EnterItems starts a new move on the same plate and the two moves must not run together.
    if (++PlacedIngredientCount == kIngredientCount) {
        ingredientPlate->runAction(
            Sequence::create(engine::MoveTo::create(kSlideIn, offRight(kIngredientPlateHome, kPlateLeaves)),
                             engine::CallFunc::create([this] {
                                 ++SandwichStep;
                                 EnterItems();
                             })));
    }
    particleLayer->ResetParticle(false, designPoint(kBurstPoint), kBurstDelay, 1, true);
    ingredient->runAction(Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kPlaceSeconds, kIngredientRows[k].placedScale),
                              engine::MoveTo::create(kPlaceSeconds, designPoint(kIngredientRows[k].place))),
        putSound()));
}

// Chains the end of the sandwich: the plate leaves in 1.0 s, the blackout closes in 0.5 s, and the
// last step starts 1.5 s after contact. The slice settles in 0.3 s, well before EnterItems moves
// it off screen.
void SandwichView::placeTopSlice()
{
    SandwichHeldPiece = 0;
    particleLayer->ResetParticle(false, designPoint(kBurstPoint), kBurstDelay, 1, true);
    ingredientPlate->runAction(
        Sequence::create(engine::MoveTo::create(kSlideIn, offRight(kIngredientPlateHome, kPlateLeaves)),
                         engine::CallFunc::create([this] {
                             SandwichBlackout->runAction(Sequence::create(
                                 engine::FadeTo::create(kBlackoutIn, 255), engine::CallFunc::create([this] {
                                     playVoice(kYummyVoice);
                                     ++SandwichStep;
                                     EnterItems();
                                 })));
                         })));
    hintLayer->HideRoundHint();
    // A third state, which must differ from both kUsableOpacity and kMarkedOpacity: the slice can
    // then be neither picked again nor dragged on by the rest of this touch.
    topSlice->setOpacity(kTopPlaced);
    topSlice->runAction(Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kPlaceSeconds, 1.0f),
                              engine::MoveTo::create(kPlaceSeconds, designPoint(kTopSlicePlace))),
        putSound()));
}

void SandwichView::onTouchesEnded(engine::Touch* touch, engine::Event*)
{
    // Called for its storing of the touch point; the returned position is not needed.
    itemsPoint(touch);
    // What the drag hid comes back with every touch end, busy or not.
    setHostButtonsVisible(true);
    if (locked()) return;
    ToolTouchEnd();
}

// Sends a missed piece back to its home. After a placement SandwichHeldPiece is already 0, so
// neither branch runs and the placed piece stays put.
void SandwichView::ToolTouchEnd()
{
    setHostButtonsVisible(true);
    if (SandwichHeldPiece == kTopSlice) {
        // Ends the dragged state; without this the slice would follow the next touch's moves
        // without being picked and would fail the opacity test in onTouchesBegan.
        topSlice->setOpacity(kUsableOpacity);
        topSlice->runAction(Sequence::create(engine::MoveTo::create(kHomeSeconds, designPoint(kTopSliceHome)),
                                             putSound(), CCZorderLocal::create(kRestingZ)));
    } else if (SandwichHeldPiece >= 1 && SandwichHeldPiece <= kIngredientCount) {
        const auto k = static_cast<std::size_t>(SandwichHeldPiece - 1);
        hintLayer->HideRoundHint();
        background->runAction(engine::DelayTime::create(kDropLock));
        // The z order drops last, so the piece stays above the resting ones during its flight
        // home.
        ingredients[k]->runAction(
            Sequence::create(engine::MoveTo::create(kHomeSeconds, IngredientHomePoints[k]), putSound(),
                             CCZorderLocal::create(kRestingZ)));
    }
    SandwichHeldPiece = 0;
}
