// The slush maker.
//
// Sections:
//   1. Tables: files, points, colours, sounds, idles
//   2. Scene build
//   3. Timed steps: the opening line, the idles, the idle reminder
//   4. Touches began: Level, Next, the blender, the glass, the panel
//   5. Touches moved and ended: the glass's drops, the pour handle
//   6. The fill, the panel's turns, serving and completion

#include "game/honeymoon/SlushMaker.hpp"

#include "engine/action/ActionEase.hpp"
#include "engine/action/Animate.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/ProgressActions.hpp"
#include "engine/action/Repeat.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Animation.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/ProgressTimer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/HintAnimation.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/OpacityFlag.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/ParticleSetup.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"
#include "game/toolkit/SoundHelpers.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

#include <algorithm>
#include <string_view>

using engine::Sequence;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

// The screen name that init passes to announceScreen before it builds any node.
constexpr const char* kScreenName = "Vossberyl : SlushMaker";

constexpr const char* kBackgroundFile = "JuiceView_background.png";
constexpr const char* kCharacterJson = "Juice_view.json";
constexpr const char* kCharacterAtlas = "Juice_view.atlas";
constexpr const char* kCounterFile = "JuiceView_stone.png";
constexpr const char* kPanelFile = "Phase5_panel.png";
constexpr const char* kUpArrowFile = "Phase5_up-button.png";
constexpr const char* kDownArrowFile = "Phase5_down button.png";
constexpr const char* kDoneFile = "SettingDone.png";
constexpr const char* kSlotFile = "JuiceView_Backbutton.png";
constexpr const char* kFruitIconPattern = "JuiceView_PanelFruit%d.png";
constexpr const char* kStrawIconPattern = "JuiceView_PanelStraw%d.png";
constexpr const char* kGlassFile = "JuiceView_GlassBackpart.png";
constexpr const char* kPourParticlesFile = "JuicePuring.plist";
constexpr const char* kGlassStrawPattern = "JuiceView_GlassStraw%d.png";
constexpr const char* kGlassJuicePattern = "JuiceView_GlassJuice%d.png";
constexpr const char* kSurfaceFile = "JuiceView_JuiceUppart.png";
constexpr const char* kShadowFile = "Glass_Shedow.png";
constexpr const char* kGlassFrontFile = "JuiceView_GlassUppart.png";
constexpr const char* kJarFruitPattern = "JuiceView_MakerFruit%d.png";
constexpr const char* kBlenderFramePattern = "JuiceView_MakerAnim%d%d.png";
constexpr const char* kBlenderFile = "JuiceView_Maker.png";
constexpr const char* kOnFile = "JuiceMaker_Makeron.png";
constexpr const char* kOffFile = "JuiceMaker_Makeroff.png";
constexpr const char* kHandleFile = "JuiceView_off.png";
constexpr const char* kTapFile = "JuiceView_Makertap.png";

// Sounds, all plain effects.
constexpr const char* kOpeningVoice = "Can I have a healthy juice_.mp3";
constexpr const char* kPourSound = "Juice Pour.mp3";
constexpr const char* kMixerSwitch = "mixer on off.mp3";
constexpr const char* kMixerRun = "mixer run.mp3";
constexpr const char* kSwitchOffVoice = "Switch off the blender.mp3";
constexpr const char* kTakeGlassVoice = "Take the glass for juice.mp3";
constexpr const char* kPickSound = "ingredient pick.mp3";
constexpr const char* kSwitchOnVoice = "Switch on the blender.mp3";
constexpr const char* kServeVoice = "Juice is ready, let's serve.mp3";
constexpr const char* kFillVoice = "Fill the glass with your favourite flavored juice.mp3";
constexpr const char* kStrawVoice = "Select a straw of a cool shape.mp3";
constexpr const char* kDrinkSound = "Drink.mp3";
constexpr const char* kLevelSound = "common pick.mp3";  // TapSound's
constexpr const char* kNextSound = "Tap Button.mp3";    // TapButtonSound's
constexpr std::array<const char*, 3> kIdleVoices = {
    "Hmm... so many varieties, where are you_.mp3",
    "Hey, Juice is yet not ready to serve, come back.mp3",
    "Juices are so healthy, can't wait to taste one.mp3",
};

// The pour colour of each fruit, fruit 1 first.
constexpr std::array<engine::Color3B, SlushMaker::kFruitCount> kJuiceColours = {{
    {255, 45, 65},
    {0, 240, 70},
    {255, 0, 95},
    {50, 80, 240},
    {255, 140, 45},
    {255, 0, 25},
}};

// Design points (multiplied by the design ratios where they are used).
constexpr Vec2 kGlassHome{567, 272};
constexpr Vec2 kGlassTap{292, 272};
constexpr Vec2 kCharacterPosition{760, -220};
constexpr float kCharacterScale = 1.5f;
constexpr float kButtonY = 705;
constexpr float kLevelX = 50;  // less 3 x I5_Width1
constexpr float kNextX = 974;  // plus 3 x I5_Width1
constexpr int kButtonZ = 100;
constexpr float kPanelOut = 500;  // the panel's slide, in x
constexpr float kPanelY = 420;
constexpr float kPanelSlideSeconds = 0.5f;
constexpr float kPanelArrives = 2.0f;
constexpr Vec2 kUpArrowPoint{80, 485};
constexpr Vec2 kDownArrowPoint{80, 25};
constexpr Vec2 kDonePoint{2, 507};
constexpr float kSlotX = 80;
// The ten slots share four rows, repeating every four entries, because the panel pages by four.
// Slot 7 is index 6, so it stands on the second page in the third row, at 204. A new page size
// would need new rows here as well as changes to kSlotPageStyle and to the first-page test in
// buildPanel.
constexpr std::array<float, SlushMaker::kSlotCount> kSlotY = {408, 306, 204, 102, 408,
                                                              306, 204, 102, 408, 306};
