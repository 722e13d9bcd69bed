// The hand and the foot decoration, run as one table over both configurations, driven by
// touches through the input driver on the placeholder asset pack (its image sizes are the touch
// areas). Points come from the nodes' boxes, so the tests follow the layout rather than restate
// it. The painter runs logic-only here (its own tests draw on a GL context).

#include "game/bath/HandDecoration.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Trace.hpp"
#include "engine/input/InputDriver.hpp"
#include "engine/input/InputQueue.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/SceneFixture.hpp"
#include "game/bath/CCSpriteFloodFillMahendi.hpp"
#include "game/bath/LegDecoration.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/FormattedString.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Sprite;
using engine::Vec2;

constexpr const char* kTap = "Tap Button.mp3";
constexpr const char* kPanelTap = "main panel tap.mp3";
constexpr const char* kItemBurst = "ToolCompleteParticle.mp3";
constexpr const char* kLevelBurst = "PhaseCompleteParticle.mp3";
constexpr const char* kExitSound = "Other button.mp3";
constexpr const char* kPraise = "amazing.mp3";  // kind 12's draw 0

// What sets the two scenes apart, as the tests see it.
struct SceneCase {
    const char* name;
    engine::Scene* (*createScene)();
    const char* screenName;
    const char* braceletPanelPattern;
    const char* wornPattern;
    const char* ringPattern;
    int newStickerZ;
    const char* opening;
    const char* completion;  // nullptr: none
    std::array<const char*, 3> categoryLines;
    bool stopsAllAtLevel;
    bool logsSparkleItem;
    std::array<int, 10> ringSparkles;  // sparkles per item
    std::array<int, 10> wornSparkles;
};

// clang-format off
const SceneCase kHand{
    "Hand", &HandDecoration::createScene, "TalvorinBridge : HandDecoration",
    "HandDecoration_Panel_2_%d.png", "HandDecoration_Used_2_%d.png", "HandDecoration_Used_1_%d.png", 104,
    "She is confused in selecting ornaments, lets help her for selecting ornaments.mp3",
    "Well done! she likes your creativity, thank you so much.mp3",
    {"Select a nice ring.mp3", "select unique indian bracelet.mp3", "Apply the nail paint.mp3"},
    false, false,
    {1, 1, 2, 1, 1, 1, 1, 1, 1, 1}, {4, 1, 4, 5, 4, 3, 4, 2, 3, 3}};
const SceneCase kFoot{
    "Foot", &LegDecoration::createScene, "TalvorinBridge : LegDecoration",
    "LegDecoration_PanelThumb_2_%d.png", "LegDecoration_Used_2_%d.png", "LegDecoration_Used_1_%d.png", 103,
    "Your selection sense is awesome, her feet looks beautiful, thank you so much.mp3",
    nullptr,
    {"Choose an awesome toe ring.mp3", "Select a stylish anklet.mp3", "Select a nice nail paint colour.mp3"},
    true, true,
    {1, 1, 2, 1, 1, 1, 1, 1, 1, 1}, {4, 1, 4, 5, 4, 3, 4, 2, 3, 3}};
// clang-format on

