// Replays the fuzz seeds and every input the fuzzers found troublesome.
#include "engine/core/Log.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "engine/skeleton/fuzz/SkeletonFuzzTarget.hpp"

namespace {

std::vector<std::filesystem::path> filesIn(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SKELETON_FIXTURE_DIR) + "/" + folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SkeletonFuzzFixtures, JsonInputsReadWithoutHarm)
{
    const auto files = filesIn("json");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        engine::LogCapture log;
        skeletonfuzz::runSkeletonJson(contents(file));
        EXPECT_LE(log.count("skeleton file"), 1u);
    }
}

TEST(SkeletonFuzzFixtures, AtlasInputsReadWithoutHarm)
{
    const auto files = filesIn("atlas");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        engine::LogCapture log;
        skeletonfuzz::runAtlas(contents(file));
        EXPECT_LE(log.count("atlas"), 1u);
    }
}

}  // namespace