// The icon numbers of the fruit panel (slots 7 to 10 repeat fruits 1 to 4 and are never shown).
constexpr std::array<int, SlushMaker::kSlotCount> kFruitIconNumbers = {1, 2, 3, 4, 5, 6, 1, 2, 3, 4};
constexpr Vec2 kStrawPoint{100, 180};
constexpr Vec2 kJuiceFillPoint{71, 113};
constexpr float kSurfaceY = 20;
constexpr float kSurfaceScale = 0.9f;
constexpr Vec2 kShadowPoint{100, 130};
constexpr float kPourParticlesY = 285;
constexpr Vec2 kBlenderPoint{290, 415};
constexpr Vec2 kOnPoint{225, 450};
constexpr Vec2 kOffPoint{360, 450};
constexpr Vec2 kHandlePoint{298.5f, 489.5f};
constexpr Vec2 kFruitBurst{258, 587};
constexpr Vec2 kStrawBurst{645, 279};
constexpr Vec2 kMouthPoint{740, 467};     // as written
constexpr Vec2 kGlassAtMouth{735, 456};   // as written
constexpr Vec2 kGlassDrinking{739, 456};  // as written
constexpr Vec2 kMouthRing{745, 545};      // as written
constexpr Vec2 kSurfaceFirstPoint{64, 10};
// Rise of the juice surface for each percent of fill. It is added unscaled, while the first point
// is multiplied by the design ratios: at 50 percent the surface stands 50 x 1.55 = 77.5 above the
// scaled first point.
constexpr double kSurfaceStep = 1.55;

// Arrow hints: point (design, starred unless said), rotation, delay, direction.
struct ArrowRow {
    Vec2 point;
    bool designScaled;
    float rotation;
    float delay;
    int direction;
};
constexpr ArrowRow kArrowOffHint{{350, 470}, true, -45, 1, 7};
constexpr ArrowRow kArrowGlassHint{{490, 400}, true, -45, 1, 7};
constexpr ArrowRow kArrowBackHint{{515, 272}, true, -45, 0, 7};
// The one arrow row given in plain points: showArrow passes (210, 270) on unchanged, while a row
// such as kArrowOffHint is first multiplied by the design ratios.
constexpr ArrowRow kArrowTapHint{{210, 270}, false, -45, 0, 7};
constexpr ArrowRow kArrowOnHint{{250, 470}, true, 45, 1, 5};
constexpr ArrowRow kArrowServeHint{{520, 330}, true, -45, 1, 7};
constexpr ArrowRow kArrowFullHint{{230, 350}, true, -45, 0, 7};

// The pull hint on the handle: delay, from, to (design), repeats, seconds, hand rotation.
constexpr float kPullHintDelay = 1.5f;
constexpr Vec2 kPullHintFrom{370, 530};
// The hint's hand travels 50 design points downwards, from 530 to 480. On an unscaled screen that
// is more than the 36 points moveHandle needs, so a player who copies the hint opens the tap.
constexpr Vec2 kPullHintTo{370, 480};
constexpr int kPullHintRepeats = 1000000;
constexpr int kPullHintSeconds = 1;
constexpr float kPullHintRotation = -45;

// Opacity states.
constexpr std::uint8_t kDisabledArrow = 150;

// The handle's stop, in degrees.
constexpr float kHandleStop = 36;
constexpr float kFull = 100;

// Timings.
constexpr float kKeyBackDelay = 1.0f;
constexpr float kNextDelay = 0.4f;  // the Next button's bounce, then the next activity
constexpr float kOpeningDelay = 2.0f;
constexpr float kTalkSeconds = 2.0f;
constexpr float kIdleInterval = 1.66f;
constexpr float kIdleReminder = 10.0f;
constexpr float kPickLock = 1.0f;
constexpr float kBlenderShake = 0.1f;
constexpr float kRunFrameSeconds = 0.2f;
constexpr float kBlendedFrameSeconds = 0.5f;
constexpr unsigned kBlendedLoops = 2;
constexpr float kJumpSeconds = 0.3f;
constexpr float kJumpHeight = 40;
constexpr unsigned kJumps = 4;
constexpr float kDrinkSeconds = 1.5f;
constexpr float kToMouthSeconds = 0.5f;
constexpr float kAtMouthSeconds = 1.1f;
constexpr float kBackHomeSeconds = 0.5f;
constexpr float kDrinkAnimationSeconds = 1.6f;
// Counted from the end of the drink animation, not from the drop at the mouth: the first idle
// check comes about 1.6 + 3.27 = 4.87 s after the drop.
constexpr float kIdlesAfterDrink = 3.2666f;
constexpr float kServeScale = 0.4f;
constexpr float kSurfaceScaleSeconds = 0.2f;
constexpr float kStrawPanelBack = 2.0f;

// The character's idles: what r = arc4random() % 10 queues on track 0.
constexpr std::array<std::array<std::string_view, 2>, 10> kCharacterIdles = {{
    {"Idle", ""},         // 0
    {"Idle_EB", "Idle"},  // 1
    {"Down", "Idle"},     // 2
    {"Left", "Idle"},     // 3
    {"Right", "Idle"},    // 4
    {"Up", "Idle"},       // 5
    {"Laugh", "Idle"},    // 6
    {"Idle", ""},         // 7
    {"pose_EB", "Idle"},  // 8
    {"Idle", ""},         // 9
}};

// The surface's width by fill percentage: below `below`, x scale `scaleX`.
struct SurfaceWidthRow {
    float below;
    float scaleX;
};
constexpr SurfaceWidthRow kSurfaceWidths[] = {
    {5, 0.85f}, {15, 0.89f}, {60, 1.05f}, {85, 1.0f}, {1000, 0.9f},
};

// Returns the id that stopEffect needs. A looped sound runs until it is stopped, so callers that
// pass loop keep the id, here in PourSoundId.
unsigned int playEffect(const char* file, bool loop = false)
{
    return engine::SimpleAudioEngine::getInstance()->playEffect(file, loop);
}

void stopEffect(unsigned int id) { engine::SimpleAudioEngine::getInstance()->stopEffect(id); }

