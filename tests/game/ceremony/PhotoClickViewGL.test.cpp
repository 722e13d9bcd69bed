// The photo shoot's capture on a headless GL context, read back from the writable directory:
// what the picture holds and which way up it is.

#include "CeremonyFixture.hpp"

#include "engine/core/Color.hpp"
#include "engine/render/Image.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/WithGLRenderer.hpp"
#include "game/ceremony/PhotoClickView.hpp"
#include "game/ceremony/PhotoFrame.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::Vec2;

struct Rgb {
    int r, g, b;
    bool near(const Rgb& o) const
    {
        return std::abs(r - o.r) <= 2 && std::abs(g - o.g) <= 2 && std::abs(b - o.b) <= 2;
    }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class PhotoCaptureGL : public gametest::WithGLRenderer<ceremonytest::CeremonyFixture<PhotoClickView>> {
  protected:
    void SetUp() override
    {
        WithGLRenderer::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        photo_ = open();
    }

    // The capture file's pixel at a window point (y up).
    Rgb captured(const Vec2& at) const
    {
        engine::Image image;
        if (!image.initWithImageFile((writable_ / PhotoClickView::kCaptureFile).string()))
            return {-1, -1, -1};
        EXPECT_FALSE(image.hasAlpha());
        const int x = static_cast<int>(at.x);
        const int y = image.getHeight() - 1 - static_cast<int>(at.y);
        const std::uint8_t* p =
            image.getData() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.getWidth()) +
                               static_cast<std::size_t>(x)) *
                                  3;
        return {p[0], p[1], p[2]};
    }
    // The flat fill of a placeholder picture of the pack.
    static Rgb fillOf(const std::string& file)
    {
        engine::Image image;
        if (!image.initWithImageFile(std::string(BRIDAL_ASSET_PACK_DIR) + "/" + file)) return {-2, -2, -2};
        const std::size_t bpp = image.hasAlpha() ? 4 : 3;
        const std::uint8_t* p =
            image.getData() + (10 * static_cast<std::size_t>(image.getWidth()) + 10) * bpp;
        return {p[0], p[1], p[2]};
    }

    PhotoClickView* photo_ = nullptr;
};

TEST_F(PhotoCaptureGL, PictureHoldsTheSetUprightWithoutPanelsOrButtons)
{
    tapNode(photo_->itemButtons[0]);  // the first gate, on the set
    advance(3.0);                     // its sparkle is over
    tapNode(photo_->cameraButton);

    const Rgb background = fillOf("PhotoClick_Bg_Ipad.png");
    const Rgb gate = fillOf("PhotoClick_UsedItem_1_1.png");
    ASSERT_FALSE(background.near(gate));
    ASSERT_FALSE(background.near(fillOf("PhotoClick_Panel_L.png")));
    // Where the panels and buttons stand on screen, the picture shows the background.
    struct Spot {
        const char* what;
        Vec2 at;
    };
    const Spot hidden[] = {{"left panel", {40, 400}},
                           {"right panel", {990, 400}},
                           {"Level", {176, 705}},
                           {"camera", {858, 705}}};
    for (const Spot& s : hidden)
        EXPECT_TRUE(captured(s.at).near(background)) << s.what << ": " << captured(s.at);
    // The gate stands high on the set, above the couple; upside down it would be low.
    EXPECT_TRUE(captured({330, 600}).near(gate)) << captured({330, 600});
    EXPECT_TRUE(captured({330, 168}).near(background)) << captured({330, 168});
}

// A capture while the frame of the last one is still closing holds no part of that frame.
TEST_F(PhotoCaptureGL, CaptureWhileTheFrameClosesLeavesTheFrameOut)
{
    tapNode(photo_->cameraButton);
    auto* frame = dynamic_cast<PhotoFrame*>(photo_->getChildByTag(PhotoClickView::PhotoFrameTag));
    ASSERT_NE(frame, nullptr);
    const Vec2 close = worldCentreOf(frame->closeButton);
    tapWorld(close);  // the frame closes in 0.3 s
    ASSERT_EQ(frame->getParent(), photo_);
    tapNode(photo_->cameraButton);  // the scene hears touches again: a second capture

    const Rgb background = fillOf("PhotoClick_Bg_Ipad.png");
    ASSERT_FALSE(background.near(fillOf("Complete_PopupBg.png")));
    // Points that the frame's backdrop covers (it is shrunk to 0.8 in x and raised by 50) and the
    // frame picture does not.
    for (const Vec2& corner : {Vec2{150, 100}, Vec2{880, 100}, Vec2{150, 740}, Vec2{880, 740}})
        EXPECT_TRUE(captured(corner).near(background))
            << corner.x << "," << corner.y << ": " << captured(corner);
    EXPECT_TRUE(frame->isVisible());  // shown again after the capture, until it goes
}

}  // namespace
