/*
 * Puts test files in a per-process temp folder and points asset lookup at it, undoing both on
 * destruction. Two instances must be nested, since each restores the search paths it found.
 */
#pragma once
// A temp folder that is the only asset search path while it lives (audio tests).

#include "engine/platform/FileUtils.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

class SoundFolder {
  public:
    // The old search paths are saved in the initialiser list, before the body replaces them.
    explicit SoundFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))),
          savedPaths_(engine::FileUtils::getInstance()->getSearchPaths())
    {
        std::filesystem::create_directories(path_);
        engine::FileUtils::getInstance()->setSearchPaths({path_.string()});
    }
    ~SoundFolder()
    {
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        std::filesystem::remove_all(path_);
    }
    // A copy would delete the folder while the original still uses it.
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    std::filesystem::path operator/(const std::string& file) const { return path_ / file; }
    void put(const std::string& file, const std::string& bytes) const
    {
        std::ofstream(path_ / file, std::ios::binary) << bytes;
    }

  private:
    std::filesystem::path path_;
    std::vector<std::string> savedPaths_;
};