void showArrow(HintAnimation* hints, const ArrowRow& row)
{
    hints->ShowArrowHint(row.designScaled ? designPoint(row.point) : row.point, row.rotation, row.delay,
                         row.direction);
}

// Turns byte channels into the 0 to 1 floats the particle system takes, fully opaque. Fruit 1,
// {255, 45, 65}, becomes about {1.0, 0.18, 0.25, 1.0}.
engine::Color4F pourColour(const engine::Color3B& c)
{
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
            static_cast<float>(c.b) / 255.0f, 1.0f};
}

// A frame animation of the blender frames (fruit, first..first + 2).
engine::Animate* blenderFrames(int fruit, int first, float perFrame)
{
    engine::Animation* frames = engine::Animation::create();
    for (int f = first; f < first + 3; ++f)
        frames->addSpriteFrameWithFile(getFormatedString(kBlenderFramePattern, fruit, f));
    frames->setDelayPerUnit(perFrame);
    return engine::Animate::create(frames);
}

}  // namespace

// --- 2. Scene build ----------------------------------------------------------------------------

namespace {

// A page of slots shows at once; a slot coming onto the page shown bounces. The slots' own
// bounce and lock after a pick go on while their page is away: a hidden slot takes no tap.
void showSlot(engine::Sprite* slot) { slot->setVisible(true); }
void hideSlot(engine::Sprite* slot) { slot->setVisible(false); }
void bringSlot(engine::Sprite* slot)
{
    slot->setVisible(true);
    TapEffect(slot);
}
// The 4 is the number of slots on a page. It has to agree with the repeating rows of kSlotY and
// with the slots buildPanel leaves visible at the start.
const PagedPanelStyle kSlotPageStyle{
    4, kUsableOpacity, kDisabledArrow, {showSlot, hideSlot, bringSlot, hideSlot, true}};

// The panel's slots: the fruits', or all ten for the straws.
std::vector<engine::Sprite*> panelSlots(const std::array<engine::Sprite*, SlushMaker::kSlotCount>& slots,
                                        bool fruits)
{
    // The range for fruits stops after slot 6, which gives a page of four and a page of two. For
    // the straws all ten slots count, giving pages of four, four and two.
    return {slots.begin(), fruits ? slots.begin() + SlushMaker::kFruitCount : slots.end()};
}

}  // namespace

engine::Scene* SlushMaker::createScene() { return sceneWithLayer<SlushMaker>(); }

SlushMaker::SlushMaker() : slotPages(kSlotPageStyle) {}

bool SlushMaker::init()
{
    if (!ActivityLayer::init()) return false;
    announceScreen(kScreenName);
    // Decides what a picked slot and the Done button mean: 1 for fruits, 0 for straws. StrawPanel
    // clears it once and nothing here sets it back, so the panel goes through its two turns in
    // that order.
    isFruitPanel = 1;
    // SlushStep says where the glass is to be dragged next: under the tap, back home, then to the
    // mouth. moveGlass takes it from the first to the second and tapDone to the third; it never
    // goes back.
    SlushStep = kToTap;
    SlushDragMode = kDragNothing;
    GlassHomePoint = designPoint(kGlassHome);
    GlassTapPoint = designPoint(kGlassTap);

    backLayer = engine::Layer::create();
    addChild(backLayer, 0);
    topLayer = engine::Layer::create();
    addChild(topLayer, 20);
    hintLayer = HintAnimation::create();
    topLayer->addChild(hintLayer, 100);
    particleLayer = ParticleSetup::create();
    topLayer->addChild(particleLayer, 100);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const Vec2 centre{win.width / 2, win.height / 2};
    background = engine::Sprite::create(kBackgroundFile);
    background->setPosition(centre);
    background->setScale(DesignScaleX(), DesignScaleY());
    backLayer->addChild(background, 0);

    const float wide = 3.0f * static_cast<float>(I5_Width1);
    addSettingButtons({.parent = topLayer,
                       .level = {kLevelX - wide, kButtonY},
                       .levelZ = kButtonZ,
                       .next = {kNextX + wide, kButtonY},
                       .nextZ = kButtonZ,
                       .backZ = kButtonZ,
                       .designScaled = false});
    // Must come after addSettingButtons, because the reminder runs as an action on levelButton.
    startIdleReminder();

    character = createSkeletonAnimation(backLayer, kCharacterJson, kCharacterAtlas, kCharacterScale,
                                        kCharacterPosition, 0);
    character->setAnimation(0, "Idle", false);

    counter = createSprite(topLayer, kCounterFile, centre);
    buildPanel();
    buildGlass();
    buildBlender();

    addInputListeners(TouchKind::OneByOne, kKeyBackDelay);
    applyWideLayout();
    scheduleOnce(&SlushMaker::Start_Vocal, kOpeningDelay);
    return true;
}

void SlushMaker::buildPanel()
{
    const float wide = 3.0f * static_cast<float>(I5_Width1);
    // The right edge starts one full slide, 500 points, beyond its resting place. Every later turn
    // is a relative move by the same kPanelOut, so moves in and out have to alternate strictly or
    // the panel ends up 500 points off.
    panel = createSprite(topLayer, kPanelFile,
                         {1024 * DesignScaleX() + kPanelOut + wide, kPanelY * DesignScaleY()});
    panel->setAnchorPoint({1.0f, 0.5f});
    panel->setTag(1);
    panel->runAction(Sequence::create(engine::DelayTime::create(kPanelArrives),
                                      engine::MoveBy::create(kPanelSlideSeconds, {-kPanelOut, 0})));
    upArrow = createSprite(panel, kUpArrowFile, designPoint(kUpArrowPoint));
    downArrow = createSprite(panel, kDownArrowFile, designPoint(kDownArrowPoint));
    downArrow->setTag(1);
    doneButton = createSprite(panel, kDoneFile, designPoint(kDonePoint));
    doneButton->setScale(0);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i] = createSprite(panel, kSlotFile, designPoint({kSlotX, kSlotY[i]}));
        // Shows the first page by hand, slots 1 to 4. The calls below give the pager its entries
        // and refresh the arrows, and slots 7 to 10 stay out of the pager until StrawPanel adds
        // them.
        slots[i]->setVisible(i < 4);
        icons[i] = createSprite(slots[i], getFormatedString(kFruitIconPattern, kFruitIconNumbers[i]),
                                contentCentre(slots[i]));
    }
    slotPages.setArrows(upArrow, downArrow);
    slotPages.setEntries(panelSlots(slots, true));
    slotPages.updateArrows();
}

