// The paint pop-ups inside the makeup chair: strokes stamped one per unit of length and broken
// where they leave the box, the rainbow brush, the categories and their pages, stickers with
// their drag and pinch bounds, and Done's single report and closed state. Taps go through the
// input driver; strokes and pinches call the handlers with touches made here, so the moves are
// exact.

#include "ChairFixture.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/render/Renderer.hpp"

#include "game/makeup/EyeShadow_Popup.hpp"
#include "game/makeup/LipStick_Popup.hpp"
#include "game/toolkit/DesignScale.hpp"

#include <cmath>

namespace {

using engine::Color3B;
using engine::RefPtr;
using engine::Sprite;
using engine::Touch;
using engine::Vec2;
using makeuptest::ChairFixture;

// A tint between frames: within one frame's step of a 1-s ramp.
void expectNear(const Color3B& actual, const Color3B& expected)
{
    EXPECT_NEAR(actual.r, expected.r, 6);
    EXPECT_NEAR(actual.g, expected.g, 6);
    EXPECT_NEAR(actual.b, expected.b, 6);
}

class PaintPopupTest : public ChairFixture {
  protected:
    void SetUp() override
    {
        ChairFixture::SetUp();
        startChair();
        pastOpening();
    }

    // Opens the pop-up of `tool` from the chair and waits until painting is allowed.
    PaintPopup* open(Phase8Tool tool)
    {
        chair_->openPopup(tool + 1);
        popup_ = dynamic_cast<PaintPopup*>(chair_->getChildByTag(OpenPopupTag));
        advance(1.6);
        return popup_;
    }

    // --- Fingers in the pop-up's space, handed to its handlers directly ---
    RefPtr<Touch> finger(int id, const Vec2& p) const
    {
        auto touch = RefPtr<Touch>::adopt(new Touch());
        const Vec2 w = popup_->convertToWorldSpace(p);
        touch->setTouchInfo(id, w, w);
        return touch;
    }
    void moveFinger(Touch* touch, const Vec2& p) const
    {
        const Vec2 w = popup_->convertToWorldSpace(p);
        touch->moveTo(w, w);
    }
    // Stamps drawn by one move of `touch` to `p`.
    std::size_t stampsOf(Touch* touch, const Vec2& p) const
    {
        moveFinger(touch, p);
        engine::Renderer* renderer = director()->getRenderer();
        renderer->resetCounters();
        popup_->onTouchesMoved({touch}, nullptr);
        return renderer->getSubmittedQuads();
    }

