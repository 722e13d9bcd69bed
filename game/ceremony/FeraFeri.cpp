// The rounds around the fire.
//
// Sections:
//   1. Tables: buttons, fire, guests, views of the couple, vows, sounds, timings
//   2. Scene build
//   3. Idle queueing and the guests' throws
//   4. Touches: Level, Replay, the vows
//   5. A round: the walks and its end

#include "game/ceremony/FeraFeri.hpp"

#include "engine/action/Animate.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Animation.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/OpacityFlag.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"
#include "game/toolkit/SoundHelpers.hpp"
#include "game/toolkit/replaceWithRoundFade.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

#include <algorithm>
#include <cmath>

using engine::Sequence;
using engine::SkeletonAnimation;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

constexpr const char* kScreenName = "TalvorinPart2 : FeraFeri";
constexpr const char* kRitualVoice =
    "The ritual of seven vows is one of the most significant rituals in the talvorin!.mp3";
constexpr const char* kTapVoice =
    "Tap the button to help the bride and groom to take seven steps together around the holy fire!.mp3";
constexpr float kRitualVoiceDelay = 1.0f;
constexpr float kTapVoiceDelay = 7.0f;
constexpr const char* kMusic = "fera music.mp3";
constexpr float kMusicDelay = 1.0f;
constexpr const char* kOtherButton = "Other button.mp3";
constexpr const char* kVowVoicePattern = "vows%d.mp3";

constexpr const char* kReplayButtonFile = "Replay.png";
constexpr float kLevelButtonX = 60.0f;     // the Level button, placed outward by I5_Width
constexpr float kReplayFromRight = 50.0f;  // x: window width less this, plus I5_Width
constexpr float kReplayY = 623.0f;
constexpr int kButtonZ = 25;

// The fire burns on the front of the fire pit.
constexpr const char* kFlameFrames[] = {"Kund_Fire_1.png", "Kund_Fire_2.png", "Kund_Fire_3.png",
                                        "Kund_Fire_2.png"};
// Measured inside the pit sprite, whose child the flames are, so they stay on the pit wherever the
// stage puts it.
constexpr Vec2 kFlamesInPit{92, 104};
constexpr int kFlamesZ = 6;
constexpr float kFlameFrameSeconds = 0.2f;
constexpr const char* kRosePetals = "RoseParticle1.plist";
constexpr Vec2 kPetalsPoint{512, 768};  // not scaled
constexpr int kPetalsZ = 10;

// clang-format off
constexpr FeraFeri::Guest kGuestBoy{"Boy.json", "Boy.atlas", {321, 303}, {-0.6f, 0.6f}, 0, {421, 653}, {564, 241}};
constexpr FeraFeri::Guest kGuestGirl{"girl.json", "girl.atlas", {694, 291}, {0.65f, 0.65f}, 0, {638, 627}, {419, 221}};
constexpr FeraFeri::Guest kGuestLittleBoy{"Little_boy.json", "Little_boy.atlas", {833, 239}, {0.34f, 0.34f}, 4, {770, 428}, {580, 158}};

// Views 1 to 5 of the groom and the bride; view 0 of each is the stage's row.
constexpr FeraFeri::View kGroomViews[] = {
    {"Cross_R.json",    "Cross_R.atlas",    { 0.5f, 0.5f}, 5, nullptr, 0},
    {"Cross.json",      "Cross.atlas",      { 0.5f, 0.5f}, 7, nullptr, 0},
    {"final_Side.json", "final_Side.atlas", { 0.8f, 0.8f}, 7, nullptr, 0},
    {"Back.json",       "Back.atlas",       { 0.5f, 0.5f}, 6, nullptr, 0},
    {"final_Side.json", "final_Side.atlas", {-0.8f, 0.8f}, 4, nullptr, 0},
};
// Row k belongs to view k + 1. The z changes from view to view (4, 5, 7, 8, 4), so the bride
// passes behind or in front of her surroundings as the walk goes on. Where the animation name is
// nullptr, addView() falls back to the index.
constexpr FeraFeri::View kBrideViews[] = {
    {"Quib new final_Side.json",  "Quib new final_Side.atlas",  {-0.8f, 0.8f}, 4, nullptr, 0},
    {"Quib new final_Front.json", "Quib new final_Front.atlas", {-0.8f, 0.8f}, 5, "Walk",  0},
    {"Quib new final_Side.json",  "Quib new final_Side.atlas",  { 0.8f, 0.8f}, 7, "Walk",  0},
    {"Quib new final_Back.json",  "Quib new final_Back.atlas",  { 0.8f, 0.8f}, 8, "Walk",  0},
    {"Quib new final_Side.json",  "Quib new final_Side.atlas",  {-0.8f, 0.8f}, 4, "Walk",  0},
};
// clang-format on
constexpr std::size_t kBrideFrontAnimation = 1;  // the bride's front view starts its second animation

