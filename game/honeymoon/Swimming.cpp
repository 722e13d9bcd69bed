// The swimming activity.
//
// Sections:
//   1. Tables: layout, clouds and waves, the dive chain
//   2. Scene build
//   3. Touches and the dive chain

#include "game/honeymoon/Swimming.hpp"

#include "engine/action/ActionEase.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveBy;
using engine::Sequence;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

constexpr const char* kScreenName = "Talvorin : Swimming";
constexpr const char* kBackground = "SwimmingBG.png";

// Clouds: x = arc4random() % 1501 - 300, y = arc4random() % 169 + 600; each leg to x -300 lasts
// 50 + (y + 300) x (10 x i) / 1500 s, then the cloud jumps back to x 1200.
constexpr const char* kCloudFile = "SwimmingCloud.png";
constexpr int kCloudCount = 5;
// The draw is 0 to 1500, so a cloud starts between x -300 and 1200 inclusive, the same span as its
// loop; 169 likewise gives y 600 to 768.
constexpr std::uint32_t kCloudXSpan = 1501;
constexpr int kCloudXFrom = -300;
constexpr std::uint32_t kCloudYSpan = 169;
constexpr int kCloudYFrom = 600;
constexpr float kCloudLeft = -300.0f;
constexpr float kCloudRight = 1200.0f;

// Waves: "SwimmingWave%d.png" with j + 1 at (512, 360 - 40 j), z j; each bobs after its own
// delay of 2 x arc4random() / 2^32 s.
constexpr const char* kWavePattern = "SwimmingWave%d.png";
// Row j = 0 stands at y 360 and row 9 at y 0. Since z is j, the lower a row is on the screen, the
// further in front it is drawn.
constexpr int kWaveCount = 10;
constexpr float kWaveX = 512.0f;
constexpr float kWaveTopY = 360.0f;
constexpr float kWaveStep = 40.0f;
constexpr float kBobSeconds = 5.0f;
constexpr float kBobHeight = 30.0f;

// The swimmers: files, point, z, node scale.
constexpr const char* kGroomJson = "SwimmingBoy.json";
constexpr const char* kGroomAtlas = "SwimmingBoy.atlas";
constexpr Vec2 kGroomPoint{650, -100};
// Depth is relative to the waves: at z 0 the groom is behind rows 1 to 9, and the bride at z 2 is
// behind rows 3 to 9. The chain's later z values move him between rows in the same way.
constexpr int kGroomZ = 0;
constexpr float kGroomScale = 0.7f;
constexpr const char* kBrideJson = "SwimmingGirl.json";
constexpr const char* kBrideAtlas = "SwimmingGirl.atlas";
constexpr Vec2 kBridePoint{250, -200};
constexpr int kBrideZ = 2;
constexpr float kBrideScale = 1.0f;
constexpr const char* kSwim = "Swim";
constexpr const char* kIdleEB = "Idle_EB";

// The end panel: parked at z 50; its pictures.
constexpr int kEndPanelZ = 50;
constexpr const char* kEndPanelBackground = "GirlBeachCream_Bg_Ipad.png";
constexpr const char* kEndPanelPicture = "SwimmingMobile.png";
constexpr Vec2 kEndPanelPicturePoint{610, 340};  // x plus 1.2 x I5_Width
constexpr float kEndPanelPictureWidthFactor = 1.2f;

constexpr int kButtonZ = 100;
constexpr const char* kOpeningLine = "Wow! Cool water.mp3";
constexpr float kOpeningDelay = 0.5f;

