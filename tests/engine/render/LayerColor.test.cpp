/*
 * Draws a small translucent layer over an opaque blue target and checks the blend and the exact
 * edges of the filled area.
 */
#include "engine/scene/LayerColor.hpp"

#include "NodeTestSupport.hpp"

#include "engine/scene/RenderTexture.hpp"

#include <gtest/gtest.h>

using engine::Color4B;
using engine::LayerColor;

namespace {

class LayerColorTest : public rendertest::SceneGLTest {};

TEST_F(LayerColorTest, FillsItsSizeWithItsColourAtItsOpacity)
{
    LayerColor* band = LayerColor::create(Color4B(0, 0, 0, 100), 1024, 100);
    EXPECT_EQ(band->getContentSize(), engine::Size(1024, 100));
    EXPECT_EQ(band->getOpacity(), 100);
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 128));
    EXPECT_EQ(layer->getContentSize(), engine::Size(1024, 768));  // the window
    layer->changeWidthAndHeight(3, 2);

    engine::RenderTexture* rt = engine::RenderTexture::create(4, 4);
    rt->beginWithClear(0, 0, 1, 1);
    rt->drawNode(layer);
    rt->end();
    engine::RefPtr<engine::Image> image = rt->newImage();
    // Red is 255 * 128 / 255 = 128, and the blue left over is 255 * (255 - 128) / 255 = 127.
    EXPECT_EQ(pixelUp(*image, 0, 0), Color4B(128, 0, 127, 255));  // half red over blue
    // The far corner of the 3 x 2 area; the next two pixels lie just past its right and top edges.
    EXPECT_EQ(pixelUp(*image, 2, 1), Color4B(128, 0, 127, 255));
    EXPECT_EQ(pixelUp(*image, 3, 0), Color4B(0, 0, 255, 255));
    EXPECT_EQ(pixelUp(*image, 0, 2), Color4B(0, 0, 255, 255));
}

}  // namespace
