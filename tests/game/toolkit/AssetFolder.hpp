#pragma once
// A scratch folder put first in the search paths for the life of the object, so tests can
// give the helpers the asset files they load by name. The search paths come back as they
// were and the folder goes when it is destroyed.

#include "engine/platform/FileUtils.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace toolkittest {

class AssetFolder {
  public:
    AssetFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps runs from several build folders apart.
        std::string name = "bridal-toolkit-" + std::to_string(::getpid()) + "-" + info->test_suite_name() +
                           "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(dir_.string(), true);
    }
    ~AssetFolder()
    {
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        std::filesystem::remove_all(dir_);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    void write(const std::string& file, const std::string& text) const { std::ofstream(dir_ / file) << text; }
    void write(const std::string& file, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream(dir_ / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

  private:
    std::filesystem::path dir_;
    std::vector<std::string> savedPaths_;
};

}  // namespace toolkittest