void SlushMaker::buildGlass()
{
    glass = createSprite(topLayer, kGlassFile, GlassHomePoint, 2);
    // Marked means the glass cannot be picked up, since tapGlass asks for the usable opacity.
    // tapOff, the end of the fill and the Done tap on the straws each release it for one drag, and
    // each successful drop marks it again.
    glass->setOpacity(kMarkedOpacity);
    const float glassWidth = glass->getContentSize().width;
    pourParticles = AddParticle(glass, kPourParticlesFile, {glassWidth / 2, kPourParticlesY * DesignScaleY()},
                                true, false, 0);
    pourParticles->setScale(DesignScaleX(), DesignScaleY());
    straw = createSprite(glass, getFormatedString(kGlassStrawPattern, 1), kStrawPoint);
    straw->setVisible(false);
    juiceFill =
        engine::ProgressTimer::create(engine::Sprite::create(getFormatedString(kGlassJuicePattern, 1)));
    juiceFill->setPosition(kJuiceFillPoint);
    juiceFill->setType(engine::ProgressTimer::Type::BAR);
    // Midpoint and change rate together make the bar grow in height alone, from the bottom
    // upwards, as a glass fills. It starts at 1 percent, which is also the level drinking returns
    // it to.
    juiceFill->setMidpoint({1, 0});
    juiceFill->setBarChangeRate({0, 1});
    juiceFill->setPercentage(1);
    glass->addChild(juiceFill, 0);
    // A child of the fill, so its position is in the fill's own space. It stays hidden until
    // JuiceFill shows it during the first few percent, and JuiceFill then raises it with the
    // level.
    juiceSurface = createSprite(juiceFill, kSurfaceFile, {juiceFill->getContentSize().width / 2, kSurfaceY});
    juiceSurface->setVisible(false);
    juiceSurface->setScale(kSurfaceScale);
    shadow = createSprite(glass, kShadowFile, designPoint(kShadowPoint), -1);
    // Drawn above the straw and the juice, while the glass sprite itself lies behind them, so both
    // appear to be inside the glass.
    glassFront = createSprite(glass, kGlassFrontFile, contentCentre(glass), 2);
    JuiceColours = kJuiceColours;
    // Start and end colour are set alike, here and in pickSlot, so the stream keeps one colour
    // along its whole length.
    pourParticles->setStartColor(pourColour(JuiceColours[0]));
    pourParticles->setEndColor(pourColour(JuiceColours[0]));
}

void SlushMaker::buildBlender()
{
    // The blender parts share a layer so that tapOn can shake them as one. Touches on them are
    // tested with blenderTouchPoint, which is converted into this layer's space and therefore
    // follows the shake.
    blenderLayer = engine::Layer::create();
    blenderLayer->setPosition({0, 0});
    topLayer->addChild(blenderLayer, 0);
    jarFruit = createSprite(blenderLayer, getFormatedString(kJarFruitPattern, 1), designPoint(kBlenderPoint));
    jarFruit->setVisible(false);
    blenderAnimation =
        createSprite(blenderLayer, getFormatedString(kBlenderFramePattern, 1, 1), designPoint(kBlenderPoint));
    blenderAnimation->setVisible(false);
    blender = createSprite(blenderLayer, kBlenderFile, designPoint(kBlenderPoint));
    onButton = createSprite(blenderLayer, kOnFile, designPoint(kOnPoint));
    offButton = createSprite(blenderLayer, kOffFile, designPoint(kOffPoint));
    pourHandle = createSprite(blenderLayer, kHandleFile, designPoint(kHandlePoint));
    // The corner becomes the pivot, so setRotation in moveHandle swings the handle about its lower
    // left end instead of its middle.
    pourHandle->setAnchorPoint({0, 0});
    tap = createSprite(blenderLayer, kTapFile, designPoint(kBlenderPoint));
}

// --- 3. Timed steps ----------------------------------------------------------------------------

void SlushMaker::Start_Vocal(float)
{
    playEffect(kOpeningVoice);
    character->setAnimation(0, "Talk", true);
    character->runAction(
        Sequence::create(engine::DelayTime::create(kTalkSeconds), engine::CallFunc::create([this] {
                             // Talk loops and would hold track 0 for good, so it is cleared after
                             // 2 s. Idle follows without looping, which lets the track run out and
                             // ChrctrRndmAnimation take over.
                             character->clearTracks();
                             character->addAnimation(0, "Idle", false, 0);
                         })));
    schedule(&SlushMaker::ChrctrRndmAnimation, kIdleInterval);
    // Builds the table JuiceFill indexes by percentage. Entry 0 is the scaled first point and
    // entry k lies k x 1.55 above it, so entry 2, the first one used in a pour, is 3.1 higher.
    JuiceSurfacePoints.clear();
    JuiceSurfacePoints.reserve(kSurfacePointCount);
    Vec2 point = designPoint(kSurfaceFirstPoint);
    JuiceSurfacePoints.push_back(point);
    for (int k = 1; k < kSurfacePointCount; ++k) {
        point.y = static_cast<float>(static_cast<double>(point.y) + kSurfaceStep);
        JuiceSurfacePoints.push_back(point);
    }
}

