// The hair designs' brush trail, drawn on a headless GL context and read back from the trail
// texture, whose pixels lie on the scene layer's coordinates.

#include "engine/render/Image.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "engine/scene/RenderTexture.hpp"

#include "game/WithGLRenderer.hpp"
#include "game/hair/HairFixture.hpp"

#include <cstdlib>

namespace {

using engine::Vec2;

class HairTrailTest : public gametest::WithGLRenderer<hairtest::HairSceneTest> {
  protected:
    // Inked pixels of the trail within `radius` of a scene-layer point (all of it with no point).
    int ink(const HairDesign& design, const Vec2* at = nullptr, int radius = 3) const
    {
        engine::RefPtr<engine::Image> image = design.trailTexture->newImage();
        const int w = image->getWidth(), h = image->getHeight();
        int count = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (at && (std::abs(x - static_cast<int>(at->x)) > radius ||
                           std::abs(y - static_cast<int>(at->y)) > radius))
                    continue;
                if (rendertest::pixelAt(image->getData(), w, x, h - 1 - y).a > 0) ++count;
            }
        return count;
    }
};

TEST_F(HairTrailTest, ArmedStrokeInTheCorridorLeavesItsTrailAndTheTouchEndClearsIt)
{
    HairDesign* design = openDesign(1);
    const HairStep& row = design->data().steps[0];
    const Vec2 halfway = (row.startDot + row.midDot) * 0.5f;
    down(row.startDot);
    slide(row.startDot, halfway);
    // The trail runs 5 left of and 15 above the finger's path, and nowhere else.
    const Vec2 onTrail = (row.startDot + halfway) * 0.5f + Vec2(-5, 15);
    EXPECT_GT(ink(*design, &onTrail), 0);
    const Vec2 farOff(800, 150);
    EXPECT_EQ(ink(*design, &farOff, 40), 0);
    up(halfway);
    EXPECT_EQ(ink(*design), 0);
}

TEST_F(HairTrailTest, LeavingTheCorridorErasesTheTrailAndAnOffDotTouchDrawsNothing)
{
    HairDesign* design = openDesign(3);
    const HairStep& row = design->data().steps[0];
    down(row.startDot);
    slide(row.startDot, row.midDot);
    EXPECT_GT(ink(*design), 0);
    move(row.midDot + Vec2(200, 0));
    EXPECT_EQ(ink(*design), 0);
    EXPECT_EQ(playCount("incorrect.mp3"), 1);
    up(row.midDot + Vec2(200, 0));
    // A touch that begins beside the start dot and slides along the arrow leaves nothing.
    const Vec2 beside = (row.startDot + row.midDot) * 0.5f;
    down(beside);
    slide(beside, row.endDot);
    EXPECT_EQ(ink(*design), 0);
    up(row.endDot);
}

}  // namespace