class DecorationTest : public gametest::SceneFixture, public ::testing::WithParamInterface<SceneCase> {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        log_ = std::make_unique<engine::LogCapture>();
    }

    void TearDown() override
    {
        engine::InputQueue::getInstance()->setMultipleTouchEnabled(false);
        log_.reset();
        SceneFixture::TearDown();
    }

    // The pack, seen through a folder of links that lacks `file`.
    void hideFromPack(const std::string& file)
    {
        const std::filesystem::path folder = writable_ / "pack";
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator(BRIDAL_ASSET_PACK_DIR))
            if (entry.path().filename() != file)
                std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
        engine::FileUtils::getInstance()->setSearchPaths({folder.string()});
    }

    // Builds the scene of the case (after any change a test makes to the assets).
    void build()
    {
        scene_ = open<HandDecoration>(GetParam().createScene);
        built_ = now();
    }
    // Builds it and waits out the opening line's hold on the layer (1 s, then 2 s).
    void buildAndSettle()
    {
        build();
        advance(3.1);
    }

    // --- Steps a player takes ---
    void chooseCategory(int c) { tapNode(scene_->categoryThumbs[std::size_t(c)]); }
    void tapItem(int slot) { tapNode(scene_->panelItems[std::size_t(slot)]); }
    // A ring from the first slot; returns the new sticker.
    Sprite* placeRing()
    {
        const int tag = scene_->nextStickerTag();
        tapItem(0);
        return scene_->stickerWithTag(tag);
    }
    void strokeOverNails()
    {
        const Vec2 nail = centreIn(scene_->nailColour, scene_) + Vec2(80, 0);  // beside the stickers
        down(nail);
        move(nail + Vec2(10, 0));
        up(nail + Vec2(10, 0));
    }
    void tapEmptySpace() { tap(Vec2(700, 150)); }

    static engine::Node* frameOf(const Sprite* sticker)
    {
        return sticker->getChildByTag(HandDecoration::kFrameTag);
    }
    static engine::Node* handleOf(const Sprite* sticker, int tag)
    {
        return frameOf(sticker)->getChildByTag(tag);
    }

    // --- What happened ---
    std::vector<Sprite*> stickers() const
    {
        std::vector<Sprite*> found;
        for (int tag = scene_->firstStickerTag(); tag <= scene_->nextStickerTag(); ++tag)
            if (Sprite* s = scene_->stickerWithTag(tag)) found.push_back(s);
        return found;
    }

    HandDecoration* scene_ = nullptr;
    double built_ = 0.0;
    std::unique_ptr<engine::LogCapture> log_;
    engine::ScopedRandomSequence draws_{{0}};  // praise draws "amazing.mp3"; sparkles pop at their base
};