void SlushMaker::ChrctrRndmAnimation(float)
{
    // Skips the turn while track 0 still plays something, so an idle is never cut short. It also
    // means that a looping animation, such as Talk or the Idle_EB that tapGlass queues, silences
    // the random idles until the track is cleared.
    if (character->getCurrent(0)) return;
    const auto& row = kCharacterIdles[engine::Random::arc4random() % kCharacterIdles.size()];
    QueueAnimations(character, 0, {row[0], row[1]});
}

void SlushMaker::restartCharacterIdles(float delay)
{
    // The delay holds back the first check; after it the checks repeat at the usual interval.
    // Needed after tapGlass has unscheduled the idles for the serving drag.
    schedule(&SlushMaker::ChrctrRndmAnimation, kIdleInterval, kRepeatForever, delay);
}

void SlushMaker::startIdleReminder()
{
    // The level button's action list serves as the timer: every touch that begins stops it and the
    // release starts it afresh, so a line is heard after 10 s without touches and every 10 s from
    // then on. Stopping all actions on that button therefore also stops the reminder.
    levelButton->runAction(engine::RepeatForever::create(Sequence::create(
        engine::DelayTime::create(kIdleReminder), engine::CallFunc::create([this] { PlayIdleVocal(); }))));
}

void SlushMaker::PlayIdleVocal()
{
    // Cuts off the previous line first so that two reminders never overlap. The id is kept so that
    // ServeReady and Completion can silence the line too.
    stopEffect(IdleVoiceId);
    IdleVoiceId = playEffect(kIdleVoices[engine::Random::arc4random() % kIdleVoices.size()]);
}

// --- 4. Touches began --------------------------------------------------------------------------

bool SlushMaker::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    const Vec2 point = storeTouchPoint(touch);
    // Three spaces are in use: touchPoint for the glass and the setting buttons, this one for the
    // blender parts and panelPoint for the slots, arrows and Done. Each test must use the point of
    // the node's own parent.
    blenderTouchPoint = blenderLayer->convertToNodeSpace(touch->getLocation());
    const Vec2 panelPoint = panel->convertToNodeSpace(touch->getLocation());
    levelButton->stopAllActions();

    if (contains(levelButton, point)) {
        leaveToLevelMap(levelButton, {.stopActions = false,
                                      .stopEffects = true,
                                      .buttonScale = 0.8f,
                                      .sound = kLevelSound,
                                      .easing = &easeWith<engine::EaseBounceInOut>});
        return false;
    }
    if (contains(backButton, point)) return true;  // parked: never hit
    if (contains(nextButton, point)) {
        leaveByNext();
        return false;
    }
    // pickSlot runs a 1 s delay on the background, and while it runs no item takes a new touch.
    // Level and Next are tested above this line and still work, and moves and releases do not look
    // at the lock.
    if (background->getNumberOfRunningActions() != 0) return true;

    // The first item test that applies acts; the slots are tested in every case.
    if (!tapHandle() && !tapOn() && !tapOff() && !tapGlass() && !tapPageArrow(downArrow, 1, panelPoint))
        if (!tapPageArrow(upArrow, -1, panelPoint)) tapDone(panelPoint);
    pickSlot(panelPoint);
    return true;
}

void SlushMaker::leaveByNext()
{
    leaveToNextActivity(nextButton, {.stopActions = true, .delay = kNextDelay, .sound = kNextSound});
}

bool SlushMaker::tapHandle()
{
    // The handle is armed by its marked opacity, which it gets when the glass drops under the tap
    // and loses when the glass is full. Letting go early keeps it armed, so the player can pull
    // again and the fill goes on from the percentage reached.
    if (!contains(pourHandle, blenderTouchPoint) || juiceFill->getPercentage() >= kFull ||
        pourHandle->getOpacity() != kMarkedOpacity || pourHandle->getNumberOfRunningActions() != 0)
        return false;
    SlushDragMode = kDragHandle;
    // The pull is measured from where the finger came down, not from the handle, so the handle
    // does not jump when it is gripped off centre.
    PourStartPoint = touchPoint;
    pourStarted = false;
    hintLayer->HideHint();
    // The pour loop starts with the grip, before any juice flows. The old loop is stopped first
    // because the id is about to be overwritten, and a loop whose id is lost could not be stopped.
    stopEffect(PourSoundId);
    PourSoundId = playEffect(kPourSound, true);
    return true;
}

bool SlushMaker::tapOn()
{
    // On and Off work when marked and are spent when usable, the reverse of the glass and the Done
    // button. Resetting the opacity below makes each of them act once.
    if (!contains(onButton, blenderTouchPoint) || onButton->getOpacity() != kMarkedOpacity) return false;
    playEffect(kMixerSwitch);
    TapEffect(onButton);
    onButton->setOpacity(kUsableOpacity);
    hintLayer->HideArrowHint();
    blenderLayer->runAction(engine::RepeatForever::create(Sequence::create(
        engine::MoveBy::create(kBlenderShake, {-1, 0}), engine::MoveBy::create(kBlenderShake, {1, 0}))));
    // PourSoundId is shared by the mixer loop and the pour loop. They do not overlap: tapOff ends
    // the mixer before the glass, and with it the handle, can be used.
    PourSoundId = playEffect(kMixerRun, true);
    // The panel's tag is the number of the slot picked last, here still a fruit. Straw numbers
    // overwrite it later, after the blender has done its work.
    const int fruit = panel->getTag();
    blenderAnimation->runAction(engine::RepeatForever::create(
        Sequence::create(engine::Show::create(), blenderFrames(fruit, 1, kRunFrameSeconds))));
    // Four jumps of 0.3 s keep the fruit moving for 1.2 s. Then it hides and BlenderDone arms the
    // Off button, so the blender cannot be switched off before that.
    jarFruit->runAction(Sequence::create(
        engine::Repeat::create(engine::JumpBy::create(kJumpSeconds, {0, 0}, kJumpHeight, 1), kJumps),
        engine::Hide::create(), engine::CallFunc::create([this] { BlenderDone(); })));
    return true;
}

void SlushMaker::BlenderDone()
{
    playEffect(kSwitchOffVoice);
    offButton->setOpacity(kMarkedOpacity);
    showArrow(hintLayer, kArrowOffHint);
}