constexpr const char* kVowButtonFile = "VowsBackbutton.png";
constexpr const char* kVowImagePattern = "FF_Vow_%d.png";
constexpr Vec2 kVowButtonDesign{949, 572};  // x plus I5_Width
constexpr int kVowZ = 15;
constexpr float kVowSlideWait = 0.3f;
constexpr float kVowSlideSeconds = 0.3f;
constexpr Vec2 kVowSlide{500, 0};      // not scaled
// Used only by the slide back in EndVowRound(). The first slide out starts from kVowButtonDesign,
// so with a ratio of 1 and I5_Width 0 the button stands at 949 before the first round and at 950
// before the later ones.
constexpr float kVowReturnX = 950.0f;  // x plus 1.06 x I5_Width
constexpr float kVowReturnWidthFactor = 1.06f;
constexpr float kVowReturnSeconds = 0.3f;

constexpr const char* kFlowerFile = "YellowFlower.png";
constexpr int kFlowerZ = 10;
constexpr float kFlowerSmallest = 0.3f;
constexpr float kFlowerScaleRange = 0.2f;
constexpr float kFlowerFlight = 1.0f;
constexpr float kFlowerJumpHeight = 100.0f;
// Sends the flower off shortly before the guest's current animation ends: one of 2.2 s gives a
// delay of 2 s.
constexpr float kThrowDelayDivisor = 1.1f;

constexpr float kReplayFade = 1.0f;
constexpr float kPressHalf = 0.2f;
constexpr float kReplayWait = 0.2f;
constexpr Vec2 kCompletionBurst{512, 384};

// The idle queries, the queued idles and getCurrent() in throwPendingFlower() have to name the
// same track. If the guests' idles moved to another one, no current entry would be found there and
// no flower would fly.
constexpr int kIdleTrack = 1;

engine::FiniteTimeAction* pressBounce()
{
    return Sequence::create(engine::ScaleTo::create(kPressHalf, 0.9f),
                            engine::ScaleTo::create(kPressHalf, 1.0f));
}

// The two scale axes are set apart because a table row may mirror the figure with a negative x
// while y stays positive, as in {-0.8, 0.8}. Either way the animation loops, since a walking view
// gets no idles from RandomAnimation().
SkeletonAnimation* addView(engine::Node* parent, const FeraFeri::View& view, const Vec2& position)
{
    SkeletonAnimation* skel = createSkeletonAnimation(parent, view.json, view.atlas, 1.0f, position, view.z);
    skel->setScaleX(view.scale.x);
    skel->setScaleY(view.scale.y);
    if (view.animation)
        skel->setAnimation(kIdleTrack, view.animation, true);
    else
        WeddingStagePieces::playListedAnimation(skel, view.animationIndex, true);
    return skel;
}

constexpr float kKeyBackDelay = 1.0f;

}  // namespace

// The timing points need not be the points walked. The groom's third step moves 250 units but is
// timed on 280, so at design ratios of 1 it takes 280 x 0.025 + 0.4 = 7.4 s. A negative extra must
// stay smaller than the distance part: his last step has 4.57 - 0.5 = 4.07 s.
float FeraFeri::WalkDuration(const WalkStep& step)
{
    return designPoint(step.timingFrom).distance(designPoint(step.timingTo)) * kWalkPace + step.extra;
}

// --- 2. Scene build ----------------------------------------------------------------------------

engine::Scene* FeraFeri::createScene() { return sceneWithLayer<FeraFeri>(); }