// DiveChain, times from the tap.
// Groom: 0 s line, tag 10, stop, dive (0, -500) over 2 s back-in; 2 s z 4, scale 0.9, x 300,
// tag 1, "Idle_EB" looping, rotation 60, wait 2 s; 4 s up (0, 470) over 2 s back-out; 6 s
// (500, 0) over 5 s; 11 s z 5, scale 0.9, (250, -600), "Swim" looping, rotation 0, wait 2 s;
// 13 s up (0, 250) over 2 s back-out; 15 s the end panel at (0, 0), wait 1 s; 16 s completion.
// Bride: 2 s tag 10, stop, wait 2 s; 4 s dive (0, -500) over 2 s back-in; 6 s z 2, scale 0.9,
// x 650, up (0, 550) over 2 s back-out.
constexpr const char* kDiveLine = "i am enjoying.mp3";
// Heights traced without the bob: the groom goes from y -100 to -600, rises 470 to -130, is put
// back at -600 at 11 s and rises 250 to -350. The bride goes from -200 to -700 and rises 550 to
// -150.
constexpr Vec2 kDive{0, -500};
constexpr float kDiveSeconds = 2.0f;
constexpr int kGroomUnderZ = 4;
constexpr float kDiveScale = 0.9f;
constexpr float kGroomUnderX = 300.0f;
constexpr float kGroomUnderRotation = 60.0f;
constexpr float kUnderWait = 2.0f;
constexpr Vec2 kGroomRise{0, 470};
constexpr float kRiseSeconds = 2.0f;
constexpr Vec2 kGroomSwim{500, 0};
constexpr float kGroomSwimSeconds = 5.0f;
constexpr int kGroomResurfaceZ = 5;
constexpr Vec2 kGroomResurfacePoint{250, -600};
constexpr Vec2 kGroomLastRise{0, 250};
constexpr float kEndPanelWait = 1.0f;
constexpr float kBrideUnderX = 650.0f;
constexpr Vec2 kBrideRise{0, 550};
constexpr Vec2 kCompletionPoint{512, 384};
constexpr float kLevelPulseScale = 1.1f;
constexpr float kLevelPulseSeconds = 0.5f;

// Builds a new action per call because one action instance can drive one node at a time. The jump
// has no displacement, so a bob ends where it began and the endless repeat does not drift.
engine::ActionInterval* bob()
{
    return engine::RepeatForever::create(engine::JumpBy::create(kBobSeconds, {0, 0}, kBobHeight, 1));
}

}  // namespace

// --- 2. Scene build ----------------------------------------------------------------------------

engine::Scene* Swimming::createScene() { return sceneWithLayer<Swimming>(); }

// Gives back the references taken by retain in addClouds and addWaves. Code that adds a pointer to
// either list must retain it too, or the release here is one too many.
Swimming::~Swimming()
{
    for (engine::Sprite* cloud : clouds)
        cloud->release();
    for (engine::Sprite* wave : waves)
        wave->release();
}

bool Swimming::init()
{
    // If the base layer fails, nothing below is built and the node pointers stay null.
    if (!HoneymoonLayer::init()) return false;
    announceScreen(kScreenName);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    background = createSprite(this, kBackground, {win.width / 2.0f, win.height / 2.0f}, 0);
    addClouds();
    addWaves();

    groomSkeleton = createSkeletonAnimation(this, kGroomJson, kGroomAtlas, kGroomScale, kGroomPoint, kGroomZ);
    // The tag is the state of the activity: a tap starts the chain on kGroomReady alone, and no
    // step of the chain sets that value again, so a scene plays one dive.
    groomSkeleton->setTag(kGroomReady);
    groomSkeleton->setAnimation(0, kSwim, true);
    groomSkeleton->runAction(bob());
    brideSkeleton = createSkeletonAnimation(this, kBrideJson, kBrideAtlas, kBrideScale, kBridePoint, kBrideZ);
    brideSkeleton->setAnimation(0, kSwim, true);
    brideSkeleton->runAction(bob());

    swimEndPanel = engine::Layer::create();
    addChild(swimEndPanel, kEndPanelZ);
    // The pictures below are children of the panel, laid out as if it stood at (0, 0). Moving the
    // panel there at the end brings them into place together.
    swimEndPanel->setPosition(OffscreenPosition);
    createSprite(swimEndPanel, kEndPanelBackground, {win.width / 2.0f, win.height / 2.0f}, 0);
    // With I5_Width 0 the picture stands at x 610; a width of 50 would move it to 610 + 1.2 x 50 =
    // 670.
    createSprite(swimEndPanel, kEndPanelPicture,
                 {kEndPanelPicturePoint.x + kEndPanelPictureWidthFactor * static_cast<float>(I5_Width),
                  kEndPanelPicturePoint.y},
                 0);

    addSettingButtons(kButtonZ, kButtonZ);
    runAction(Sequence::create(DelayTime::create(kOpeningDelay), CallFunc::create([] {
                                   engine::SimpleAudioEngine::getInstance()->playEffect(kOpeningLine);
                               })));

    applyWideLayout();
    // Comes after the skeletons and the end panel, because onTouchesBegan uses those pointers
    // without a null test.
    addInputListeners(TouchKind::OneByOne, 1.0f);
    return true;
}