bool SlushMaker::tapOff()
{
    if (!contains(offButton, blenderTouchPoint) || offButton->getOpacity() != kMarkedOpacity) return false;
    playEffect(kMixerSwitch);
    TapEffect(offButton);
    offButton->setOpacity(kUsableOpacity);
    hintLayer->HideArrowHint();
    blenderLayer->stopAllActions();
    stopEffect(PourSoundId);
    playEffect(kTakeGlassVoice);
    blenderAnimation->stopAllActions();
    // The looping run frames were stopped just above; without that both animations would set the
    // sprite's frame in turn. The blended frames last 3 x 0.5 s and play twice, 3 s in all, and
    // the glass can already be taken meanwhile.
    blenderAnimation->runAction(Sequence::create(
        engine::Show::create(),
        engine::Repeat::create(blenderFrames(panel->getTag(), 4, kBlendedFrameSeconds), kBlendedLoops)));
    glass->setOpacity(kUsableOpacity);
    showArrow(hintLayer, kArrowGlassHint);
    return true;
}

bool SlushMaker::tapGlass()
{
    if (!contains(glass, touchPoint) || glass->getOpacity() != kUsableOpacity) return false;
    playEffect(kPickSound);
    shadow->setScale(0);
    setSettingButtonsVisible(false);
    hintLayer->HideArrowHint();
    SlushDragMode = kDragGlass;
    switch (SlushStep) {
    // The idles are suspended so that none of them plays while the glass is on its way to the
    // mouth. The looping Idle_EB is queued behind whatever is playing. Both are undone by a
    // release short of the mouth or by the drink itself.
    case kToMouth:
        unschedule(&SlushMaker::ChrctrRndmAnimation);
        character->addAnimation(0, "Idle_EB", true, 0);
        hintLayer->RoundHint_small(kMouthRing, 1);
        break;
    case kToHome:
        showArrow(hintLayer, kArrowBackHint);
        break;
    default:
        showArrow(hintLayer, kArrowTapHint);
        break;
    }
    return true;
}

bool SlushMaker::tapPageArrow(engine::Sprite* arrow, int pageStep, const Vec2& panelPoint)
{
    // The arrow's own action is its lock: 0.15 + 0.15 + 0.2 = 0.5 s between two page turns. The
    // usable test stands before turnTo, so a disabled arrow never asks for a page.
    if (!contains(arrow, panelPoint) || !slotPages.isUsable(arrow) || arrow->getNumberOfRunningActions() != 0)
        return false;
    TapSound();
    arrow->runAction(Sequence::create(engine::ScaleTo::create(0.15f, 1.1f * DesignScale()),
                                      engine::ScaleTo::create(0.15f, DesignScale()),
                                      engine::DelayTime::create(0.2f)));
    if (pageStep < 0) TapEffect(arrow);
    slotPages.turnTo(slotPages.page() + pageStep);
    // Keeps the page number, counted from 1, in the arrow's tag. StrawPanel resets it together
    // with the page.
    downArrow->setTag(slotPages.page() + 1);
    return true;
}

bool SlushMaker::tapDone(const Vec2& panelPoint)
{
    if (!contains(doneButton, panelPoint) || doneButton->getOpacity() != kUsableOpacity) return false;
    TapSound();
    // Disarmed at once: a second tap while the panel slides out would send it out twice.
    doneButton->setOpacity(kMarkedOpacity);
    // After the fruits the On button is armed at once, while the panel is still leaving.
    // StrawPanel waits for the slide to end, so the icons change out of the player's sight.
    if (isFruitPanel) {
        showArrow(hintLayer, kArrowOnHint);
        onButton->setOpacity(kMarkedOpacity);
        playEffect(kSwitchOnVoice);
        panel->runAction(Sequence::create(engine::MoveBy::create(kPanelSlideSeconds, {kPanelOut, 0}),
                                          engine::CallFunc::create([this] { StrawPanel(); })));
    } else {
        // The step must change before the glass becomes usable, because tapGlass and moveGlass
        // choose their branch by it. The glass can be picked up while it is still shrinking to
        // 0.4.
        SlushStep = kToMouth;
        glass->setOpacity(kUsableOpacity);
        glass->runAction(engine::ScaleTo::create(1.0f, kServeScale));
        panel->runAction(Sequence::create(engine::MoveBy::create(kPanelSlideSeconds, {kPanelOut, 0}),
                                          engine::CallFunc::create([this] { ServeReady(); })));
    }
    return true;
}

void SlushMaker::pickSlot(const Vec2& panelPoint)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        engine::Sprite* slot = slots[i];
        // The running-action test makes a slot wait for its own bounce and delays, 0.15 + 0.15 +
        // 0.5 + 0.5 = 1.3 s, which outlasts the 1 s lock on the background. Another slot can thus
        // be tried a little sooner than the same one again.
        if (!slot->isVisible() || slot->getNumberOfRunningActions() != 0 || !contains(slot, panelPoint))
            continue;
        const int number = static_cast<int>(i) + 1;
        background->runAction(engine::DelayTime::create(kPickLock));
        TapSound();
        // Done appears with the first pick. The player may still change the choice until Done is
        // tapped, since each pick replaces the textures, the colours and the tag.
        doneButton->setScale(1);
        slot->runAction(Sequence::create(engine::ScaleTo::create(0.15f, 0.9f * DesignScale()),
                                         engine::ScaleTo::create(0.15f, DesignScale()),
                                         engine::DelayTime::create(0.5f), engine::DelayTime::create(0.5f)));
        panel->setTag(number);
        if (isFruitPanel) {
            // Only the fruit slots 1 to 6 are ever shown on the fruit panel; the colour is clamped all the
            // same.
            const std::size_t fruit = std::min(i, JuiceColours.size() - 1);
            juiceFill->setSprite(engine::Sprite::create(getFormatedString(kGlassJuicePattern, number)));
            pourParticles->setStartColor(pourColour(JuiceColours[fruit]));
            pourParticles->setEndColor(pourColour(JuiceColours[fruit]));
            jarFruit->setTexture(getFormatedString(kJarFruitPattern, number));
            jarFruit->setVisible(true);
            toolBurst(designPoint(kFruitBurst));
        } else {
            straw->setTexture(getFormatedString(kGlassStrawPattern, number));
            straw->setVisible(true);
            toolBurst(designPoint(kStrawBurst));
        }
        return;
    }
}

