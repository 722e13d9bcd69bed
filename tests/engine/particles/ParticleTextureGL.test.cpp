// Particle textures with a GL context current: the embedded image decodes and uploads.
// (Its own program: once a context is current, every later texture would upload.)
#include "engine/particles/ParticleDescription.hpp"
#include "engine/particles/ParticleFixtures.hpp"
#include "engine/particles/ParticleTexture.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/Texture2D.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ParticleTextureGL, EmbeddedImageUploadsAsAPremultipliedTexture)
{
    static std::unique_ptr<engine::GLContext> context = engine::GLContext::createHeadless(4, 4);
    if (!context) GTEST_SKIP() << "EGL cannot give a headless GL context on this machine";
    ASSERT_TRUE(context->makeCurrent());
    engine::ParticleDescription d;
    d.textureImage = particles_test::makePng(5, 3);
    const engine::RefPtr<engine::Texture2D> texture = engine::loadParticleTexture(d, "/effects/Spark.plist");
    ASSERT_TRUE(texture);
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 5);
    EXPECT_EQ(texture->getPixelsHigh(), 3);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
}

}  // namespace
