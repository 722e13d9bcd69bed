#pragma once
// Node-kind tests with pixels: the shared headless context, and a GL renderer
// handed to the director (which render textures draw through). Helpers make small
// solid-colour sprites and read one pixel of an image.

#include "RenderTestSupport.hpp"

#include "engine/core/Ref.hpp"
#include "engine/director/Director.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Sprite.hpp"

namespace rendertest {

class SceneGLTest : public GLTest {
  protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::Director::getInstance()->reset();
        gl_ = renderer_.get();
        engine::Director::getInstance()->setRenderer(std::move(renderer_));
    }
    void TearDown() override
    {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setRenderer(nullptr);
        engine::AutoreleasePool::current().drain();
        GLTest::TearDown();
    }

    // A w x h sprite of one premultiplied colour, anchored at its bottom-left corner.
    static engine::Sprite* solidSprite(int w, int h, engine::Color4B color)
    {
        std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = color.r;
            pixels[i + 1] = color.g;
            pixels[i + 2] = color.b;
            pixels[i + 3] = color.a;
        }
        auto image = engine::RefPtr<engine::Image>::adopt(new engine::Image());
        image->initWithRawData(pixels.data(), pixels.size(), w, h, engine::PixelFormat::RGBA8888, true);
        auto texture = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
        texture->initWithImage(image.get());
        texture->setAliasTexParameters();
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture.get());
        sprite->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        return sprite;
    }

    // Pixel (x, y) of an image read back from a target, y counted up from the bottom.
    static engine::Color4B pixelUp(const engine::Image& image, int x, int y)
    {
        return pixelAt(image.getData(), image.getWidth(), x, image.getHeight() - 1 - y);
    }

    engine::GLRenderer* gl_ = nullptr;
};

}  // namespace rendertest