void SlushMaker::toolBurst(const Vec2& at) { particleLayer->ResetParticle(false, at, 0, 1, true); }

// --- 5. Touches moved and ended ----------------------------------------------------------------

void SlushMaker::onTouchesMoved(engine::Touch* touch, engine::Event*)
{
    blenderTouchPoint = blenderLayer->convertToNodeSpace(touch->getLocation());
    storeTouchPoint(touch);
    if (SlushDragMode == kDragGlass)
        moveGlass();
    else if (SlushDragMode == kDragHandle)
        moveHandle();
}

void SlushMaker::moveGlass()
{
    // The glass is centred on the finger, and the drop tests below ask whether the glass's box
    // covers the target, not whether the finger has reached it. The glass therefore snaps in as
    // soon as its edge passes the point.
    glass->setPosition(touchPoint);
    const engine::Rect box = glass->getBoundingBox();
    if (SlushStep == kToTap && box.containsPoint(GlassTapPoint)) {
        SlushStep = kToHome;
        glass->setOpacity(kMarkedOpacity);
        hintLayer->HideArrowHint();
        // Ends the drag while the finger is still down. The remaining moves of this touch do
        // nothing, and the release does not send the glass back home.
        SlushDragMode = kDragNothing;
        glass->setPosition(GlassTapPoint);
        toolBurst(GlassTapPoint);
        hintLayer->OneWayHintAnimation(kPullHintDelay, kPullHintFrom.x * DesignScaleX(),
                                       kPullHintFrom.y * DesignScaleY(), kPullHintTo.x * DesignScaleX(),
                                       kPullHintTo.y * DesignScaleY(), kPullHintRepeats, kPullHintSeconds);
        hintLayer->hintHand->setRotation(kPullHintRotation);
        // Arms the handle, which had no effect until the glass stood under the tap.
        pourHandle->setOpacity(kMarkedOpacity);
        playEffect(kFillVoice);
    } else if (SlushStep == kToHome && box.containsPoint(GlassHomePoint)) {
        // The step stays at kToHome until a straw is confirmed. The marked opacity is what keeps
        // the glass from being dragged off in the meantime.
        glass->setOpacity(kMarkedOpacity);
        hintLayer->HideArrowHint();
        SlushDragMode = kDragNothing;
        glass->setPosition(GlassHomePoint);
        toolBurst(GlassHomePoint);
        // The panel comes back after 2 s, carrying the straw icons StrawPanel gave it when it
        // left.
        panel->runAction(Sequence::create(engine::DelayTime::create(kStrawPanelBack),
                                          engine::MoveBy::create(kPanelSlideSeconds, {-kPanelOut, 0})));
        playEffect(kStrawVoice);
    } else if (SlushStep == kToMouth && box.containsPoint(kMouthPoint)) {
        hintLayer->HideRoundHint();
        glass->setPosition(kGlassAtMouth);
        glass->setOpacity(kMarkedOpacity);
        SlushDragMode = kDragNothing;
        // The juice and its surface sink together in 1.5 s. The glass takes 0.5 s to settle and
        // waits 1.1 s, so it is empty at 1.5 s, just before it leaves at 1.6 s; Completion follows
        // at 2.1 s.
        juiceFill->runAction(engine::ProgressTo::create(kDrinkSeconds, 1));
        juiceSurface->runAction(
            engine::MoveTo::create(kDrinkSeconds, {juiceSurface->getPositionX(), kSurfaceY}));
        glass->runAction(Sequence::create(engine::MoveTo::create(kToMouthSeconds, kGlassDrinking),
                                          engine::DelayTime::create(kAtMouthSeconds),
                                          engine::MoveTo::create(kBackHomeSeconds, GlassHomePoint),
                                          engine::CallFunc::create([this] { Completion(); })));
        // The looping Idle_EB must go first. Drink then plays alone for 1.6 s, and the idles that
        // tapGlass unscheduled are started again after it.
        character->clearTracks();
        character->setAnimation(0, "Drink", false);
        playEffect(kDrinkSound);
        character->runAction(Sequence::create(engine::DelayTime::create(kDrinkAnimationSeconds),
                                              engine::CallFunc::create([this] {
                                                  character->setAnimation(0, "Idle", false);
                                                  restartCharacterIdles(kIdlesAfterDrink);
                                              })));
    }
}

void SlushMaker::moveHandle()
{
    // Downward movement counts as positive and whole points are kept. Pushing upwards gives a
    // negative number, which the clamp turns into 0 degrees.
    const int pulled = static_cast<int>(PourStartPoint.y - touchPoint.y);
    // Tests the angle left by the previous move, so the move that passes the stop still sets its
    // full angle and the next one starts the pour. A jump of 40 points shows 40 degrees, then the
    // next move sets 36 and the juice runs.
    if (pourHandle->getRotation() < kHandleStop) {
        pourHandle->setRotation(static_cast<float>(std::max(0, pulled)));
        return;
    }
    // Once the juice runs, further moves are ignored and the handle stays at its stop even if the
    // finger goes back up. The pour ends on release or when the glass is full; without this test
    // each move would restart the particles.
    if (pourStarted) return;
    pourStarted = true;
    pourHandle->setRotation(kHandleStop);
    pourParticles->resetSystem();
    schedule(&SlushMaker::JuiceFill);
}

