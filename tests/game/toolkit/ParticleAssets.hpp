#pragma once
// The toolkit fixture with the four burst descriptions the particle helpers load, written
// into a folder of the search paths: each a gravity burst that emits for 0.5 s and whose
// particles live 1 s, so every burst has died out 1.5 s after it starts.

#include "engine/particles/ParticleFixtures.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Texture2D.hpp"

#include "ToolkitFixture.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace toolkittest {

class ParticleAssets : public ToolkitFixture {
protected:
    void SetUp() override
    {
        ToolkitFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("bridal-toolkit-particles-") + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(dir_);
        for (const char* file : {"ToolCompleteParticle.plist", "PhaseCompleteParticle.plist", "ToolCompletion.plist",
                                 "PhaseCompleted.plist"})
            std::ofstream(dir_ / file) << particles_test::plistXml(particles_test::gravityRows(0.5));
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(dir_.string(), true);
    }

    void TearDown() override
    {
        ToolkitFixture::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        std::filesystem::remove_all(dir_);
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

    std::filesystem::path dir_;
    std::vector<std::string> savedPaths_;
};

}  // namespace toolkittest