TEST_P(DecorationTest, BuildsTheSceneOfItsConfiguration)
{
    build();
    const SceneCase& c = GetParam();
    EXPECT_EQ(scene_->getConfig().screenName, std::string(c.screenName));
    const auto java = trace_->events("java");
    ASSERT_FALSE(java.empty());
    EXPECT_EQ(java.front().fieldText("method"), "sendScreen");
    EXPECT_EQ(scene_->nextStickerTag(), HandDecoration::kFirstStickerTag);
    EXPECT_EQ(scene_->chosenItem[0], -1);
    EXPECT_EQ(scene_->chosenItem[1], -1);
    EXPECT_FALSE(scene_->wornOrnament->isVisible());
    EXPECT_FALSE(scene_->nailColour->isVisible());
    EXPECT_EQ(scene_->nextButton->getPosition(), OffscreenPosition);
    EXPECT_EQ(scene_->backButton->getPosition(), OffscreenPosition);
    EXPECT_FALSE(scene_->painter->paintEnabled);
    EXPECT_TRUE(scene_->painter->hasCanvas());
    EXPECT_EQ(scene_->categoryThumbs[0]->getColor(), (engine::Color3B{100, 100, 100}));
    EXPECT_FLOAT_EQ(scene_->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(scene_->getPositionY(), -50.0f);
    for (int k = 0; k < HandDecoration::kItemSlots; ++k)
        EXPECT_FLOAT_EQ(scene_->panelItems[std::size_t(k)]->getScale(), k < 3 ? 1.0f : 0.0f) << k;
    for (int k = HandDecoration::kItemSlots; k < HandDecoration::kSlotCount; ++k)
        EXPECT_EQ(scene_->panelItems[std::size_t(k)], nullptr);

    advance(1.0);
    EXPECT_NEAR(playTime(c.opening), built_ + 1.0, 0.02);
}

TEST_P(DecorationTest, PagesTurnAndTheArrowsDimAtTheEnds)
{
    buildAndSettle();
    Sprite* next = scene_->nextArrow;
    Sprite* previous = scene_->previousArrow;
    EXPECT_EQ(previous->getOpacity(), 150);
    tapNode(previous);  // dimmed: ignored
    EXPECT_EQ(scene_->currentPage(), 0);

    for (int page = 1; page <= 3; ++page) {
        tapNode(next);
        advance(0.5);
        EXPECT_EQ(scene_->currentPage(), page);
        EXPECT_EQ(previous->getOpacity(), 255);
        for (int k = 0; k < HandDecoration::kItemSlots; ++k)
            EXPECT_FLOAT_EQ(scene_->panelItems[std::size_t(k)]->getScaleY(), k / 3 == page ? 1.0f : 0.0f)
                << "page " << page << " slot " << k;
    }
    // Page 3 holds items 10 and 11 and the always-empty slot 11.
    EXPECT_EQ(next->getOpacity(), 150);
    tapNode(next);
    EXPECT_EQ(scene_->currentPage(), 3);

    tapNode(previous);
    advance(0.5);
    EXPECT_EQ(scene_->currentPage(), 2);
    EXPECT_EQ(next->getOpacity(), 255);
    EXPECT_FLOAT_EQ(scene_->panelItems[6]->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(scene_->panelItems[9]->getScaleY(), 0.0f);
}

TEST_P(DecorationTest, CategoryLinesPlayOnceAndTheCurrentThumbnailDoesNothing)
{
    buildAndSettle();
    const SceneCase& c = GetParam();
    const double start = now();
    chooseCategory(0);  // current: only the item and sticker tests see this touch
    EXPECT_EQ(playCount(kPanelTap), 0);

    chooseCategory(1);
    advance(0.6);
    chooseCategory(0);
    advance(0.6);
    chooseCategory(1);
    advance(0.6);
    for (const char* line : {c.categoryLines[0], c.categoryLines[1]})
        EXPECT_EQ(playCount(line), 1) << line;
    EXPECT_NEAR(playTime(c.categoryLines[1]), start + 2 * kFrame + 0.5, 0.02);
    EXPECT_EQ(playCount(kPanelTap), 3);
    EXPECT_EQ(scene_->currentCategory, kBraceletCategory);
    EXPECT_EQ(scene_->categoryThumbs[1]->getColor(), (engine::Color3B{100, 100, 100}));
    EXPECT_EQ(scene_->categoryThumbs[0]->getColor(), engine::Color3B::WHITE);
    for (int k = 0; k < HandDecoration::kItemSlots; ++k)
        EXPECT_TRUE(
            shows(scene_->panelItems[std::size_t(k)], getFormatedString(c.braceletPanelPattern, k + 1)))
            << k;
}

TEST_P(DecorationTest, NailPaintMovesThePanelAwayAndSwitchesPainting)
{
    buildAndSettle();
    tapNode(scene_->nextArrow);
    advance(0.5);
    chooseCategory(2);
    EXPECT_FLOAT_EQ(scene_->rightPanel->getPositionX(), 120.0f + 300.0f);
    EXPECT_TRUE(scene_->painter->paintEnabled);
    EXPECT_EQ(scene_->currentPage(), 1);  // the slots keep their page

    // Only a move over the nails sets the nail flag; a tap does not.
    tap(centreIn(scene_->nailColour, scene_) + Vec2(80, 0));
    EXPECT_FALSE(scene_->categoryUsed[kNailPaintCategory]);
    const Vec2 nail = centreIn(scene_->nailColour, scene_) + Vec2(80, 0);
    down(nail);
    move(nail + Vec2(10, 0));
    EXPECT_EQ(scene_->brushCursor->getPosition(), nail + Vec2(10, 0));
    EXPECT_FLOAT_EQ(scene_->brushCursor->getRotation(), 180.0f);
    EXPECT_FALSE(scene_->levelButton->isVisible());
    up(nail + Vec2(10, 0));
    EXPECT_TRUE(scene_->categoryUsed[kNailPaintCategory]);
    EXPECT_TRUE(scene_->levelButton->isVisible());
    EXPECT_EQ(scene_->brushCursor->getPosition(), OffscreenPosition);

    chooseCategory(0);
    EXPECT_FLOAT_EQ(scene_->rightPanel->getPositionX(), 120.0f);
    EXPECT_FALSE(scene_->painter->paintEnabled);
    EXPECT_EQ(scene_->currentPage(), 0);
    EXPECT_EQ(scene_->previousArrow->getOpacity(), 150);
}

TEST_P(DecorationTest, BraceletIsWornReplacedAndTakenOff)
{
    buildAndSettle();
    const SceneCase& c = GetParam();
    chooseCategory(1);
    advance(3.0);
    tapItem(0);
    EXPECT_TRUE(scene_->wornOrnament->isVisible());
    EXPECT_TRUE(shows(scene_->wornOrnament, getFormatedString(c.wornPattern, 1)));
    EXPECT_TRUE(scene_->categoryUsed[kBraceletCategory]);
    EXPECT_EQ(scene_->chosenItem[1], 0);
    EXPECT_EQ(scene_->wornOrnament->getChildrenCount(), std::size_t(c.wornSparkles[0]));

    tapItem(1);
    EXPECT_TRUE(shows(scene_->wornOrnament, getFormatedString(c.wornPattern, 2)));
    EXPECT_EQ(scene_->panelItems[0]->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(scene_->panelItems[1]->getColor(), (engine::Color3B{100, 100, 100}));
    // The first bracelet's sparkles go with it.
    EXPECT_EQ(scene_->wornOrnament->getChildrenCount(), std::size_t(c.wornSparkles[1]));
    EXPECT_EQ(playCount(kItemBurst), 2);

    tapItem(1);  // the worn one: off
    EXPECT_FALSE(scene_->wornOrnament->isVisible());
    EXPECT_EQ(scene_->chosenItem[1], -1);
    EXPECT_EQ(scene_->panelItems[1]->getColor(), engine::Color3B::WHITE);
    EXPECT_TRUE(scene_->categoryUsed[kBraceletCategory]);

    // The worn one is tinted again when the category comes back.
    tapItem(2);
    chooseCategory(0);
    chooseCategory(1);
    EXPECT_EQ(scene_->panelItems[2]->getColor(), (engine::Color3B{100, 100, 100}));
}

TEST_P(DecorationTest, RingStickersAreTaggedAndFramed)
{
    buildAndSettle();
    const SceneCase& c = GetParam();
    Sprite* first = placeRing();
    tapItem(2);
    Sprite* second = scene_->stickerWithTag(HandDecoration::kFirstStickerTag + 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(scene_->nextStickerTag(), HandDecoration::kFirstStickerTag + 2);
    EXPECT_TRUE(scene_->categoryUsed[kRingCategory]);
    for (const Sprite* sticker : {first, second}) {
        EXPECT_EQ(sticker->getPosition(), Vec2(448, 461));
        EXPECT_EQ(sticker->getLocalZOrder(), c.newStickerZ);
        ASSERT_NE(frameOf(sticker), nullptr);
        EXPECT_EQ(frameOf(sticker)->getLocalZOrder(), HandDecoration::kFrameTag);
        for (int tag : {HandDecoration::kDeleteHandleTag, HandDecoration::kScaleHandleTag,
                        HandDecoration::kRotateHandleTag})
            EXPECT_EQ(handleOf(sticker, tag)->getLocalZOrder(), tag);
    }
    EXPECT_TRUE(shows(second, getFormatedString(c.ringPattern, 3)));
    EXPECT_EQ(first->getChildrenCount(), std::size_t(c.ringSparkles[0]) + 1);
    EXPECT_EQ(second->getChildrenCount(), std::size_t(c.ringSparkles[2]) + 1);
    // Only the last one's frame shows, until a touch on empty space hides it.
    EXPECT_FALSE(frameOf(first)->isVisible());
    EXPECT_TRUE(frameOf(second)->isVisible());
    tapEmptySpace();
    EXPECT_FALSE(frameOf(second)->isVisible());
}

TEST_P(DecorationTest, PraiseOnlyWhileTheLayerRunsNoAction)
{
    build();
    // Ten quick ring taps from the start: the opening line holds the gate for 3 s.
    for (int i = 0; i < 10; ++i) {
        tapItem(0);
        advance(0.4);
    }
    EXPECT_EQ(stickers().size(), 10u);
    std::vector<double> praise = playTimes(kPraise);
    ASSERT_EQ(praise.size(), 1u);
    EXPECT_GE(praise[0], built_ + 3.0);
    // And then at most once per 3 s.
    for (int i = 0; i < 8; ++i) {
        tapItem(0);
        advance(0.4);
    }
    praise = playTimes(kPraise);
    ASSERT_EQ(praise.size(), 2u);
    EXPECT_GE(praise[1] - praise[0], 3.0 - 1e-6);
}

TEST_P(DecorationTest, PinchKeepsWithinItsBoundsAndScalesTheHandles)
{
    buildAndSettle();
    Sprite* sticker = placeRing();
    const Vec2 centre = sticker->getPosition();
    const Vec2 handle = centreIn(handleOf(sticker, HandDecoration::kScaleHandleTag), scene_);
    const Vec2 ray = handle - centre;
    down(handle);
    ASSERT_TRUE(scene_->stickerGrabbed);
    EXPECT_EQ(scene_->stickerMode, kStickerScale);
    struct Step {
        float to;  // distance factor of the move's end
        float expectedScale;
        float expectedHandles;
    };
    // Each move's factor is s x |p - t| / |p - q|, q the move's start.
    const Step table[] = {
        {1.5f, 1.5f, 1.2f},        // 1 x 1.5 / 1 = 1.5; handles 2.7 - s above 1
        {1.8f, 1.5f, 1.2f},        // 1.5 x 1.8 / 1.5 = 1.8 >= 1.7: kept
        {1.7f, 1.4167f, 1.2833f},  // 1.5 x 1.7 / 1.8
        {0.5f, 1.4167f, 1.2833f},  // 1.4167 x 0.5 / 1.7 = 0.4167 <= 0.5: kept
        {0.4f, 1.1333f, 1.5667f},  // 1.4167 x 0.4 / 0.5
        {0.3f, 0.85f, 1.35f},      // below 1: handles 2.2 - s
    };
    for (const Step& step : table) {
        move(centre + ray * step.to);
        EXPECT_NEAR(sticker->getScale(), step.expectedScale, 0.01) << step.to;
        EXPECT_NEAR(handleOf(sticker, HandDecoration::kDeleteHandleTag)->getScale(), step.expectedHandles,
                    0.01)
            << step.to;
        EXPECT_NEAR(handleOf(sticker, HandDecoration::kRotateHandleTag)->getScale(), step.expectedHandles,
                    0.01)
            << step.to;
    }
    const int tag = sticker->getTag();
    up(centre + ray * 0.3f);
    EXPECT_EQ(sticker->getTag(), tag);  // a pinch keeps the tag and the z-order
    EXPECT_EQ(sticker->getLocalZOrder(), 104);
}

TEST_P(DecorationTest, RotateHandleTurnsTheStickerTowardTheFinger)
{
    buildAndSettle();
    Sprite* sticker = placeRing();
    const Vec2 centre = sticker->getPosition();
    down(centreIn(handleOf(sticker, HandDecoration::kRotateHandleTag), scene_));
    EXPECT_EQ(scene_->stickerMode, kStickerRotate);
    const struct {
        Vec2 offset;
        float rotation;
    } table[] = {{{-40, 40}, -1.0f}, {{40, 0}, 134.0f}, {{0, 40}, 44.0f}, {{0, -40}, 224.0f}};
    for (const auto& row : table) {
        move(centre + row.offset);
        EXPECT_NEAR(sticker->getRotation(), row.rotation, 0.5) << row.offset.x << "," << row.offset.y;
    }
    up(centre + Vec2(0, -40));
    EXPECT_EQ(sticker->getPosition(), centre);
}

TEST_P(DecorationTest, MovedStickerGoesAboveTheOthersWithANewTag)
{
    buildAndSettle();
    Sprite* first = placeRing();
    Sprite* second = placeRing();
    tapEmptySpace();
    // The scan tests the largest tag first: the second sticker, at the same point.
    down(first->getPosition());
    EXPECT_EQ(scene_->selectedStickerTag, second->getTag());
    EXPECT_EQ(second->getLocalZOrder(), 104);
    EXPECT_TRUE(frameOf(second)->isVisible());
    move(Vec2(300, 300));
    EXPECT_EQ(second->getPosition(), Vec2(300, 300));
    EXPECT_FALSE(scene_->levelButton->isVisible());
    up(Vec2(300, 300));
    EXPECT_TRUE(scene_->levelButton->isVisible());
    EXPECT_EQ(second->getTag(), HandDecoration::kFirstStickerTag + 2);
    EXPECT_EQ(scene_->nextStickerTag(), HandDecoration::kFirstStickerTag + 3);
    EXPECT_EQ(second->getLocalZOrder(), 103);

    // Moved back over the first: it is the one the next touch grabs, drawn above at 103.
    down(Vec2(300, 300));
    move(first->getPosition());
    up(first->getPosition());
    // A new foot sticker sits at 103, below the one moved last; a new hand sticker stays at 104.
    if (GetParam().newStickerZ == 103) {
        EXPECT_GT(second->getOrderOfArrival(), first->getOrderOfArrival());
    } else {
        EXPECT_EQ(first->getLocalZOrder(), 104);
    }
    tapEmptySpace();
    down(first->getPosition());
    EXPECT_EQ(scene_->selectedStickerTag, second->getTag());
    up(first->getPosition());
}

TEST_P(DecorationTest, DeleteHandleRemovesTheSticker)
{
    buildAndSettle();
    Sprite* sticker = placeRing();
    const int tag = sticker->getTag();
    const long taps = playCount(kTap);
    tapNode(handleOf(sticker, HandDecoration::kDeleteHandleTag));
    EXPECT_EQ(scene_->stickerWithTag(tag), nullptr);
    EXPECT_EQ(playCount(kTap), taps + 1);
    EXPECT_FALSE(scene_->stickerGrabbed);
    EXPECT_TRUE(scene_->categoryUsed[kRingCategory]);  // the flag stays
}

// With multi-touch on, a second finger can delete the sticker that the first one holds: the
// first finger's moves and release then find it gone and do nothing.
TEST_P(DecorationTest, SecondFingerDeletingTheHeldStickerEndsTheGrab)
{
    engine::InputQueue::getInstance()->setMultipleTouchEnabled(true);
    buildAndSettle();
    Sprite* sticker = placeRing();
    const int tag = sticker->getTag();
    const Vec2 deleteHandle = centreIn(handleOf(sticker, HandDecoration::kDeleteHandleTag), scene_);
    down(sticker->getPosition(), nullptr, 0);
    ASSERT_TRUE(scene_->stickerGrabbed);
    down(deleteHandle, nullptr, 1);
    EXPECT_EQ(scene_->stickerWithTag(tag), nullptr);
    // The first finger moves while the second is still down.
    move(Vec2(300, 300), nullptr, 0);
    EXPECT_FALSE(scene_->stickerGrabbed);
    up(Vec2(300, 300), nullptr, 0);
    up(deleteHandle, nullptr, 1);
    EXPECT_EQ(scene_->nextStickerTag(), tag + 1);  // no tag given out on release
    EXPECT_TRUE(stickers().empty());
}

// The categories in every order: the completion shows once, at the end of the touch that sets
// the last flag.
TEST_P(DecorationTest, CompletesOnceInAnyOrder)
{
    const SceneCase& c = GetParam();
    const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
        audio_->clear();
        buildAndSettle();
        for (int step = 0; step < 3; ++step) {
            const int category = order[step];
            if (category != scene_->currentCategory) chooseCategory(category);
            EXPECT_FALSE(scene_->levelCompleted);
            if (category == kNailPaintCategory)
                strokeOverNails();
            else
                tapItem(1);
            advance(3.1);
        }
        EXPECT_TRUE(scene_->levelCompleted);
        EXPECT_EQ(playCount(kLevelBurst), 1);
        EXPECT_EQ(playCount(c.completion ? c.completion : "none"), c.completion ? 1 : 0);
        // Playing on shows nothing more.
        if (scene_->currentCategory != kRingCategory) chooseCategory(kRingCategory);
        tapItem(0);
        advance(2.0);
        EXPECT_EQ(playCount(kLevelBurst), 1);
        EXPECT_GT(scene_->levelButton->getNumberOfRunningActions(), 0u);
    }
}

TEST_P(DecorationTest, CompletionLineFollowsTheCompletionBySecond)
{
    buildAndSettle();
    const SceneCase& c = GetParam();
    tapItem(0);
    chooseCategory(1);
    tapItem(0);
    chooseCategory(2);
    advance(0.6);  // past the category line
    strokeOverNails();
    const double completed = playTime(kLevelBurst);
    ASSERT_GT(completed, 0.0);
    advance(1.5);
    if (c.completion) {
        EXPECT_NEAR(playTime(c.completion), completed + 1.0, 0.02);
    } else {
        // No line of its own: the level-completed burst's sound is the last.
        EXPECT_EQ(playedSince(completed + 1e-3), std::vector<std::string>{});
    }
}

TEST_P(DecorationTest, LevelExitRunsItsStepsInOrder)
{
    build();
    const SceneCase& c = GetParam();
    advance(0.5);  // the opening line is still pending
    const double tapped = now();
    tapNode(scene_->levelButton);
    const auto ops = audio_->records();
    const auto exitPlay =
        std::find_if(ops.begin(), ops.end(), [](const auto& r) { return r.file == kExitSound; });
    ASSERT_NE(exitPlay, ops.end());
    EXPECT_NEAR(exitPlay->time, tapped, 0.02);
    const bool stoppedAllFirst = exitPlay != ops.begin() && std::prev(exitPlay)->op == "stopAllEffects" &&
                                 std::prev(exitPlay)->time >= tapped;
    EXPECT_EQ(stoppedAllFirst, c.stopsAllAtLevel);

    const std::size_t javaBefore = trace_->events("java").size();
    const std::size_t replacesBefore = trace_->events("replace").size();
    advance(0.4);
    EXPECT_EQ(trace_->events("replace").size(), replacesBefore);
    advance(0.2);
    const auto java = trace_->events("java");
    ASSERT_GE(java.size(), javaBefore + 2);
    EXPECT_EQ(java[javaBefore].fieldText("method"), "adshow");
    EXPECT_EQ(java[javaBefore + 1].fieldText("method"), "showInterstitialAd");
    const auto replaces = trace_->events("replace");
    ASSERT_EQ(replaces.size(), replacesBefore + 1);
    EXPECT_EQ(replaces.back().fieldText("class"), "LevelScreen");
    EXPECT_EQ(replaces.back().fieldText("transition"), "fade");
    // The foot stops the layer's actions first, so its pending opening line never plays.
    EXPECT_EQ(playCount(c.opening), c.stopsAllAtLevel ? 0 : 1);
}

TEST_P(DecorationTest, SparkleCallsLogTheItemOnTheFootOnly)
{
    buildAndSettle();
    const SceneCase& c = GetParam();
    tapItem(2);
    chooseCategory(1);
    tapItem(1);
    EXPECT_EQ(log_->count("index::3"), c.logsSparkleItem ? 1u : 0u);
    EXPECT_EQ(log_->count("index::2"), c.logsSparkleItem ? 1u : 0u);
    EXPECT_EQ(log_->count("index::10"), 0u);  // never the sticker's tag
}

// A category switch during a page turn: the turn's actions must not bring the old page back.
TEST_P(DecorationTest, CategorySwitchDuringAPageTurnShowsPageZero)
{
    buildAndSettle();
    tapNode(scene_->nextArrow);
    chooseCategory(1);  // a frame later: the turn has 0.4 s to run
    advance(1.0);
    for (int k = 0; k < HandDecoration::kItemSlots; ++k) {
        EXPECT_FLOAT_EQ(scene_->panelItems[std::size_t(k)]->getScaleX(), k < 3 ? 1.0f : 0.0f) << k;
        EXPECT_FLOAT_EQ(scene_->panelItems[std::size_t(k)]->getScaleY(), k < 3 ? 1.0f : 0.0f) << k;
    }
    EXPECT_EQ(scene_->currentPage(), 0);
}

// A slot tapped while its page turns away stays hidden: it takes no tap during the turn, and
// the item shown in its place afterwards takes its taps alone.
TEST_P(DecorationTest, SlotTappedDuringATurnLeavesTheShownItemItsTaps)
{
    buildAndSettle();
    chooseCategory(1);
    advance(3.0);
    const Vec2 firstSlot = centreIn(scene_->panelItems[0], scene_);
    tapNode(scene_->nextArrow);
    const long taps = playCount(kTap);
    tap(firstSlot);  // the slot is still flattening
    EXPECT_EQ(playCount(kTap), taps);
    EXPECT_EQ(scene_->chosenItem[1], -1);
    advance(1.0);
    EXPECT_FLOAT_EQ(scene_->panelItems[0]->getScaleY(), 0.0f);

    tapItem(3);
    EXPECT_EQ(playCount(kTap), taps + 1);
    EXPECT_EQ(playCount(kItemBurst), 1);
    EXPECT_EQ(scene_->chosenItem[1], 3);
    tapItem(3);  // the worn one comes off
    EXPECT_FALSE(scene_->wornOrnament->isVisible());
    EXPECT_EQ(scene_->chosenItem[1], -1);
}

// The flattened slot of the page left lies on the bottom row of the item shown: a tap on that
// row is the shown item's.
TEST_P(DecorationTest, TapOnTheShownItemsBottomRowPlacesTheShownRing)
{
    buildAndSettle();
    tapNode(scene_->nextArrow);
    advance(1.0);
    const Sprite* shown = scene_->panelItems[3];
    const engine::Rect box = shown->getBoundingBox();
    const int tag = scene_->nextStickerTag();
    tap(scene_->convertToNodeSpace(shown->getParent()->convertToWorldSpace({box.getMidX(), box.getMinY()})));
    const Sprite* ring = scene_->stickerWithTag(tag);
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(shows(ring, getFormatedString(GetParam().ringPattern, 4)));
    EXPECT_EQ(scene_->stickerWithTag(tag + 1), nullptr);
}

// A missing thumbnail leaves its category without a button, and the next one takes its slot;
// with the first one missing nothing is tinted.
TEST_P(DecorationTest, MissingFirstThumbnailLeavesItsCategoryWithoutAButton)
{
    hideFromPack(GetParam().name == std::string("Hand") ? "HandDecoration_MainThumb_1.png"
                                                        : "LegDecoration_MainThumb_1.png");
    buildAndSettle();
    EXPECT_EQ(scene_->categoryThumbs[0], nullptr);
    ASSERT_NE(scene_->categoryThumbs[1], nullptr);
    EXPECT_EQ(scene_->categoryThumbs[1]->getPosition(), Vec2(68, 532));
    EXPECT_EQ(scene_->categoryThumbs[1]->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(scene_->categoryThumbs[2]->getPosition(), Vec2(68, 356));
    chooseCategory(1);
    EXPECT_EQ(scene_->currentCategory, kBraceletCategory);
    EXPECT_EQ(scene_->categoryThumbs[1]->getColor(), (engine::Color3B{100, 100, 100}));
}

INSTANTIATE_TEST_SUITE_P(Configurations, DecorationTest, ::testing::Values(kHand, kFoot),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
