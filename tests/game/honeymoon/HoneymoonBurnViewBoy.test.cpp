// The groom's back: what it does differently from the bride's. Its water starts with the
// shower's entrance; a tool on its way cannot be taken; its lines.

#include "game/honeymoon/HoneymoonBurnViewBoy.hpp"

#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/honeymoon/HoneymoonFixture.hpp"

#include <string>
#include <vector>

namespace {

using honeymoontest::Vec2;

class HoneymoonBurnViewBoyTest : public honeymoontest::HoneymoonFixture {
  protected:
    HoneymoonBurnViewBoy* build()
    {
        RunningLevel = 15;
        built_ = now() + 1.0 / 60.0;
        return back_ = show<HoneymoonBurnViewBoy>();
    }
    HoneymoonBurnViewBoy* back_ = nullptr;
    double built_ = 0.0;
};

TEST_F(HoneymoonBurnViewBoyTest, AToolOnItsWayCannotBeTaken)
{
    build();
    EXPECT_EQ(back_->slotAlpha("Back_Tshirt"), 0.0f);
    EXPECT_EQ(back_->slotAlpha("BAck_cream_body"), 0.0f);
    // During the entrance (1 to 2 s) the shower is on screen but moving.
    advanceTo(built_ + 1.8);
    down(centreOf(back_->showerSprite), back_);
    EXPECT_EQ(back_->BurnToolMode, BurnCareView::kNoTool);
    up(centreOf(back_->showerSprite), back_);
    advanceTo(built_ + 2.05);
    expectOnceAt(trace_->played("Shower.mp3"), built_ + 2.0, "water with the entrance");

    // The first touch of the resting shower plays its line; the phase end clears voiceId, and the
    // gel tube comes in with no line.
    const double mark = now();
    down(centreOf(back_->showerSprite), back_);
    EXPECT_EQ(back_->BurnToolMode, BurnCareView::kShowerTool);
    EXPECT_EQ(playCount("use the shower.mp3"), 1);
    moves(centreOf(back_->bodySkeleton), 200, back_);
    EXPECT_EQ(back_->voiceId, 0u);
    up(centreOf(back_->bodySkeleton), back_);
    // The tube is still flying in.
    down(centreOf(back_->creamSprite), back_);
    EXPECT_EQ(back_->BurnToolMode, BurnCareView::kNoTool);
    up(centreOf(back_->creamSprite), back_);
    advance(1.1);
    EXPECT_EQ(playedSince(mark),
              (std::vector<std::string>{"use the shower.mp3", "ToolCompleteParticle.mp3"}));

    // The tube in hand and at rest.
    down(centreOf(back_->creamSprite), back_);
    EXPECT_TRUE(shows(back_->creamSprite, "AloeveraCream2.png"));
    moves(centreOf(back_->bodySkeleton), 100, back_);
    up(centreOf(back_->bodySkeleton), back_);
    EXPECT_TRUE(shows(back_->creamSprite, "AloeveraCream1.png"));
    advance(0.4);
    down(centreOf(back_->creamSprite), back_);
    moves(centreOf(back_->bodySkeleton), 400, back_);
    up(centreOf(back_->bodySkeleton), back_);
    advance(1.1);

    // The hand's line comes after the rub sound.
    const double handAt = now();
    down(centreOf(back_->rubHand), back_);
    EXPECT_EQ(playedSince(handAt), (std::vector<std::string>{"gel rub.mp3", "spread it nicely.mp3"}));
}

}  // namespace
