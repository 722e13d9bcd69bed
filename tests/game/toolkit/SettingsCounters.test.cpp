/*
 * Checks that the counter helpers read a missing key as zero, step by one, may go below zero, and
 * reach the disk without a separate save call.
 */
#include "game/toolkit/SettingsCounters.hpp"

#include "engine/platform/FileUtils.hpp"
#include "engine/platform/UserDefault.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class SettingsCounters : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("bridal-toolkit-counters-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left.
        std::filesystem::remove_all(dir_);
        engine::FileUtils::getInstance()->setWritablePath(dir_.string());
        // The store is a shared singleton, so it must be reloaded after the path changes to drop
        // values it already holds.
        engine::UserDefault::getInstance()->reload();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(SettingsCounters, CountFromZeroAndPersistAtOnce)
{
    EXPECT_EQ(GetValueForKey("Stars"), 0);
    DecrementItem("Debt");
    IncrementItem("Stars");
    IncrementItem("Stars");
    engine::UserDefault::getInstance()->reload();  // what the flushes left on disk
    EXPECT_EQ(GetValueForKey("Debt"), -1);
    EXPECT_EQ(GetValueForKey("Stars"), 2);
}

}  // namespace
