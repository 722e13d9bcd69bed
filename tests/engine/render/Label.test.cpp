/*
 * Checks labels by what can be observed from outside: content size, font size, drawn pixels and
 * logged lines. The fixture builds on the shared GL scene set-up, so a label is drawn by a real
 * renderer into a render texture and read back as RGBA bytes. The tests run only when the shared
 * set-up succeeded and a system font file was found.
 */
#include "engine/scene/Label.hpp"

#include "NodeTestSupport.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/FontFace.hpp"
#include "engine/scene/RenderTexture.hpp"

#include <gtest/gtest.h>

using engine::Color4B;
using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

namespace {

class LabelTest : public rendertest::SceneGLTest {
  protected:
    void SetUp() override
    {
        SceneGLTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be checked
        // again here.
        if (IsSkipped()) return;
        if (engine::FontFace::systemFontFile("Arial", false).empty())
            GTEST_SKIP() << "DejaVu Sans not installed";
    }
};

TEST_F(LabelTest, StoryTextShrinksToFitItsBoxAndIsNeverClipped)
{
    std::string story;
    for (int i = 0; i < 30; ++i)
        story += "Today is the big day and the bride must look her best. ";
    const std::string font = engine::FontFace::systemFontFile("Arial", false);
    Label* label =
        Label::createWithTTF(story, font, 40, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
    label->setDimensions(800, 400);
    label->setOverflow(Label::Overflow::SHRINK);
    label->setAnchorPoint({0, 1});
    EXPECT_EQ(label->getContentSize(), Size(800, 400));
    // Shrinking lowers only the rendering size. The requested size stays at 40, which is what lets
    // the short string below go back to it.
    EXPECT_LT(label->getRenderingFontSize(), 40.0f);
    EXPECT_FLOAT_EQ(label->getFontSize(), 40.0f);
    label->setString("Short.");
    EXPECT_FLOAT_EQ(label->getRenderingFontSize(), 40.0f);
}

TEST_F(LabelTest, InkTakesTheTextColourTintedByTheNodeColour)
{
    Label* label = Label::createWithSystemFont("Privacy Policy", "Arial Rounded MT Bold", 40);
    label->enableBold();
    label->setTextColor(Color4B(0, 0, 0, 255));
    // With its bottom-left corner at the origin, the label fills a target made in its own size.
    label->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    const Size size = label->getContentSize();
    ASSERT_GT(size.width, 100.0f);
    engine::RenderTexture* rt =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    rt->beginWithClear(1, 1, 1, 1);
    rt->drawNode(label);
    rt->end();
    engine::RefPtr<engine::Image> image = rt->newImage();
    std::size_t dark = 0;
    for (std::size_t i = 0; i < image->getDataLen(); i += 4) {
        const std::uint8_t* p = image->getData() + i;
        ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "black text on white stays grey";
        // Counts only nearly solid ink; the paler pixels of smoothed glyph edges stay out.
        if (p[0] < 64) ++dark;
    }
    EXPECT_GT(dark, 100u);

    label->setTextColor(Color4B(255, 255, 255, 255));
    // White text times a red node gives pure red, and the black background adds nothing, so green
    // and blue must be exactly 0 everywhere.
    label->setColor({255, 0, 0});
    rt->beginWithClear(0, 0, 0, 1);
    rt->drawNode(label);
    rt->end();
    image = rt->newImage();
    std::size_t red = 0;
    for (std::size_t i = 0; i < image->getDataLen(); i += 4) {
        const std::uint8_t* p = image->getData() + i;
        ASSERT_EQ(p[1], 0);
        ASSERT_EQ(p[2], 0);
        if (p[0] > 200) ++red;
    }
    EXPECT_GT(red, 100u);
}

TEST_F(LabelTest, MissingFontFileFallsBackToTheSystemFontWithOneLine)
{
    engine::LogCapture log;
    Label* label = Label::createWithTTF("Loading...", "bubble_sharp_missing.ttf", 40);
    ASSERT_NE(label, nullptr);
    // Exactly one line may name the missing file: none would hide the fallback, two would repeat
    // it.
    EXPECT_EQ(log.count("bubble_sharp_missing.ttf"), 1u);
    EXPECT_GT(label->getContentSize().width, 0.0f);
}

}  // namespace
