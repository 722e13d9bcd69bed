// The makeup chair's pictures on a headless GL context, read back: the face composite drawn from
// synthetic one-colour images with the applied masks cut out, and the paint pop-up's Done, whose
// PNG is read back from the writable folder.

#include "ChairFixture.hpp"

#include "engine/input/Touch.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "engine/scene/RenderTexture.hpp"

#include "game/WithGLRenderer.hpp"
#include "game/makeup/PaintPopup.hpp"

#include <cstdio>

namespace {

using engine::Color4B;
using engine::RefPtr;
using engine::Vec2;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kClear{0, 0, 0, 0};

class ChairGLTest : public gametest::WithGLRenderer<makeuptest::ChairFixture> {
  protected:
    void SetUp() override
    {
        WithGLRenderer::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The synthetic pictures come first, over the pack's.
        engine::FileUtils::getInstance()->addSearchPath(writable_.string(), true);
    }

    void writePicture(const std::string& name, int width, int height, Color4B colour) const
    {
        rendertest::PngFile png;
        png.width = width;
        png.height = height;
        for (int i = 0; i < width * height; ++i)
            png.pixels.insert(png.pixels.end(), {colour.r, colour.g, colour.b, colour.a});
        const std::vector<std::uint8_t> bytes = rendertest::makePng(png);
        std::FILE* file = std::fopen((writable_ / name).string().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    // A pixel of a picture of 1024 x 768 rows top to bottom, at (x, y) with y up.
    static Color4B at(const engine::Image& image, int x, int y)
    {
        return rendertest::pixelAt(image.getData(), image.getWidth(), x, image.getHeight() - 1 - y);
    }
};

struct CompositeCase {
    const char* name;
    bool eyeShadow;
    bool lipstick;
    Color4B eyes, lips, lipRing;
};

// The composite holds the face, with the eye openings cut where eye shadow is applied and the
// lips drawn and then cut where lipstick is; nothing else of the face changes.
TEST_F(ChairGLTest, FaceCompositeCutsTheAppliedMasksOutOfTheFace)
{
    writePicture("P5_Character_5.png", 400, 700, kRed);
    writePicture("P5_Character_10.png", 80, 40, kGreen);
    writePicture("P5_EP_eyeShadow_1.png", 40, 40, kWhite);
    writePicture("P5_LP_lip_1.png", 40, 40, kWhite);
    const CompositeCase cases[] = {
        {"nothing applied", false, false, kRed, kRed, kRed},
        {"eye shadow", true, false, kClear, kRed, kRed},
        {"lipstick", false, true, kRed, kClear, kGreen},
        {"both", true, true, kClear, kClear, kGreen},
    };
    for (const CompositeCase& c : cases) {
        SCOPED_TRACE(c.name);
        startChair();
        if (c.eyeShadow) chair_->eyeShadowPaintLeft->setOpacity(255);
        if (c.lipstick) chair_->lipPaintLayer->setOpacity(255);
        chair_->setMasking();
        RefPtr<engine::Image> composite = chair_->faceMask->newImage();
        ASSERT_TRUE(composite);
        EXPECT_EQ(at(*composite, 492, 542), c.eyes);
        EXPECT_EQ(at(*composite, 616, 542), c.eyes);
        EXPECT_EQ(at(*composite, 553, 413), c.lips);
        EXPECT_EQ(at(*composite, 583, 413), c.lipRing);
        EXPECT_EQ(at(*composite, 552, 200), kRed);
        EXPECT_EQ(at(*composite, 900, 100), kClear);
    }
}

// Done writes the canvas as a 1024 x 768 PNG with alpha into the writable folder: the stroke in
// the brush colour, clear elsewhere; the chair's eyelids show that file.
TEST_F(ChairGLTest, DonesPictureIsReadBackFromTheWritableFolder)
{
    writePicture("p1_fire3.png", 8, 8, kWhite);
    startChair();
    pastOpening();
    chair_->openPopup(EyeShadowTool + 1);
    auto* popup = dynamic_cast<PaintPopup*>(chair_->getChildByTag(OpenPopupTag));
    ASSERT_NE(popup, nullptr);
    advance(1.6);
    tap(centreOf(popup->colorItems[4]), popup);
    advance(0.6);

    auto touch = RefPtr<engine::Touch>::adopt(new engine::Touch());
    auto toWorld = [popup](float x, float y) { return popup->convertToWorldSpace({x, y}); };
    touch->setTouchInfo(0, toWorld(500, 400), toWorld(500, 400));
    popup->onTouchesBegan({touch.get()}, nullptr);
    for (float x : {500.0f, 560.0f, 620.0f}) {
        touch->moveTo(toWorld(x, 400), toWorld(x, 400));
        popup->onTouchesMoved({touch.get()}, nullptr);
    }
    popup->onTouchesEnded({touch.get()}, nullptr);
    tap(centreOf(popup->doneButton), popup);

    const std::string path = (writable_ / "eyeShadowIMG.png").string();
    auto picture = RefPtr<engine::Image>::adopt(new engine::Image());
    ASSERT_TRUE(picture->initWithImageFile(path));
    EXPECT_EQ(picture->getWidth(), 1024);
    EXPECT_EQ(picture->getHeight(), 768);
    EXPECT_TRUE(picture->hasAlpha());
    EXPECT_EQ(at(*picture, 560, 400), (Color4B{255, 179, 64, 255}));
    EXPECT_EQ(at(*picture, 560, 420), kClear);
    EXPECT_EQ(at(*picture, 100, 700), kClear);
    EXPECT_EQ(chair_->eyeShadowPaintLeft->getTexture()->getPath(), path);
    EXPECT_EQ(chair_->eyeShadowPaintRight->getContentSize(), engine::Size(1024, 768));
}

}  // namespace