    PaintPopup* popup_ = nullptr;
};

// One stamp per whole unit of a move; a move of 1 or less draws nothing and is added to the
// next; the first moved point starts the first stroke; leaving the box breaks the stroke and
// coming back starts afresh; a touch-down outside the start box starts at its nearest point.
TEST_F(PaintPopupTest, StrokesStampOncePerUnitAndBreakOutsideTheBox)
{
    open(EyeShadowTool);
    RefPtr<Touch> t = finger(0, {500, 400});
    popup_->onTouchesBegan({t.get()}, nullptr);
    EXPECT_EQ(popup_->lastStampPoint, Vec2(500, 400));

    EXPECT_EQ(stampsOf(t.get(), {510.5f, 400}), 0u);  // the first moved point starts the stroke
    EXPECT_EQ(popup_->lastStampPoint, Vec2(510.5f, 400));
    EXPECT_EQ(popup_->paintHintHand->getPosition(), OffscreenPosition);
    EXPECT_EQ(stampsOf(t.get(), {511.4f, 400}), 0u);
    EXPECT_EQ(popup_->lastStampPoint, Vec2(510.5f, 400));
    EXPECT_EQ(stampsOf(t.get(), {521.2f, 400}), 10u);  // 10.7 from the point that stayed
    EXPECT_EQ(stampsOf(t.get(), {900, 400}), 0u);
    EXPECT_TRUE(popup_->strokeRestart);
    EXPECT_EQ(stampsOf(t.get(), {600, 400}), 0u);  // no line across the gap
    EXPECT_EQ(stampsOf(t.get(), {600, 420.5f}), 20u);
    EXPECT_EQ(playCount("lipstick rub.mp3"), 1);  // once per 0.5 s
    popup_->onTouchesEnded({t.get()}, nullptr);

    RefPtr<Touch> outside = finger(0, {200, 100});
    popup_->onTouchesBegan({outside.get()}, nullptr);
    EXPECT_EQ(popup_->strokePoint, Vec2(345, 245));
    EXPECT_EQ(stampsOf(outside.get(), {351, 245}), 6u);
}

// The rainbow brush steps through its tints one a second; a colour item holds its colour, and
// item 0 brings the rainbow back.
TEST_F(PaintPopupTest, RainbowBrushChangesColourEverySecond)
{
    const double opened = now();
    open(LipstickTool);
    auto colourAt = [this, opened](double t) {
        advance(opened + t - now());
        return popup_->brushSprite->getColor();
    };
    expectNear(colourAt(2.0), {0, 0, 254});
    expectNear(colourAt(3.0), {0, 254, 0});
    tap(centreOf(popup_->colorItems[3]), popup_);
    EXPECT_EQ(popup_->brushSprite->getColor(), Color3B(240, 240, 240));
    advance(2.0);
    EXPECT_EQ(popup_->brushSprite->getColor(), Color3B(240, 240, 240));
    tap(centreOf(popup_->colorItems[1]), popup_);
    EXPECT_EQ(popup_->brushSprite->getColor(), Color3B(230, 12, 120));  // the lipstick's own item 1
    advance(0.6);
    tap(centreOf(popup_->colorItems[0]), popup_);
    advance(1.0);
    expectNear(popup_->brushSprite->getColor(), {0, 0, 0});
}

// A category button shows its items (the others go 1000 to the left) and only the colour
// category paints; a page turn of the colours turns the eyelash page too, each category keeps its
// page, and the arrows follow the page shown.
TEST_F(PaintPopupTest, CategoriesShowTheirItemsAndKeepTheirPages)
{
    open(EyeShadowTool);
    auto shown = [](const PaintPopup::Items& items) {
        return items[0]->isVisible() && items[0]->getPositionX() > 0.0f;
    };
    EXPECT_TRUE(shown(popup_->colorItems));
    EXPECT_FALSE(shown(popup_->stickerItems));

    tap(centreOf(popup_->nextArrow), popup_);
    EXPECT_EQ(popup_->colorItems[0]->getOpacity(), 0);
    EXPECT_EQ(popup_->colorItems[5]->getOpacity(), 255);
    EXPECT_EQ(popup_->eyelashItems[5]->getOpacity(), 255);
    EXPECT_EQ(popup_->nextArrow->getOpacity(), 150);
    EXPECT_EQ(popup_->prevArrow->getOpacity(), 255);

    advance(0.6);
    tap(centreOf(popup_->categoryButtons[1]), popup_);  // stickers: page 1, no painting
    advance(0.05);
    EXPECT_TRUE(shown(popup_->stickerItems));
    EXPECT_FALSE(shown(popup_->colorItems));
    EXPECT_FALSE(popup_->canPaint);
    EXPECT_EQ(popup_->prevArrow->getOpacity(), 150);
    EXPECT_TRUE(shows(popup_->categoryButtons[1], "P5_LP_button2_1.png"));
    EXPECT_TRUE(shows(popup_->categoryButtons[0], "P5_EP_button_1_0.png"));

    advance(0.6);
    tap(centreOf(popup_->categoryButtons[3]), popup_);  // eyelashes: on the colours' page 2
    advance(0.05);
    EXPECT_TRUE(shown(popup_->eyelashItems));
    EXPECT_EQ(popup_->nextArrow->getOpacity(), 150);
    EXPECT_EQ(playCount("Choose your favorite one.mp3"), 1);
    advance(0.6);
    const double t0 = now();
    tap(centreOf(popup_->categoryButtons[3]), popup_);  // the active one: a sound and a hold
    EXPECT_EQ(playedSince(t0), std::vector<std::string>{"Tap Button.mp3"});
    EXPECT_TRUE(popup_->touchHeld);

    advance(0.6);
    tap(centreOf(popup_->eyelashItems[7]), popup_);
    EXPECT_EQ(popup_->eyelashIndex, 7);
    EXPECT_EQ(popup_->eyelashSprite->getColor(), Color3B(0, 255, 0));
    advance(0.6);
    tap(centreOf(popup_->categoryButtons[0]), popup_);
    advance(0.05);
    EXPECT_TRUE(popup_->canPaint);
    EXPECT_EQ(popup_->colorItems[5]->getOpacity(), 255);
    EXPECT_EQ(playCount("select the unique shade of eye shadow.mp3"), 1);
}

// A sticker item places a sticker in the sticker area; a touch picks the one placed last; one
// finger drags it within the box; two fingers turn it to their angle and scale it by their
// spread, inside the bounds only, and fingers that were at one point leave the scale alone.
TEST_F(PaintPopupTest, StickersDragTurnAndPinchWithinTheirBounds)
{
    open(EyeShadowTool);
    tap(centreOf(popup_->categoryButtons[1]), popup_);
    advance(0.6);
    {
        // Two draws for each sticker: (0, 0) then the middle of the area.
        engine::ScopedRandomSequence draws({0u, 0u, 0u, 2147483648u, 2147483648u, 0u});
        tap(centreOf(popup_->stickerItems[2]), popup_);
        advance(0.6);
        tap(centreOf(popup_->stickerItems[4]), popup_);
        advance(0.6);
    }
    Sprite* first = dynamic_cast<Sprite*>(popup_->getChildByTag(1));
    Sprite* second = dynamic_cast<Sprite*>(popup_->getChildByTag(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(popup_->nextStickerTag, 3);
    EXPECT_TRUE(shows(second, "p2_Dimond__sticker_01 (5).png"));
    EXPECT_EQ(second->getLocalZOrder(), 6);
    EXPECT_TRUE(popup_->getStyle().stickerBox.contains(first->getPosition()));
    EXPECT_TRUE(popup_->getStyle().stickerBox.contains(second->getPosition()));

    // One finger on the second sticker drags it; the box stops it.
    RefPtr<Touch> a = finger(0, second->getPosition());
    popup_->onTouchesBegan({a.get()}, nullptr);
    EXPECT_EQ(popup_->selectedSticker, second);
    EXPECT_EQ(second->getLocalZOrder(), 7);
    const Vec2 start = second->getPosition();
    moveFinger(a.get(), start + Vec2(30, 0));
    popup_->onTouchesMoved({a.get()}, nullptr);
    EXPECT_NEAR(second->getPositionX(), start.x + 30.0f, 0.01f);
    moveFinger(a.get(), start + Vec2(2000, 0));
    popup_->onTouchesMoved({a.get()}, nullptr);
    EXPECT_NEAR(second->getPositionX(), 785.0f, 0.01f);
    EXPECT_EQ(popup_->lastStampPoint, Vec2(0, 0));  // no stroke while a sticker is held

    // A second finger: the angle of the pair replaces the rotation; the spread scales.
    const Vec2 c = second->getPosition();
    RefPtr<Touch> b = finger(1, c + Vec2(0, -100));
    moveFinger(a.get(), c + Vec2(0, 100));
    struct Pinch {
        const char* name;
        Vec2 a, b;  // where the fingers move, about the sticker
        float scale;
    };
    const Pinch pinches[] = {
        {"spread to 1.2", {0, 120}, {0, -120}, 1.2f},
        {"beyond the largest scale", {0, 400}, {0, -400}, 1.2f},
        {"a quarter turn, back to 1", {416.667f, 0}, {-416.667f, 0}, 1.0f},  // 0.8 of it in the window
        {"below the smallest scale", {5, 0}, {-5, 0}, 1.0f},
        {"fingers at one point", {0, 0}, {0, 0}, 1.0f},
        {"apart from one point", {50, 0}, {-50, 0}, 1.0f},
    };
    for (const Pinch& p : pinches) {
        SCOPED_TRACE(p.name);
        const Vec2 pa = a->getLocation();
        const Vec2 pb = b->getLocation();
        moveFinger(a.get(), c + p.a);
        moveFinger(b.get(), c + p.b);
        popup_->onTouchesMoved({a.get(), b.get()}, nullptr);
        EXPECT_NEAR(second->getScale(), p.scale, 0.01f);
        // The angle of the pair before the move, clockwise from up (0 for fingers at one point).
        const float angle = std::atan2(pa.x - pb.x, pa.y - pb.y) * 57.29578f;
        EXPECT_NEAR(second->getRotation(), angle, 0.01f);
    }

    popup_->onTouchesEnded({a.get()}, nullptr);
    EXPECT_EQ(popup_->selectedSticker, nullptr);
    EXPECT_EQ(second->getLocalZOrder(), 6);

    // Overlapping stickers: the one placed last is picked.
    first->setPosition(second->getPosition());
    RefPtr<Touch> again = finger(0, second->getPosition());
    popup_->onTouchesBegan({again.get()}, nullptr);
    EXPECT_EQ(popup_->selectedSticker, second);
    popup_->onTouchesEnded({again.get()}, nullptr);
}

// Done writes the picture once and reports once; the closed pop-up stays a child at scale 0 and
// takes no further part: no second Done, no stroke, no sound.
TEST_F(PaintPopupTest, DoneReportsOnceAndTheClosedPopupIgnoresTouches)
{
    open(LipstickTool);
    const Vec2 done = centreOf(popup_->doneButton);
    tap(done, popup_);
    EXPECT_EQ(popup_->getTag(), 1);
    EXPECT_TRUE(chair_->MakeupStepFlags[LipstickTool]);
    EXPECT_EQ(chair_->lipPaintLayer->getOpacity(), 255);
    tap(done, popup_);
    advance(11.0);
    EXPECT_FLOAT_EQ(popup_->getScale(), 0.0f);
    EXPECT_EQ(popup_->getParent(), chair_);

    const double t0 = now();
    popup_->onTouchesBegan({finger(0, done).get()}, nullptr);
    RefPtr<Touch> t = finger(0, {500, 400});
    popup_->onTouchesBegan({t.get()}, nullptr);
    EXPECT_EQ(stampsOf(t.get(), {500, 400}), 0u);
    EXPECT_EQ(stampsOf(t.get(), {540, 400}), 0u);
    EXPECT_TRUE(playedSince(t0).empty());
    const auto files = trace_->events("file");
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const auto& e) { return e.fieldText("path") == "lipIMG.png"; }),
              1);
}

