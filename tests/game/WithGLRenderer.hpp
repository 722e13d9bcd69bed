#pragma once
// A game test fixture drawn for real: `Base`'s set-up plus a GL renderer on the GL test
// programs' one headless context. The test is skipped, with the reason, only when EGL cannot
// give a context at all. Programs that use it compile tests/engine/render/RenderTestSupport.cpp.

#include "engine/director/Director.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/GLRenderer.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "engine/render/TextureCache.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace gametest {

template <class Base> class WithGLRenderer : public Base {
  protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped()) return;
        engine::GLContext* context = SharedContext::context();
        if (!context) GTEST_SKIP() << "EGL cannot give a headless GL context on this machine";
        ASSERT_TRUE(context->makeCurrent());
        auto renderer = std::make_unique<engine::GLRenderer>(*context);
        ASSERT_TRUE(renderer->init());
        engine::Director::getInstance()->setRenderer(std::move(renderer));
    }

    void TearDown() override
    {
        Base::TearDown();
        // The textures go while their context is still current.
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::Director::getInstance()->setRenderer(nullptr);
    }

  private:
    struct SharedContext : rendertest::GLTest {
        using GLTest::context;
    };
};

}  // namespace gametest