bool FeraFeri::init()
{
    if (!ActivityLayer::init()) return false;
    announceScreen(kScreenName);
    buildButtons();
    stage.add(this, {1, 2, 3, 4, 5, 6, 7, 8, 9, WeddingStagePieces::kFirePitFrontRow});
    // Needs the pit front row from the stage.add() call above, because the flames become a child
    // of that sprite.
    buildFire();
    stage.add(this, {11, 12, WeddingStagePieces::kPanditRow});
    panditSkeleton = stage.skeleton(WeddingStagePieces::kPanditRow);
    WeddingStagePieces::playListedAnimation(panditSkeleton, 0, true);
    panditIdles = {"Idle", "Idle_EB", "Random", "Random_2", "Random_3"};
    buildGuests();
    buildCouple();
    buildVowButton();

    addInputListeners(TouchKind::OneByOne, kKeyBackDelay);
    // From its first call RandomAnimation() uses the front views, the pandit, the guests, the vow
    // button and the idle lists without null checks, so all the build steps have to come before
    // it.
    schedule(&FeraFeri::RandomAnimation);
    applyWideLayout();
    PlayVocal(this, kRitualVoiceDelay, kRitualVoice);
    PlayVocal(this, kTapVoiceDelay, kTapVoice);
    // Runs on the layer itself, so stopping the layer's actions before the second is over would
    // also cancel the music.
    runAction(Sequence::create(engine::DelayTime::create(kMusicDelay),
                               engine::CallFunc::create([this] { StartFeraMusic(); })));
    return true;
}

void FeraFeri::buildButtons()
{
    const float winWidth = engine::Director::getInstance()->getWinSize().width;
    addSettingButtons(
        {.level = levelButtonPoint(kLevelButtonX), .levelZ = kButtonZ, .nextZ = kButtonZ, .backZ = kButtonZ});
    replayButton = createSprite(
        this, kReplayButtonFile,
        {winWidth - kReplayFromRight + static_cast<float>(I5_Width), kReplayY * DesignScaleY()}, kButtonZ);
    // Scale 0 hides the button and is also the mark that it is not yet offered: onTouchesBegan()
    // tests for it, and EndVowRound() sets 1 after the last vow.
    replayButton->setScale(0.0f);
}

void FeraFeri::buildFire()
{
    engine::Sprite* pitFront = stage.sprite(WeddingStagePieces::kFirePitFrontRow);
    fireFlames = createSprite(pitFront, kFlameFrames[0], designPoint(kFlamesInPit), kFlamesZ);
    // The frame list goes up and comes back (1, 2, 3, 2), so the loop has no jump from the third
    // picture to the first. One turn takes 4 x 0.2 = 0.8 s.
    auto* animation = engine::Animation::create();
    for (const char* frame : kFlameFrames)
        animation->addSpriteFrameWithFile(frame);
    animation->setDelayPerUnit(kFlameFrameSeconds);
    fireFlames->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));

    // The loop variable is a reference to the pointer, so the assignment fills roseEmitters
    // itself. StartFera() and EndVowRound() then use both entries unchecked.
    for (engine::ParticleSystem*& petals : roseEmitters)
        petals = AddParticle(this, kRosePetals, kPetalsPoint, true, false, kPetalsZ);
}

void FeraFeri::buildGuests()
{
    guestIdles = {"Idle", "Idle_EB"};
    // Pairs the address of each member with its table row, so one loop body can build a guest and
    // store it in the right member. throwPendingFlower() later needs the same row for the flower's
    // path.
    for (auto [member, row] : {std::pair{&guestBoy, &kGuestBoy}, std::pair{&guestGirl, &kGuestGirl},
                               std::pair{&guestLittleBoy, &kGuestLittleBoy}}) {
        SkeletonAnimation* guest =
            createSkeletonAnimation(this, row->json, row->atlas, 1.0f, designPoint(row->position), row->z);
        guest->setScaleX(row->scale.x);
        guest->setScaleY(row->scale.y);
        WeddingStagePieces::playListedAnimation(guest, 0, true);
        *member = guest;
    }
}