// A picture that cannot be written is one log line and the report still runs. The chair keeps
// what it showed: nothing after a first failure, the earlier good picture after a Done that wrote
// one.
TEST_F(PaintPopupTest, APictureThatCannotBeWrittenLeavesTheChairShowingWhatItShowed)
{
    struct Case {
        Phase8Tool tool;
        bool earlierPicture;
    };
    const Case cases[] = {
        {LipstickTool, false},
        {LipstickTool, true},
        {EyeShadowTool, false},
        {EyeShadowTool, true},
    };
    const std::filesystem::path notAFolder = writable_ / "not-a-folder.txt";
    {
        std::FILE* file = std::fopen(notAFolder.string().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "tool " << c.tool << (c.earlierPicture ? ", after a picture" : ""));
        startChair();
        pastOpening();
        const std::vector<Sprite*> paint =
            c.tool == LipstickTool
                ? std::vector<Sprite*>{chair_->lipPaintLayer}
                : std::vector<Sprite*>{chair_->eyeShadowPaintLeft, chair_->eyeShadowPaintRight};
        std::vector<const engine::Texture2D*> earlier;
        if (c.earlierPicture) {
            open(c.tool);
            tap(centreOf(popup_->doneButton), popup_);
            ASSERT_TRUE(popup_->pictureSaved);
            advance(11.0);
            for (const Sprite* sprite : paint)
                earlier.push_back(sprite->getTexture());
        }

        open(c.tool);
        engine::FileUtils::getInstance()->setWritablePath(notAFolder.string());
        engine::LogCapture log;
        tap(centreOf(popup_->doneButton), popup_);
        engine::FileUtils::getInstance()->setWritablePath(writable_.string());
        EXPECT_FALSE(popup_->pictureSaved);
        EXPECT_EQ(log.count("was not written"), 1u);
        for (std::size_t i = 0; i < paint.size(); ++i) {
            EXPECT_EQ(static_cast<int>(paint[i]->getOpacity()), c.earlierPicture ? 255 : 0);
            if (c.earlierPicture) {
                EXPECT_EQ(paint[i]->getTexture(), earlier[i]);
            }
        }
        EXPECT_TRUE(chair_->MakeupStepFlags[static_cast<std::size_t>(c.tool)]);
        EXPECT_EQ(popup_->getTag(), 1);
    }
}

}  // namespace