void Swimming::addClouds()
{
    for (int i = 0; i < kCloudCount; ++i) {
        engine::Sprite* cloud = engine::Sprite::create(kCloudFile);
        clouds.push_back(cloud);
        // The list's own reference, separate from the one the scene graph holds; the destructor
        // releases it.
        cloud->retain();
        const int x = static_cast<int>(engine::Random::arc4random() % kCloudXSpan) + kCloudXFrom;
        const int y = static_cast<int>(engine::Random::arc4random() % kCloudYSpan) + kCloudYFrom;
        cloud->setPosition({static_cast<float>(x), static_cast<float>(y)});
        addChild(cloud, 0);
        // The leg's time depends on the height and the index, not on the start.
        const float cloudY = cloud->getPositionY();
        // Cloud 0 takes 50 s whatever its height; cloud 4 at y 700 takes 50 + 1000 x 40 / 1500,
        // about 76.7 s. The first leg has the same duration, so a cloud starting left of 1200
        // drifts more slowly on it than on later legs.
        const float seconds = 50.0f + (cloudY + 300.0f) * (10.0f * static_cast<float>(i)) / 1500.0f;
        cloud->runAction(engine::RepeatForever::create(
            Sequence::create(engine::MoveTo::create(seconds, {kCloudLeft, cloudY}),
                             engine::Place::create({kCloudRight, cloudY}))));
    }
}

void Swimming::addWaves()
{
    for (int j = 0; j < kWaveCount; ++j) {
        engine::Sprite* wave = engine::Sprite::create(getFormatedString(kWavePattern, j + 1));
        waves.push_back(wave);
        wave->retain();
        wave->setPosition({kWaveX, kWaveTopY - kWaveStep * static_cast<float>(j)});
        addChild(wave, j);
        // 0 <= delay < 2 s, drawn once.
        const float delay =
            static_cast<float>(2.0 * static_cast<double>(engine::Random::arc4random()) / 4294967296.0);
        // The delay is inside the repeat and so comes before every bob, not just the first: a wave
        // that drew 1.2 s has a 6.2 s cycle. Rows with different draws therefore fall out of step.
        wave->runAction(engine::RepeatForever::create(Sequence::create(
            DelayTime::create(delay), engine::JumpBy::create(kBobSeconds, {0, 0}, kBobHeight, 1))));
    }
}

// --- 3. Touches and the dive chain -------------------------------------------------------------

bool Swimming::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    storeTouchPoint(touch);
    // The setting buttons are tested before the state checks, so they answer while the chain runs
    // and after the end panel is up.
    if (tapSettingButton(touchPoint)) return true;
    // The exact comparison holds because the chain sets the panel's x to a literal 0. From then on
    // a tap on the sea ends here.
    if (swimEndPanel->getPositionX() == 0.0f) return true;
    const bool onSwimmer = contains(groomSkeleton, touchPoint) || contains(brideSkeleton, touchPoint);
    if (onSwimmer && groomSkeleton->getTag() == kGroomReady) DiveChain();
    return true;
}