// Entry 0 of each view array is the stage's own front figure; entries 1 to 5 are the walking views
// built here. Only the front figures get idles queued, and RandomAnimation() reads three entries
// of each list, so both lists must keep at least three.
void FeraFeri::buildCouple()
{
    stage.add(this, WeddingStagePieces::kGroomRow);
    groomViews[0] = stage.skeleton(WeddingStagePieces::kGroomRow);
    WeddingStagePieces::playListedAnimation(groomViews[0], 0, true);
    groomIdles = {"Idle", "Idle_EB", "Idle"};

    stage.add(this, WeddingStagePieces::kBrideRow);
    brideViews[0] = stage.skeleton(WeddingStagePieces::kBrideRow);
    WeddingStagePieces::playListedAnimation(brideViews[0], kBrideFrontAnimation, true);
    brideIdles = {"Idle", "Idle_EB", "Idle"};

    // Each hidden view waits where its first step will place it.
    for (std::size_t i = 1; i < kViewCount; ++i) {
        // View i uses row i - 1 of both tables, as view 0 comes from the stage: i = 3 takes the
        // third bride row and the start (672, 101). walkStep() sets the position again whenever it
        // shows a view.
        brideViews[i] = addView(this, kBrideViews[i - 1], designPoint(kBrideRoundWalk[i - 1].start));
        brideViews[i]->setVisible(false);
    }
    for (std::size_t i = 1; i < kViewCount; ++i) {
        groomViews[i] = addView(this, kGroomViews[i - 1], designPoint(kGroomRoundWalk[i - 1].start));
        groomViews[i]->setVisible(false);
    }
}

void FeraFeri::buildVowButton()
{
    vowButton = createSprite(this, kVowButtonFile,
                             {kVowButtonDesign.x * DesignScaleX() + static_cast<float>(I5_Width),
                              kVowButtonDesign.y * DesignScaleY()},
                             kVowZ);
    const engine::Size size = vowButton->getContentSize();
    for (std::size_t k = 0; k < kVowCount; ++k) {
        // The images are children of the button, so they slide out and back with it, and their
        // boxes lie in the button's space. The files count from 1 and the array from 0, hence k +
        // 1.
        vowImages[k] = createSprite(vowButton, getFormatedString(kVowImagePattern, static_cast<int>(k + 1)),
                                    Vec2(size.width / 2.0f, size.height / 2.0f), kVowZ);
        vowImages[k]->setVisible(k == 0);
    }
}

void FeraFeri::StartFeraMusic()
{
    engine::SimpleAudioEngine::getInstance()->playBackgroundMusic(kMusic, true);
}

// --- 3. Idle queueing and the guests' throws ---------------------------------------------------

bool FeraFeri::roundRunning() const { return vowButton->getOpacity() != kUsableOpacity; }

// Each figure is asked separately whether it wants more animations, so their idles drift apart.
// For every guest, queueing comes before the throw check, so a throw marked in this frame can
// already send its flower in the same frame.
void FeraFeri::RandomAnimation(float)
{
    if (WantsIdleAnimations(brideViews[0], kIdleTrack))
        QueueAnimations(brideViews[0], kIdleTrack, {brideIdles[0], brideIdles[1], brideIdles[2]});
    if (WantsIdleAnimations(groomViews[0], kIdleTrack))
        QueueAnimations(groomViews[0], kIdleTrack, {groomIdles[0], groomIdles[1], groomIdles[2]});
    if (WantsIdleAnimations(panditSkeleton, kIdleTrack)) {
        // During a round one of the entries 2 to 4 is drawn, as the remainder is 0, 1 or 2;
        // outside a round the first two entries play in order. The list therefore has to keep its
        // five entries in this order.
        if (roundRunning())
            QueueAnimations(panditSkeleton, kIdleTrack, {panditIdles[2 + engine::Random::arc4random() % 3]});
        else
            QueueAnimations(panditSkeleton, kIdleTrack, {panditIdles[0], panditIdles[1]});
    }
    queueGuestIdles(guestGirl, false);
    queueGuestIdles(guestBoy, true);
    throwPendingFlower(guestBoy, kGuestBoy);
    throwPendingFlower(guestGirl, kGuestGirl);
    queueGuestIdles(guestLittleBoy, false);
    throwPendingFlower(guestLittleBoy, kGuestLittleBoy);
}

