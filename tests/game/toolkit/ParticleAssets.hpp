#pragma once
// The toolkit fixture with the four burst descriptions the particle helpers load, written
// into a folder of the search paths: each a gravity burst that emits for 0.5 s and whose
// particles live 1 s, so every burst has died out 1.5 s after it starts.

#include "AssetFolder.hpp"
#include "ToolkitFixture.hpp"

#include "engine/particles/ParticleFixtures.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Texture2D.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace toolkittest {

class ParticleAssets : public ToolkitFixture {
  protected:
    void SetUp() override
    {
        ToolkitFixture::SetUp();
        assets_ = std::make_unique<AssetFolder>();
        for (const char* file : {"ToolCompleteParticle.plist", "PhaseCompleteParticle.plist",
                                 "ToolCompletion.plist", "PhaseCompleted.plist"})
            assets_->write(file, particles_test::plistXml(particles_test::gravityRows(0.5)));
    }

    void TearDown() override
    {
        ToolkitFixture::TearDown();
        assets_.reset();
    }

    // The particle systems among the children of `parent`, in child order.
    static std::vector<engine::ParticleSystem*> particlesOf(const engine::Node* parent)
    {
        std::vector<engine::ParticleSystem*> found;
        for (engine::Node* child : parent->getChildren())
            if (auto* particles = dynamic_cast<engine::ParticleSystem*>(child)) found.push_back(particles);
        return found;
    }
    // The file name a system was loaded from, without its folder.
    static std::string fileOf(const engine::ParticleSystem* particles)
    {
        return std::filesystem::path(particles->getFile()).filename().string();
    }

    std::unique_ptr<AssetFolder> assets_;
};

}  // namespace toolkittest