void Swimming::DiveChain()
{
    engine::SimpleAudioEngine::getInstance()->playEffect(kDiveLine);
    groomSkeleton->setTag(kGroomDiving);
    // Ends the endless bob, which would go on moving him during the dive. He stays at the height
    // the bob had reached, up to 30 above his rest point, and the relative moves carry that offset
    // until setPosition at 11 s.
    groomSkeleton->stopAllActions();
    engine::SkeletonAnimation* groom = groomSkeleton;
    // The end panel and the completion are steps of this one sequence, so stopping the groom's
    // actions before 16 s would also cancel them. The back-in ease draws him slightly up before
    // the plunge; the back-out eases go a little past their end and settle.
    groom->runAction(Sequence::create(
        engine::EaseBackIn::create(MoveBy::create(kDiveSeconds, kDive)),  // 0-2 s
        CallFunc::create([this, groom] {                                  // 2 s
            groom->setLocalZOrder(kGroomUnderZ);
            groom->setScale(kDiveScale);
            // Changes x alone, so the rise of 470 starts from the y the dive reached.
            groom->setPositionX(kGroomUnderX);
            groom->setTag(kGroomReset);
            groom->setAnimation(0, kIdleEB, true);
            groom->setRotation(kGroomUnderRotation);
            // Her part is started from this callback, so its delays count from 2 s after the tap.
            startBrideDive();
        }),
        DelayTime::create(kUnderWait),
        engine::EaseBackOut::create(MoveBy::create(kRiseSeconds, kGroomRise)),  // 4-6 s
        MoveBy::create(kGroomSwimSeconds, kGroomSwim),                          // 6-11 s
        CallFunc::create([groom] {                                              // 11 s
            groom->setLocalZOrder(kGroomResurfaceZ);
            groom->setScale(kDiveScale);
            // He has swum from x 300 to 800 by now. Setting both coordinates also drops what was
            // left of the bob offset.
            groom->setPosition(kGroomResurfacePoint);
            groom->setAnimation(0, kSwim, true);
            groom->setRotation(0.0f);
        }),
        DelayTime::create(kUnderWait),
        engine::EaseBackOut::create(MoveBy::create(kRiseSeconds, kGroomLastRise)),  // 13-15 s
        CallFunc::create([this] {
            swimEndPanel->setPosition({0, 0});
        }),  // 15 s
        DelayTime::create(kEndPanelWait),
        CallFunc::create([this] {  // 16 s
            // Reached once per scene, since the chain cannot be started twice; the endless pulse
            // on the Level button is therefore not stacked on another.
            addLevelCompletedParticle(this, kCompletionPoint);
            levelButton->runAction(engine::RepeatForever::create(
                Sequence::create(engine::ScaleTo::create(kLevelPulseSeconds, kLevelPulseScale),
                                 engine::ScaleTo::create(kLevelPulseSeconds, 1.0f))));
        })));
}

// Runs beside the groom's sequence, on the bride's own node. She stops bobbing at once, rests for
// 2 s and dives while he rises; at 6 s she comes up at x 650 as he sets off from x 300 towards
// 800.
void Swimming::startBrideDive()
{
    engine::SkeletonAnimation* bride = brideSkeleton;
    bride->setTag(kBrideDiving);
    bride->stopAllActions();
    bride->runAction(
        Sequence::create(DelayTime::create(kUnderWait),                                    // 2-4 s
                         engine::EaseBackIn::create(MoveBy::create(kDiveSeconds, kDive)),  // 4-6 s
                         CallFunc::create([bride] {                                        // 6 s
                             bride->setLocalZOrder(kBrideZ);
                             bride->setScale(kDiveScale);
                             bride->setPositionX(kBrideUnderX);
                         }),
                         engine::EaseBackOut::create(MoveBy::create(kRiseSeconds, kBrideRise))));  // 6-8 s
}