void FeraFeri::queueGuestIdles(SkeletonAnimation* guest, bool idleAfterThrow)
{
    if (!WantsIdleAnimations(guest, kIdleTrack)) return;
    if (roundRunning() && engine::Random::arc4random() % 2 == 1) {
        // The mark is a flag and not a counter: if a second throw is queued before the first
        // flower has left, the two share one flower.
        guest->setOpacity(kMarkedOpacity);
        if (idleAfterThrow)
            QueueAnimations(guest, kIdleTrack, {"Random", guestIdles[0]});
        else
            QueueAnimations(guest, kIdleTrack, {"Random"});
        return;
    }
    QueueAnimations(guest, kIdleTrack, {guestIdles[engine::Random::arc4random() % 2], guestIdles[0]});
}

// While "Random" itself is playing the flower waits, since the delay is taken from the animation
// playing now. A throw still pending when the round ends is carried out all the same, because the
// round is not checked here.
void FeraFeri::throwPendingFlower(SkeletonAnimation* guest, const Guest& row)
{
    const engine::TrackEntry* current = guest->getCurrent(kIdleTrack);
    if (!current || guest->getOpacity() != kMarkedOpacity || current->getAnimationName() == "Random") return;
    addFlower(current->getDuration() / kThrowDelayDivisor, row.flowerFrom, row.flowerTo);
    // Clears the mark at once; otherwise this per-frame call would add another flower in each
    // frame.
    guest->setOpacity(kUsableOpacity);
}

// The flower exists from the call on but stays hidden until the delay is over. It removes itself
// after the jump, so thrown flowers do not pile up in the layer.
void FeraFeri::addFlower(float delay, const Vec2& from, const Vec2& to)
{
    engine::Sprite* flower = createSprite(this, kFlowerFile, designPoint(from), kFlowerZ);
    flower->setVisible(false);
    // Maps the 32-bit draw to 0 to 1, both ends included, so the scale runs from 0.3 to 0.5; a
    // draw of 0.5 gives 0.4.
    const auto draw = static_cast<double>(engine::Random::arc4random()) / 4294967295.0;
    flower->setScale(kFlowerSmallest + kFlowerScaleRange * static_cast<float>(draw));
    flower->runAction(
        Sequence::create(engine::DelayTime::create(delay), engine::Show::create(),
                         engine::JumpTo::create(kFlowerFlight, designPoint(to), kFlowerJumpHeight, 1),
                         engine::RemoveSelf::create()));
}

// --- 4. Touches --------------------------------------------------------------------------------

bool FeraFeri::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    const Vec2 point = storeTouchPoint(touch);
    if (contains(levelButton, point)) {
        leaveToLevelMap(levelButton);
        return true;
    }
    if (contains(nextButton, point) || contains(backButton, point)) return true;  // parked
    // At scale 0 the button cannot be hit, not even on the one point its empty box covers.
    if (replayButton->getScaleX() != 0.0f && contains(replayButton, point)) {
        pressReplay();
        return true;
    }
    // The point is in the layer's space but the image boxes are in the button's, so it goes
    // through world space first. This also keeps the test right wherever the button has slid to.
    const Vec2 inButton = vowButton->convertToNodeSpace(convertToWorldSpace(point));
    for (std::size_t k = 0; k < kVowCount; ++k) {
        // At most one image is visible, the next vow to take. After the fourth vow none is, so the
        // button answers no more taps.
        if (vowImages[k]->isVisible() && contains(vowImages[k], inButton)) {
            tapVow(k + 1);
            break;
        }
    }
    return true;
}

void FeraFeri::pressReplay()
{
    stopAllActions();
    // Must come before the button sound, which would otherwise be cut off too.
    engine::SimpleAudioEngine::getInstance()->stopAllEffects();
    playSound(kOtherButton);
    // Keeps a second tap from starting another scene change during the 0.6 s of bounce and wait.
    disableInput();
    replayButton->runAction(Sequence::create(pressBounce(), engine::DelayTime::create(kReplayWait),
                                             engine::CallFunc::create([this] { ReplayRounds(); })));
}

void FeraFeri::ReplayRounds() { replaceWithRoundFade(createScene(), kReplayFade); }