void SlushMaker::onTouchesEnded(engine::Touch* touch, engine::Event*)
{
    blenderTouchPoint = blenderLayer->convertToNodeSpace(touch->getLocation());
    storeTouchPoint(touch);
    // Serving shrinks the glass to 0.4, so from then on a release no longer brings back the
    // reminder that the juice is not ready.
    if (glass->getScaleX() == 1.0f && glass->getScaleY() == 1.0f) startIdleReminder();
    setSettingButtonsVisible(true);
    if (SlushDragMode == kDragGlass) {
        SlushDragMode = kDragNothing;
        if (SlushStep == kToTap) {
            shadow->setScale(1);
            glass->setPosition(GlassHomePoint);
        } else if (SlushStep == kToHome) {
            // The glass returns to where this drag began: home before the fill, the tap after it,
            // and home again when it was meant for the mouth.
            glass->setPosition(GlassTapPoint);
        } else {
            glass->setPosition(GlassHomePoint);
            hintLayer->HideRoundHint();
            character->clearTracks();
            character->setAnimation(0, "Idle", false);
            restartCharacterIdles(0);
        }
    } else if (SlushDragMode == kDragHandle) {
        SlushDragMode = kDragNothing;
        // An early release undoes the grip but not the fill: the handle springs back, the stream,
        // its sound and the ticking stop, and the percentage stays for the next pull.
        pourHandle->setRotation(0);
        pourParticles->stopSystem();
        stopEffect(PourSoundId);
        unschedule(&SlushMaker::JuiceFill);
    }
}

// --- 6. The fill, the panel's turns, serving and completion ------------------------------------

void SlushMaker::JuiceFill(float)
{
    if (juiceFill->getPercentage() >= kFull) return;
    // One percent per call. From the starting 1 percent it takes 98 calls to reach 99, where the
    // level jumps to 100 and the pour closes itself.
    const float percentage = juiceFill->getPercentage() + 1;
    juiceFill->setPercentage(percentage);
    if (!JuiceSurfacePoints.empty()) {
        // The percentage is the index into the surface points, clamped to the last entry in case
        // the table is shorter than the fill.
        const auto k = std::min(static_cast<std::size_t>(percentage), JuiceSurfacePoints.size() - 1);
        juiceSurface->setPosition(JuiceSurfacePoints[k]);
    }
    // Shows the surface on the first calls, at 2, 3 and 4 percent; it stays visible after that.
    if (percentage < kSurfaceWidths[0].below) juiceSurface->setVisible(true);
    // A new width starts after the previous 0.2 s scaling has ended. Otherwise every call would
    // add another scaling action to the same node.
    if (juiceSurface->getNumberOfRunningActions() == 0) {
        for (const SurfaceWidthRow& row : kSurfaceWidths) {
            if (percentage < row.below) {
                juiceSurface->runAction(engine::ScaleTo::create(kSurfaceScaleSeconds, row.scaleX, 1.0f));
                break;
            }
        }
    }
    if (percentage <= 98) return;
    playEffect(kTakeGlassVoice);
    // Disarms the handle for good. With the drag mode cleared below, the finger still holding it
    // turns nothing, and the release finds no drag left to end.
    pourHandle->setOpacity(kUsableOpacity);
    stopEffect(PourSoundId);
    SlushDragMode = kDragNothing;
    juiceFill->setPercentage(kFull);
    unschedule(&SlushMaker::JuiceFill);
    pourHandle->setRotation(0);
    pourParticles->stopSystem();
    toolBurst(GlassTapPoint);
    showArrow(hintLayer, kArrowFullHint);
    // The full glass can be picked up again. SlushStep is already kToHome, so this drag leads back
    // to the starting place.
    glass->setOpacity(kUsableOpacity);
}

void SlushMaker::StrawPanel()
{
    // Runs while the panel is off screen. All ten icons change, including those of slots 7 to 10,
    // which the fruit turn never showed.
    for (std::size_t i = 0; i < icons.size(); ++i)
        icons[i]->setTexture(getFormatedString(kStrawIconPattern, static_cast<int>(i) + 1));
    slotPages.setEntries(panelSlots(slots, false));
    slotPages.showPage(0);
    downArrow->setTag(1);
    isFruitPanel = 0;
    // Hidden again until a straw is picked, so the earlier fruit choice cannot be confirmed as a
    // straw.
    doneButton->setScale(0);
    doneButton->setOpacity(kUsableOpacity);  // armed again for the straws
}

void SlushMaker::ServeReady()
{
    showArrow(hintLayer, kArrowServeHint);
    // The release of the tap on Done may have restarted the reminder before the glass began to
    // shrink. It is ended here, together with any line still sounding, so that the serving voice
    // is heard alone.
    levelButton->stopAllActions();
    stopEffect(IdleVoiceId);
    playEffect(kServeVoice);
}

void SlushMaker::Completion()
{
    stopEffect(IdleVoiceId);
    particleLayer->ResetParticle(true, designPoint(kStrawBurst), 1, 1, true);
    // The Next button pulses between 1.1 and 1.0 without end to show that the activity is done. It
    // is a cue and not a gate: onTouchesBegan accepts Next at any time.
    nextButton->runAction(engine::RepeatForever::create(
        Sequence::create(engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.5f, 1.0f))));
}

// Gives a copy of the node pointers as they stand at the call, so it is of use after init has
// created them. It passes on no ownership: the nodes belong to the scene tree and the pointers
// must not outlive it.
SlushMaker::Nodes SlushMaker::nodes() const
{
    Nodes n{
        .character = character,
        .hintLayer = hintLayer,
        .topLayer = topLayer,
        .blenderLayer = blenderLayer,
        .onButton = onButton,
        .offButton = offButton,
        .jarFruit = jarFruit,
        .pourHandle = pourHandle,
        .pourParticles = pourParticles,
        .panel = panel,
        .downArrow = downArrow,
        .upArrow = upArrow,
        .doneButton = doneButton,
        .slots = {},
        .glass = glass,
        .shadow = shadow,
        .juiceSurface = juiceSurface,
        .straw = straw,
        .juiceFill = juiceFill,
    };
    std::copy(slots.begin(), slots.end(), n.slots.begin());
    return n;
}