// Takes the vow number from 1, while the image array starts at 0. The round itself starts only in
// BeginVowRound(), once the button has slid out.
void FeraFeri::tapVow(std::size_t vow)
{
    engine::Sprite* image = vowImages[vow - 1];
    playSound(kOtherButton);
    TapEffect(image);
    // Touches stay off for the 0.6 s of wait and slide, so the same vow cannot be tapped twice.
    // BeginVowRound() turns touch and the back key on again, which leaves the Level button usable
    // while the couple walks.
    disableInput();
    // Records the vow as taken; EndVowRound() counts these marks to find out whether the last
    // round is over.
    image->setOpacity(kMarkedOpacity);
    playSound(getFormatedString(kVowVoicePattern, static_cast<int>(vow)));
    vowButton->runAction(Sequence::create(engine::DelayTime::create(kVowSlideWait),
                                          engine::MoveBy::create(kVowSlideSeconds, kVowSlide),
                                          engine::CallFunc::create([this, vow] { BeginVowRound(vow); })));
}

// --- 5. A round --------------------------------------------------------------------------------

void FeraFeri::BeginVowRound(std::size_t vow)
{
    vowImages[vow - 1]->setVisible(false);
    // With vow counting from 1, this index is already the next image: vow 1 hides entry 0 and
    // shows entry 1. Vow 4 has no successor, and without the test it would read past the array.
    if (vow < kVowCount) vowImages[vow]->setVisible(true);
    vowButton->setOpacity(kMarkedOpacity);
    StartFera();
    EnableTouch();
    EnabledKeyBack(0.0f);
}

void FeraFeri::StartFera()
{
    // Starts the petals afresh, as EndVowRound() stops them after each round.
    for (engine::ParticleSystem* petals : roseEmitters)
        petals->resetSystem();
    groomViews[0]->setVisible(false);
    groomViews[0]->runAction(
        engine::CallFunc::create([this] { walkStep(groomViews, kGroomRoundWalk, 0, false); }));
    // Only the bride's walk carries the flag, so EndVowRound() runs once per round. At design
    // ratios of 1 her steps add up to about 20.4 s and the groom's to about 20.0 s, so he is back
    // in front before she ends the round.
    brideViews[0]->runAction(
        engine::CallFunc::create([this] { walkStep(brideViews, kBrideRoundWalk, 0, true); }));
}

void FeraFeri::walkStep(std::array<SkeletonAnimation*, kViewCount>& views,
                        const std::array<WalkStep, 5>& walk, std::size_t index, bool endsRound)
{
    // Hides what the previous step showed: the front view at index 0, view 2 at index 2, and view
    // 5 at index 5, where no step is left and the front view returns.
    views[index == 0 ? 0 : walk[index - 1].view]->setVisible(false);
    if (index == walk.size()) {
        views[0]->setVisible(true);
        if (endsRound) EndVowRound();
        return;
    }
    const WalkStep& step = walk[index];
    SkeletonAnimation* view = views[step.view];
    view->setVisible(true);
    view->setPosition(designPoint(step.start));
    view->runAction(Sequence::create(engine::MoveTo::create(WalkDuration(step), designPoint(step.target)),
                                     engine::CallFunc::create([this, &views, &walk, index, endsRound] {
                                         // The views and the walk are captured by reference and
                                         // used seconds later, so they have to outlive the action.
                                         // The arrays passed in are members of this layer and
                                         // static tables; a local array would not do.
                                         walkStep(views, walk, index + 1, endsRound);
                                     })));
}

void FeraFeri::EndVowRound()
{
    // Ends roundRunning(), so the pandit goes back to his plain idles and the guests queue no new
    // throws.
    vowButton->setOpacity(kUsableOpacity);
    for (engine::ParticleSystem* petals : roseEmitters)
        petals->stopSystem();
    const bool allTaken = std::all_of(vowImages.begin(), vowImages.end(), [](const engine::Sprite* image) {
        return image->getOpacity() == kMarkedOpacity;
    });
    // After the last vow the button is left where it slid to, and the Replay button appears
    // instead.
    if (allTaken) {
        replayButton->setScale(1.0f);
        addLevelCompletedParticle(this, kCompletionBurst);
        ScaleContinueousEffects(levelButton);
        return;
    }
    // Moves to a fixed point rather than back by kVowSlide, so small differences cannot add up
    // over the rounds.
    vowButton->runAction(engine::MoveTo::create(
        kVowReturnSeconds,
        {kVowReturnX * DesignScaleX() + kVowReturnWidthFactor * static_cast<float>(I5_Width),
         kVowButtonDesign.y * DesignScaleY()}));
}
